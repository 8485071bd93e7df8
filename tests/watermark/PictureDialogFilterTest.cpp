// The watermark picture dialog's filter: the toolkit's list, cut to the formats that can be read.
#include "watermark/PictureDialogFilter.h"

#include <QImageReader>
#include <gtest/gtest.h>

namespace {

// Format names as a reader would report them. With this list every entry comes out: "jp2" brings
// in both the JP2 and the Code Stream entries, and "ppm" brings in the whole PXM;PPM;PGM;PBM
// group.
const QByteArrayList kEveryFormat = {"gif", "tiff", "jpeg", "pcx", "bmp", "ico", "cur", "png", "emf", "tga", "ppm", "jp2"};

// EMF gets its own entry but is not in "All graphics". Gif is the first entry yet comes last in
// "All graphics".
TEST(PictureDialogFilter, EveryFormatReadableGivesTheWholeListWithGifLastInAllGraphics)
{
    // The result is one '|'-joined string of description and pattern pairs. The entries keep a
    // fixed order, whatever the order of the formats passed in.
    EXPECT_EQ(watermark::pictureDialogFilter(kEveryFormat),
              "All graphics|*.tif;*.tiff;*.fax;*.g3n;*.g3f;*.jpg;*.jpeg;*.jpe;*.pcx;*.bmp;*.dib;*.rle;*.ico;*.cur;"
              "*.png;*.tga;*.targa;*.vda;*.icb;*.vst;*.pix;*.pxm;*.ppm;*.pgm;*.pbm;*.jp2;*.j2k;*.jpc;*.j2c;*.gif"
              "|GIF Image (GIF)|*.gif"
              "|TIFF Bitmap (TIF;TIFF;FAX;G3N;G3F)|*.tif;*.tiff;*.fax;*.g3n;*.g3f"
              "|JPEG Image (JPG;JPEG;JPE)|*.jpg;*.jpeg;*.jpe"
              "|PaintBrush (PCX)|*.pcx"
              "|Windows Bitmap (BMP;DIB;RLE)|*.bmp;*.dib;*.rle"
              "|Windows Icon (ICO)|*.ico"
              "|Windows Cursor (CUR)|*.cur"
              "|Portable Network Graphics (PNG)|*.png"
              "|Enhanced Windows Metafile (EMF)|*.emf"
              "|Targa Bitmap (TGA;TARGA;VDA;ICB;VST;PIX)|*.tga;*.targa;*.vda;*.icb;*.vst;*.pix"
              "|Portable Pixmap, GreyMap, BitMap (PXM;PPM;PGM;PBM)|*.pxm;*.ppm;*.pgm;*.pbm"
              "|JPEG2000 (JP2)|*.jp2"
              "|JPEG2000 Code Stream (J2K;JPC;J2C)|*.j2k;*.jpc;*.j2c");
}

TEST(PictureDialogFilter, FormatsWithoutAReaderAreLeftOut)
{
    // "png" is passed first, yet JPEG still comes before PNG, in both "All graphics" and the
    // entries.
    EXPECT_EQ(watermark::pictureDialogFilter({"png", "jpeg"}),
              "All graphics|*.jpg;*.jpeg;*.jpe;*.png|JPEG Image (JPG;JPEG;JPE)|*.jpg;*.jpeg;*.jpe"
              "|Portable Network Graphics (PNG)|*.png");
    // The GIF entry leads the entries, but its pattern still closes "All graphics", after the BMP
    // patterns.
    EXPECT_EQ(watermark::pictureDialogFilter({"gif", "bmp"}),
              "All graphics|*.bmp;*.dib;*.rle;*.gif|GIF Image (GIF)|*.gif|Windows Bitmap (BMP;DIB;RLE)|*.bmp;*.dib;*.rle");
}

// What is offered here can be opened here: every entry's reader is installed.
TEST(PictureDialogFilter, HereOffersOnlyFormatsTheReaderKnows)
{
    const QString here = watermark::pictureDialogFilter();
    // The call without arguments must give the same string as the one built from the installed
    // readers.
    EXPECT_EQ(here, watermark::pictureDialogFilter(QImageReader::supportedImageFormats()));
    // These four readers are required; if any is missing, the checks below would not hold, so the
    // test stops.
    for (const char* format : {"png", "jpeg", "gif", "bmp"})
        ASSERT_TRUE(QImageReader::supportedImageFormats().contains(format)) << format;
    EXPECT_TRUE(here.contains(QStringLiteral("|Portable Network Graphics (PNG)|*.png")));
    // The PCX entry is only expected to be missing when its reader is missing, so nothing is
    // checked when it is installed.
    if (!QImageReader::supportedImageFormats().contains("pcx")) {
        EXPECT_FALSE(here.contains(QStringLiteral("PaintBrush")));
    }
}

}  // namespace
