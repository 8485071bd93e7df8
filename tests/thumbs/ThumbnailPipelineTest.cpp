// A frame in, a JPEG file out: the box, trimming, cropping, the filter, the quality, the watermark
// and the errors, checked on the file written.
#include "thumbs/ThumbnailPipeline.h"

#include "thumbs/JpegIO.h"
#include "thumbs/LayeredPicture.h"
#include "thumbs/PictureOverlay.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdlib>

namespace {

const QColor kWhite(255, 255, 255);
const QColor kRed(220, 30, 30);
const QColor kBlue(30, 30, 220);
const QColor kBlack(0, 0, 0);

void fillRect(QImage& picture, const QRect& area, const QColor& colour)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            picture.setPixelColor(x, y, colour);
}

// 200 x 150 with black bands of 25 rows above and below a 200 x 100 picture: a white strip at its
// left (20 columns), red up to the middle, blue beyond.
QImage letterboxedFrame()
{
    QImage frame(200, 150, QImage::Format_BGR888);
    frame.fill(kBlack);
    fillRect(frame, QRect(0, 25, 20, 100), kWhite);
    fillRect(frame, QRect(20, 25, 80, 100), kRed);
    fillRect(frame, QRect(100, 25, 100, 100), kBlue);
    return frame;
}

// Within what JPEG changes in a flat area.
bool near(const QColor& a, const QColor& b)
{
    return std::abs(a.red() - b.red()) < 40 && std::abs(a.green() - b.green()) < 40 && std::abs(a.blue() - b.blue()) < 40;
}

// Paints a green square of 10 x 10 into the picture's top-left corner and remembers the size it saw.
class SquareOverlay : public thumbs::PictureOverlay {
public:
    void mergeInto(thumbs::LayeredPicture& picture) const override
    {
        seen = picture.bitmap().size();
        fillRect(picture.bitmap(), QRect(0, 0, 10, 10), Qt::green);
    }
    mutable QSize seen;
};

class ThumbnailPipeline : public ::testing::Test {
protected:
    QString path(const QString& name) const { return dir.filePath(name); }

    // Saves the frame and reads the thumbnail back.
    QImage save(const QImage& frame, const thumbs::ThumbnailOptions& settings, const QString& name = QStringLiteral("t.jpg"))
    {
        thumbs::saveThumbnail(frame, settings, path(name));
        return thumbs::readJpeg(path(name));
    }

    thumbs::ThumbnailOptions box(bool trim, bool crop) const
    {
        thumbs::ThumbnailOptions settings;
        settings.boxWidth = 100;
        settings.boxHeight = 100;
        settings.trim = trim;
        settings.crop = crop;
        return settings;
    }

    QTemporaryDir dir;
};

TEST_F(ThumbnailPipeline, TrimCutsTheBandsAndCropCutsTheSidesToTheBox)
{
    struct Case {
        const char* name;
        bool trim, crop;
        QSize size;
        QColor top, left;  // in the blue part's top row, in the left column's middle
    };
    // Trimmed, the picture keeps 200 x 98: one more row than the band is cut on each side. Cropped
    // alone, it keeps 151 x 150: the selection holds both corners of the 150-wide rectangle.
    const Case cases[] = {
        {"neither", false, false, {100, 75}, kBlack, kWhite},
        {"trim", true, false, {100, 49}, kBlue, kWhite},
        {"crop", false, true, {100, 99}, kBlack, kRed},
        {"trim and crop", true, true, {100, 100}, kBlue, kRed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage thumb = save(letterboxedFrame(), box(c.trim, c.crop));
        ASSERT_EQ(thumb.size(), c.size);
        const int middle = c.size.height() / 2;
        EXPECT_TRUE(near(thumb.pixelColor(c.size.width() * 3 / 4, 1), c.top));
        EXPECT_TRUE(near(thumb.pixelColor(c.size.width() * 3 / 4, c.size.height() - 2), c.top));
        EXPECT_TRUE(near(thumb.pixelColor(2, middle), c.left));
        EXPECT_TRUE(near(thumb.pixelColor(c.size.width() - 3, middle), kBlue));
    }
}

TEST_F(ThumbnailPipeline, FilterDecidesHowColumnsAreReduced)
{
    // Black even columns, white odd ones, halved: point sampling keeps the even (black) columns,
    // Lanczos3 averages each pair to grey.
    QImage stripes(200, 100, QImage::Format_BGR888);
    for (int x = 0; x < 200; ++x)
        fillRect(stripes, QRect(x, 0, 1, 100), x % 2 ? kWhite : kBlack);
    struct Case {
        TResampleFilter filter;
        QColor expected;
    };
    for (const Case c : {Case{rfNone, kBlack}, Case{rfLanczos3, QColor(128, 128, 128)}}) {
        SCOPED_TRACE(c.filter);
        thumbs::ThumbnailOptions settings = box(false, false);
        settings.filter = c.filter;
        settings.jpegQuality = 100;
        const QImage thumb = save(stripes, settings);
        ASSERT_EQ(thumb.size(), QSize(100, 50));
        EXPECT_TRUE(near(thumb.pixelColor(50, 25), c.expected));
    }
}

TEST_F(ThumbnailPipeline, QualityReachesTheFile)
{
    thumbs::ThumbnailOptions settings = box(false, false);
    settings.jpegQuality = 10;
    save(letterboxedFrame(), settings, QStringLiteral("low.jpg"));
    settings.jpegQuality = 100;
    save(letterboxedFrame(), settings, QStringLiteral("high.jpg"));
    EXPECT_LT(QFileInfo(path(QStringLiteral("low.jpg"))).size(), QFileInfo(path(QStringLiteral("high.jpg"))).size());
}

TEST_F(ThumbnailPipeline, WatermarkIsMergedIntoTheFittedThumbnail)
{
    SquareOverlay overlay;
    thumbs::ThumbnailOptions settings = box(true, true);
    settings.watermark = &overlay;
    const QImage thumb = save(letterboxedFrame(), settings);
    EXPECT_EQ(overlay.seen, QSize(100, 100));
    EXPECT_TRUE(near(thumb.pixelColor(4, 4), Qt::green));
    EXPECT_TRUE(near(thumb.pixelColor(4, 50), kRed));
}

TEST_F(ThumbnailPipeline, UncreatableFileRaisesFileCreateErrorAndLeavesNoFile)
{
    QFile notAFolder(path(QStringLiteral("file")));
    ASSERT_TRUE(notAFolder.open(QIODevice::WriteOnly));
    notAFolder.close();
    const QString target = path(QStringLiteral("file/t.jpg"));
    EXPECT_THROW(thumbs::saveThumbnail(letterboxedFrame(), box(true, true), target), thumbs::FileCreateError);
    EXPECT_FALSE(QFileInfo::exists(target));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList{QStringLiteral("file")});
}

TEST_F(ThumbnailPipeline, FrameWithoutPixelsToTrimRaisesAndKeepsTheEarlierFile)
{
    const QString target = path(QStringLiteral("t.jpg"));
    thumbs::saveThumbnail(letterboxedFrame(), box(false, false), target);
    QFile earlier(target);
    ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
    const QByteArray before = earlier.readAll();
    earlier.close();
    try {
        thumbs::saveThumbnail(QImage(), box(true, false), target);
        ADD_FAILURE() << "no error raised";
    } catch (const thumbs::FileCreateError&) {
        ADD_FAILURE() << "not a file error";
    } catch (const platform::AppError&) {
    }
    ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
    EXPECT_EQ(earlier.readAll(), before);
}

}  // namespace
