/*
 * Exercises the thumbs JPEG and PNG readers and writers and readPicture on files in a temporary
 * folder: pictures are written, sometimes cut short or replaced by other bytes, then read back and
 * compared by size, format, pixels or file size. Opaque data is expected to read as Format_BGR888
 * and PNG with alpha as Format_ARGB32. Each failure is expected to throw a platform::AppError
 * whose message contains the file's path, and a write that fails must leave no new file and keep
 * any earlier one.
 */
#include "TestPictures.h"
#include "thumbs/LayeredPicture.h"
#include "thumbs/JpegIO.h"
#include "thumbs/PictureFile.h"
#include "thumbs/PngIO.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>

namespace {

// Each test gets a fresh QTemporaryDir that is removed with the fixture; path builds names inside
// it.
class PictureIO : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path(const QString& name) const { return dir.filePath(name); }
    void writeBytes(const QString& name, const QByteArray& bytes) const
    {
        QFile f(path(name));
        // A failed ASSERT in this void helper returns only from writeBytes, not from the calling
        // test, though the test is still marked failed.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray readBytes(const QString& name) const
    {
        QFile f(path(name));
        // An unopenable file gives an empty array, so a comparison against it fails instead of
        // throwing.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(PictureIO, LowerJpegQualityGivesASmallerFileOfTheSameSize)
{
    const QImage picture = noisyPicture(250, 188);
    // Random bytes compress poorly, so the file size depends clearly on the quality.
    thumbs::writeJpeg(picture, path("q10.jpg"), 10);
    thumbs::writeJpeg(picture, path("q90.jpg"), 90);
    EXPECT_LT(QFileInfo(path("q10.jpg")).size(), QFileInfo(path("q90.jpg")).size());
    for (const char* name : {"q10.jpg", "q90.jpg"}) {
        const QImage back = thumbs::readJpeg(path(name));
        EXPECT_EQ(back.size(), picture.size()) << name;
        EXPECT_EQ(back.format(), QImage::Format_BGR888) << name;
    }
}

TEST_F(PictureIO, JpegKeepsColoursCloseAtHighQuality)
{
    QImage flat(64, 48, QImage::Format_BGR888);
    flat.fill(QColor(200, 40, 90));
    thumbs::writeJpeg(flat, path("flat.png"), 100);  // JPEG data whatever the extension
    const QImage back = thumbs::readPicture(path("flat.png"));
    // At quality 100 a flat colour should come back within 2 of each channel, decoded from JPEG
    // bytes despite the .png name.
    const QColor c = back.pixelColor(30, 20);
    EXPECT_NEAR(c.red(), 200, 2);
    EXPECT_NEAR(c.green(), 40, 2);
    EXPECT_NEAR(c.blue(), 90, 2);
}

TEST_F(PictureIO, WriteThatCannotCreateTheFileNamesItAndLeavesNothing)
{
    // A folder named taken.jpg and a path below a plain file are two targets that cannot be
    // created; each must raise FileCreateError naming the target.
    ASSERT_TRUE(QDir(dir.path()).mkdir("taken.jpg"));
    writeBytes("plainfile", "x");
    for (const QString& target : {path("taken.jpg"), path("plainfile/thumb.jpg")}) {
        try {
            thumbs::writeJpeg(noisyPicture(20, 20), target, 90);
            ADD_FAILURE() << "no error for " << target.toStdString();
        } catch (const thumbs::FileCreateError& e) {
            EXPECT_TRUE(e.message().contains(target)) << e.what();
        }
    }
    EXPECT_TRUE(QFileInfo(path("taken.jpg")).isDir());
    // Only plainfile may remain among the files, so neither write left a partial or temporary file
    // behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList{"plainfile"});
}

TEST_F(PictureIO, FailedWriteKeepsTheEarlierFile)
{
    thumbs::writeJpeg(noisyPicture(20, 20), path("keep.jpg"), 90);
    const QByteArray before = readBytes("keep.jpg");
    // A null QImage cannot be encoded, and the throw must leave keep.jpg byte for byte as it was.
    EXPECT_THROW(thumbs::writeJpeg(QImage(), path("keep.jpg"), 90), platform::AppError);
    EXPECT_EQ(readBytes("keep.jpg"), before);
}

TEST_F(PictureIO, BrokenFilesRaiseErrorsNamingThem)
{
    thumbs::writeJpeg(noisyPicture(80, 60), path("good.jpg"), 90);
    QImage alpha(30, 20, QImage::Format_ARGB32);
    alpha.fill(QColor(10, 20, 30, 128));
    ASSERT_TRUE(alpha.save(path("good.png")));
    const QByteArray jpeg = readBytes("good.jpg");
    const QByteArray png = readBytes("good.png");
    // Broken inputs: half a JPEG, its first 20 bytes, a PNG missing its last 30 bytes, its first
    // 12 bytes, plain text and an empty file.
    writeBytes("cut.jpg", jpeg.left(jpeg.size() / 2));
    writeBytes("header.jpg", jpeg.left(20));
    writeBytes("cut.png", png.left(png.size() - 30));
    writeBytes("header.png", png.left(12));
    writeBytes("text.jpg", "this is not a picture at all");
    writeBytes("empty.png", "");

    // std::function lets the three readers, which share one signature, sit in one table.
    struct Case { const char* file; std::function<QImage(const QString&)> read; };
    // readPicture is also tried on missing.jpg, which is never written.
    const Case cases[] = {
        {"cut.jpg", thumbs::readJpeg}, {"header.jpg", thumbs::readJpeg}, {"text.jpg", thumbs::readJpeg}, {"cut.png", thumbs::readPng},
        {"header.png", thumbs::readPng}, {"empty.png", thumbs::readPng}, {"text.jpg", thumbs::readPicture}, {"cut.jpg", thumbs::readPicture},
        {"cut.png", thumbs::readPicture}, {"missing.jpg", thumbs::readPicture}, {"empty.png", thumbs::readPicture},
    };
    for (const Case& c : cases) {
        try {
            c.read(path(c.file));
            ADD_FAILURE() << "no error for " << c.file;
        } catch (const platform::AppError& e) {
            EXPECT_TRUE(e.message().contains(path(c.file))) << e.what();
        }
    }
}

TEST_F(PictureIO, PngWithAlphaKeepsItsAlpha)
{
    QImage picture(30, 20, QImage::Format_ARGB32);
    picture.fill(QColor(10, 20, 30, 128));
    picture.setPixelColor(3, 4, QColor(250, 0, 0, 0));
    ASSERT_TRUE(picture.save(path("alpha.png")));

    const QImage back = thumbs::readPng(path("alpha.png"));
    // The reader keeps alpha: ARGB32 format, half-transparent pixels unchanged and the fully
    // transparent pixel at alpha 0.
    ASSERT_EQ(back.format(), QImage::Format_ARGB32);
    EXPECT_EQ(back.pixelColor(0, 0), QColor(10, 20, 30, 128));
    EXPECT_EQ(back.pixelColor(3, 4).alpha(), 0);

    // LayeredPicture splits the file into an opaque bitmap and a separate 8-bit alpha plane
    // indexed as scanLine(y)[x].
    thumbs::LayeredPicture loaded;
    loaded.loadFromFile(path("alpha.png"));
    ASSERT_TRUE(loaded.hasAlphaChannel());
    EXPECT_EQ(loaded.alphaChannel().constScanLine(0)[0], 128);
    EXPECT_EQ(loaded.alphaChannel().constScanLine(4)[3], 0);
    EXPECT_EQ(loaded.bitmap().pixelColor(0, 0), QColor(10, 20, 30));
}

// Every pixel comes back as it was written, opaque pictures without an alpha channel.
TEST_F(PictureIO, PngBytesReadBackPixelForPixel)
{
    QImage translucent(30, 20, QImage::Format_ARGB32);
    translucent.fill(QColor(10, 20, 30, 128));
    translucent.setPixelColor(3, 4, QColor(250, 0, 0, 0));
    translucent.setPixelColor(29, 19, QColor(1, 255, 7, 255));
    // Each case pairs a source picture with the format readPng must return for it; the RGB32 case
    // checks that pngBytes accepts a 32-bit opaque source.
    const struct {
        QImage picture;
        QImage::Format readAs;
    } cases[] = {{noisyPicture(17, 9), QImage::Format_BGR888},
                 {noisyPicture(256, 144).convertToFormat(QImage::Format_RGB32), QImage::Format_BGR888},
                 {translucent, QImage::Format_ARGB32}};
    // pixelColor compares colours, not bytes, so an RGB32 source can equal its BGR888 read-back.
    for (const auto& c : cases) {
        writeBytes("written.png", thumbs::pngBytes(c.picture));
        const QImage back = thumbs::readPng(path("written.png"));
        ASSERT_EQ(back.format(), c.readAs);
        ASSERT_EQ(back.size(), c.picture.size());
        for (int y = 0; y < back.height(); ++y)
            for (int x = 0; x < back.width(); ++x)
                ASSERT_EQ(back.pixelColor(x, y), c.picture.pixelColor(x, y)) << x << "," << y;
    }
}

TEST_F(PictureIO, OpaquePngAndOtherFormatsLoadAsTwentyFourBits)
{
    const QImage picture = noisyPicture(17, 9);
    ASSERT_TRUE(picture.save(path("opaque.png")));
    ASSERT_TRUE(picture.save(path("picture.bmp")));
    for (const char* name : {"opaque.png", "picture.bmp"}) {
        const QImage back = thumbs::readPicture(path(name));
        EXPECT_EQ(back.format(), QImage::Format_BGR888) << name;
        // The saved BGR888 noise must read back unchanged, BMP through readPicture as well as PNG.
        EXPECT_EQ(back, picture) << name;
    }
}

}  // namespace
