/*
 * Tests the steps that shape a frame into a thumbnail: LineIsDark's count of lit pixels,
 * FindBlackBorders on letterboxes, dark frames and odd shapes, CropToAspect's centring and
 * rounding, and TrimAndCrop followed by ResampleToFit into a 250 x 200 box. It also checks that
 * pictures without pixels raise AppError. The helpers build grey, black and letterboxed frames,
 * and bordersOf wraps a QImage in a LayeredPicture so FindBlackBorders can read it.
 */
#include "thumbs/JpegConv.h"

#include "TestPictures.h"
#include "platform/AppError.h"
#include "thumbs/LayeredPicture.h"

#include <gtest/gtest.h>

#include <QPainter>

namespace {

QImage grey(int w, int h) { return filledPicture(w, h, QColor(128, 128, 128)); }

// A 640 x 480 grey frame with black bands `bandRows` high at the top and bottom; with 60, rows 0
// to 59 and 420 to 479 are black.
QImage letterbox(int bandRows)
{
    QImage img = grey(640, 480);
    QPainter p(&img);
    p.fillRect(0, 0, 640, bandRows, Qt::black);
    p.fillRect(0, 480 - bandRows, 640, bandRows, Qt::black);
    return img;
}

QImage black(int w, int h) { return filledPicture(w, h, Qt::black); }

thumbs::PictureRect bordersOf(const QImage& picture)
{
    thumbs::LayeredPicture layered;
    layered.Assign(picture);
    return FindBlackBorders(layered);
}

TEST(LineIsDark, AllowsFiveLitPixelsButNotSix)
{
    // A line of 100 values of 40 with five set to 41 still counts as dark. Raising a sixth value,
    // at index 99, makes it lit, and a zero-length line counts as dark.
    std::vector<unsigned char> line(100, 40);
    for (int i = 0; i < 5; ++i) line[size_t(i * 17)] = 41;
    EXPECT_TRUE(LineIsDark(line.data(), 100));
    line[99] = 99;
    EXPECT_FALSE(LineIsDark(line.data(), 100));
    EXPECT_TRUE(LineIsDark(line.data(), 0));
}

TEST(FindBlackBorders, KeepsTheExpectedRectangle)
{
    struct Case { const char* name; QImage picture; thumbs::PictureRect expected; };
    QImage oneColumn = grey(640, 480);
    QPainter(&oneColumn).fillRect(0, 0, 1, 480, Qt::black);
    QImage fiveLit = black(640, 480);   // 5 lit pixels per row and column still count as dark
    QImage sixLit = black(640, 480);
    for (int i = 0; i < 6; ++i) {
        QPainter(&sixLit).fillRect(QRect(100 + i, 100 + i, 1, 1), QColor(105, 0, 0));
        if (i < 5) QPainter(&fiveLit).fillRect(QRect(100 + i, 100 + i, 1, 1), QColor(105, 0, 0));
    }
    // Rectangles are inclusive, so 639 and 479 are the last column and row. The 60-row letterbox
    // keeps rows 61 to 418, one row inside each band, and a single dark column moves the left edge
    // to 2.
    const Case cases[] = {
        {"no borders", grey(640, 480), {0, 0, 639, 479}},
        {"letterbox of 60 rows", letterbox(60), {0, 61, 639, 418}},
        {"all black", black(640, 480), {162, 162, 477, 317}},
        {"one dark column", oneColumn, {2, 0, 639, 479}},
        {"five lit pixels", fiveLit, {162, 162, 477, 317}},
        {"(104,104,104) is dark", [] { QImage i = grey(640, 480); i.fill(QColor(104, 104, 104)); return i; }(), {162, 162, 477, 317}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(bordersOf(c.picture), c.expected) << c.name;
    // With six lit pixels on the diagonal, row 100 is the first lit row from the top.
    EXPECT_EQ(bordersOf(sixLit).top, 162) << "a lit row beyond q is never reached";
}

TEST(FindBlackBorders, StaysInsideFramesOfAnyShape)
{
    // Top and bottom borders of a 2000 x 100 black frame meet, so rows 0 to 99 stay whole while
    // the sides are trimmed to 502..1497.
    EXPECT_EQ(bordersOf(black(2000, 100)), (thumbs::PictureRect{502, 0, 1497, 99})) << "rows whole when the borders meet";
    // Even 1 x 1 and one-row or one-column frames must give a non-empty rectangle inside the
    // picture.
    for (const QSize size : {QSize(2000, 100), QSize(4000, 10), QSize(1, 1), QSize(3, 2), QSize(7, 1), QSize(1, 9)}) {
        const thumbs::PictureRect r = bordersOf(black(size.width(), size.height()));
        EXPECT_TRUE(r.left >= 0 && r.left <= r.right && r.right < size.width()) << size.width() << "x" << size.height();
        EXPECT_TRUE(r.top >= 0 && r.top <= r.bottom && r.bottom < size.height()) << size.width() << "x" << size.height();
    }
}

TEST(FindBlackBorders, RaisesForAPictureWithoutPixels)
{
    thumbs::LayeredPicture empty;
    EXPECT_THROW(FindBlackBorders(empty), platform::AppError);
    // A LayeredPicture that was never assigned a picture has no pixels, and both calls must raise
    // AppError.
    EXPECT_THROW(TrimAndCrop(empty, 250, 200, true, false), platform::AppError);
}

TEST(CropToAspect, CentresAndRoundsHalvesToEven)
{
    thumbs::PictureRect r{0, 0, 5, 10};
    CropToAspect(2, 1, r);  // 5 / 2 = 2.5 -> 2
    // The height of 2 is centred in 10, giving rows 4 to 6.
    EXPECT_EQ(r, (thumbs::PictureRect{0, 4, 5, 6}));
    thumbs::PictureRect wide{0, 0, 640, 480};
    CropToAspect(250, 200, wide);  // 480 x 1.25 = 600
    // 480 x 1.25 = 600 wide, centred in 640, leaves 20 on each side.
    EXPECT_EQ(wide, (thumbs::PictureRect{20, 0, 620, 480}));
}

TEST(Shaping, ThumbnailSizes)
{
    struct Case { const char* name; QImage frame; bool trim, crop; QSize cropped, thumb; };
    // Fitting 640 x 480 into 250 x 200 gives 250 x 187.5, rounded to 188. Cropping alone keeps 601
    // columns, while trimming as well keeps 600. The letterbox's 640 x 358 scales to 139.8,
    // rounded to 140, and the sliver's 1996 x 10 scales to 1.25, giving 1.
    const Case cases[] = {
        {"crop off", grey(640, 480), false, false, {640, 480}, {250, 188}},
        {"crop on", grey(640, 480), false, true, {601, 480}, {250, 200}},
        {"crop and trim on", grey(640, 480), true, true, {600, 480}, {250, 200}},
        {"letterbox trimmed", letterbox(60), true, false, {640, 358}, {250, 140}},
        {"all black trimmed", black(640, 480), true, false, {316, 156}, {250, 123}},
        // Top and bottom borders meet: the rows stay whole, the side trim and the crop still apply.
        {"dark wide frame trimmed", black(2000, 100), true, false, {996, 100}, {250, 25}},
        {"dark wide frame trimmed and cropped", black(2000, 100), true, true, {125, 100}, {250, 200}},
        {"dark sliver trimmed", black(4000, 10), true, false, {1996, 10}, {250, 1}},
    };
    for (const Case& c : cases) {
        thumbs::LayeredPicture picture;
        picture.Assign(c.frame);
        TrimAndCrop(picture, 250, 200, c.trim, c.crop);
        EXPECT_EQ(picture.bitmap().size(), c.cropped) << c.name;
        ResampleToFit(picture.bitmap(), 250, 200, rfLanczos3);
        EXPECT_EQ(picture.bitmap().size(), c.thumb) << c.name;
    }
}

TEST(ResampleToFit, EnlargesSmallFramesAndSwallowsErrors)
{
    QImage small = grey(64, 48);
    // 64 x 48 is enlarged, not just kept, to 250 x 188, the same fit as a 640 x 480 frame.
    ResampleToFit(small, 250, 200, rfBicubic);
    EXPECT_EQ(small.size(), QSize(250, 188));

    QImage empty;
    EXPECT_NO_THROW(ResampleToFit(empty, 250, 200, rfLanczos3));
    EXPECT_TRUE(empty.isNull());

    QImage sliver = grey(10000, 1);  // would round to no rows at all
    ResampleToFit(sliver, 250, 200, rfLanczos3);
    // 250 / 10000 of one row would be 0.025, yet the result keeps one row.
    EXPECT_EQ(sliver.size(), QSize(250, 1));
}

}  // namespace
