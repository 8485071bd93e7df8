#include "watermark/PictureDialogFilter.h"

#include <QImageReader>
#include <QStringList>

namespace {

struct PictureFormat {
    const char* description;
    const char* patterns;
    const char* readerFormat;  // QImageReader's name for it
};

// The picture toolkit's list of formats. Only those QImageReader (with the image format plugins)
// really reads are offered: on this platform PCX, EMF and JPEG 2000 have no reader, so they drop
// out. JPEG and PNG go through libjpeg and libpng but are listed by QImageReader as well.
constexpr PictureFormat kFormats[] = {
    {"GIF Image (GIF)", "*.gif", "gif"},
    {"TIFF Bitmap (TIF;TIFF;FAX;G3N;G3F)", "*.tif;*.tiff;*.fax;*.g3n;*.g3f", "tiff"},
    {"JPEG Image (JPG;JPEG;JPE)", "*.jpg;*.jpeg;*.jpe", "jpeg"},
    {"PaintBrush (PCX)", "*.pcx", "pcx"},
    {"Windows Bitmap (BMP;DIB;RLE)", "*.bmp;*.dib;*.rle", "bmp"},
    {"Windows Icon (ICO)", "*.ico", "ico"},
    {"Windows Cursor (CUR)", "*.cur", "cur"},
    {"Portable Network Graphics (PNG)", "*.png", "png"},
    {"Enhanced Windows Metafile (EMF)", "*.emf", "emf"},
    {"Targa Bitmap (TGA;TARGA;VDA;ICB;VST;PIX)", "*.tga;*.targa;*.vda;*.icb;*.vst;*.pix", "tga"},
    {"Portable Pixmap, GreyMap, BitMap (PXM;PPM;PGM;PBM)", "*.pxm;*.ppm;*.pgm;*.pbm", "ppm"},
    {"JPEG2000 (JP2)", "*.jp2", "jp2"},
    {"JPEG2000 Code Stream (J2K;JPC;J2C)", "*.j2k;*.jpc;*.j2c", "jp2"},
};

constexpr const char* kGif = "*.gif";
constexpr const char* kMetafile = "*.emf";

}  // namespace

QString watermark::pictureDialogFilter(const QByteArrayList& readable)
{
    QStringList entries;
    QStringList allPatterns;
    bool gif = false;
    for (const PictureFormat& format : kFormats) {
        if (!readable.contains(format.readerFormat))
            continue;
        const QString patterns = QString::fromLatin1(format.patterns);
        entries << QString::fromLatin1(format.description) << patterns;
        // "All graphics" leaves out the metafile and names GIF last.
        if (patterns == QLatin1String(kGif))
            gif = true;
        else if (patterns != QLatin1String(kMetafile))
            allPatterns << patterns;
    }
    if (gif)
        allPatterns << QString::fromLatin1(kGif);
    entries.prepend(allPatterns.join(QLatin1Char(';')));
    entries.prepend(QStringLiteral("All graphics"));
    return entries.join(QLatin1Char('|'));
}

QString watermark::pictureDialogFilter()
{
    return watermark::pictureDialogFilter(QImageReader::supportedImageFormats());
}
