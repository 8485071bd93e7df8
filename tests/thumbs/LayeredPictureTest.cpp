/*
 * Checks thumbs::LayeredPicture through its public calls: each test builds its own picture with
 * Assign from a one-colour test picture, changes it with selection, layer, alpha, shadow or
 * resampling calls, and compares sizes, pixels and alpha bytes with values worked out by hand.
 * Calls that act on the current layer (bitmap, alphaChannel, EnableAlphaChannel) are used after
 * layersAdd has made the new layer current. The tests share no state, and failed loads are
 * expected to throw platform::AppError while leaving the picture as it was.
 */
#include "thumbs/LayeredPicture.h"

#include "TestPictures.h"
#include "platform/AppError.h"
#include "thumbs/JpegIO.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cmath>

namespace {

TEST(LayeredPicture, StartsEmptyWithOneLayer)
{
    thumbs::LayeredPicture picture;
    EXPECT_EQ(picture.bitmap().size(), QSize(0, 0));
    EXPECT_EQ(picture.layersCount(), 1);
    EXPECT_FALSE(picture.hasAlphaChannel());
}

TEST(LayeredPicture, SelectionIncludesBothCornersAndIsClipped)
{
    // Corners may come in either order and both are inside the selection, so the first two cases
    // give the same 21 x 21 rectangle; a zero width or height, or a rectangle wholly outside the
    // 100 x 50 picture, gives a null QRect and selected() false.
    struct Case { int x1, y1, x2, y2; QRect expected; };
    // Clipping: -5..200 by -5..200 becomes 0..99 by 0..49, QRect(0, 0, 100, 50), and corners one
    // past the picture clip to the same rectangle.
    const Case cases[] = {
        {10, 20, 30, 40, QRect(QPoint(10, 20), QPoint(30, 40))},
        {30, 40, 10, 20, QRect(QPoint(10, 20), QPoint(30, 40))},
        {-5, -5, 200, 200, QRect(0, 0, 100, 50)},
        {0, 0, 100, 50, QRect(0, 0, 100, 50)},  // right and bottom one past the picture
        {10, 10, 10, 40, QRect()},
        {10, 10, 40, 10, QRect()},
        {150, 10, 160, 40, QRect()},            // wholly outside
    };
    thumbs::LayeredPicture picture;
    picture.Assign(filledPicture(100, 50, Qt::red));
    for (const Case& c : cases) {
        picture.select(c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(picture.selection(), c.expected) << c.x1 << "," << c.y1 << "," << c.x2 << "," << c.y2;
        EXPECT_EQ(picture.selected(), !c.expected.isNull());
    }
}

TEST(LayeredPicture, CropCutsToTheSelectionAndDoesNothingWithoutOne)
{
    thumbs::LayeredPicture picture;
    QImage source = filledPicture(100, 50, Qt::red);
    source.setPixelColor(10, 20, Qt::blue);
    picture.Assign(source);
    // Without a selection CropSel is expected to leave the 100 x 50 size unchanged.
    picture.CropSel();
    EXPECT_EQ(picture.bitmap().size(), QSize(100, 50));
    picture.select(10, 20, 30, 40);
    picture.CropSel();
    // Both corners count, so 30 - 10 + 1 = 21 columns and 40 - 20 + 1 = 21 rows; the blue pixel at
    // (10, 20) lands at (0, 0), and the crop clears the selection.
    EXPECT_EQ(picture.bitmap().size(), QSize(21, 21));
    EXPECT_EQ(picture.bitmap().pixelColor(0, 0), QColor(Qt::blue));
    EXPECT_FALSE(picture.selected());
}

TEST(LayeredPicture, MergeUsesTheSmallerOfAlphaAndCap)
{
    thumbs::LayeredPicture picture;
    picture.Assign(filledPicture(4, 1, QColor(10, 20, 30)));
    EXPECT_EQ(picture.layersAdd(), 1);
    EXPECT_EQ(picture.layersCurrent(), 1);
    EXPECT_EQ(picture.bitmap().size(), QSize(4, 1));
    picture.bitmap().fill(QColor(250, 250, 250));
    picture.EnableAlphaChannel();
    const uchar alpha[4] = {0, 30, 200, 255};
    std::copy(alpha, alpha + 4, picture.alphaChannel().scanLine(0));
    picture.setLayerOpacity(1, 55);
    picture.layersMerge();
    ASSERT_EQ(picture.layersCount(), 1);
    const auto blend = [](int top, int bottom, int a) { return int(std::lround((a * top + (255 - a) * bottom) / 255.0)); };
    // Effective alpha is the smaller of the layer alpha and the opacity 55, giving 0, 30, 55, 55;
    // for pixel 2 red is (55 x 250 + 200 x 10) / 255 = 61.76, rounded to 62.
    const int expectedAlpha[4] = {0, 30, 55, 55};
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(picture.bitmap().pixelColor(x, 0), QColor(blend(250, 10, expectedAlpha[x]), blend(250, 20, expectedAlpha[x]), blend(250, 30, expectedAlpha[x])))
            << "pixel " << x;
}

TEST(LayeredPicture, TransparentColourRangeAndRemovingALayer)
{
    thumbs::LayeredPicture picture;
    picture.Assign(filledPicture(3, 1, Qt::white));
    picture.layersAdd();
    picture.bitmap().fill(QColor(252, 0, 252));
    picture.bitmap().setPixelColor(1, 0, QColor(252, 0, 251));
    // With tolerance 0 only (252, 0, 252) is in the range: pixel 0 gets alpha 0 and shows the
    // white base layer, while pixel 1, one blue step off, stays opaque.
    picture.setTransparentColors(QColor(252, 0, 252), QColor(252, 0, 252), 0);
    EXPECT_EQ(picture.alphaChannel().constScanLine(0)[0], 0);
    EXPECT_EQ(picture.alphaChannel().constScanLine(0)[1], 255);
    EXPECT_EQ(picture.composed().pixelColor(0, 0), QColor(Qt::white));
    EXPECT_EQ(picture.composed().pixelColor(1, 0), QColor(252, 0, 251));
    // Removing layer 1 leaves only the base, so layer 0 becomes current and the composed picture
    // is white again.
    picture.layersRemove(1);
    EXPECT_EQ(picture.layersCount(), 1);
    EXPECT_EQ(picture.layersCurrent(), 0);
    EXPECT_EQ(picture.composed().pixelColor(1, 0), QColor(Qt::white));
}

TEST(LayeredPicture, SoftShadowIsBlackBlurredShiftedAndCutAtTheEdges)
{
    thumbs::LayeredPicture picture;
    picture.Assign(filledPicture(40, 30, Qt::white));
    picture.layersAdd();
    picture.bitmap().fill(Qt::red);
    picture.EnableAlphaChannel();
    picture.alphaChannel().fill(0);
    // An opaque 10 x 10 square at columns and rows 10..19 on an otherwise transparent red layer.
    for (int y = 10; y < 20; ++y)
        for (int x = 10; x < 20; ++x)
            picture.alphaChannel().scanLine(y)[x] = 255;
    // The layer keeps its 40 x 30 size, the square keeps its colour and alpha, black shadow
    // appears beyond its bottom-right corner at (22, 22), and none appears above-left of it or in
    // the far top-right corner.
    picture.AddSoftShadow(3, 4, 4);
    EXPECT_EQ(picture.bitmap().size(), QSize(40, 30));
    EXPECT_EQ(picture.alphaChannel().constScanLine(15)[15], 255);            // the picture itself
    EXPECT_EQ(picture.bitmap().pixelColor(15, 15), QColor(Qt::red));
    EXPECT_GT(picture.alphaChannel().constScanLine(22)[22], 100);            // shadow below right
    EXPECT_EQ(picture.bitmap().pixelColor(22, 22), QColor(Qt::black));
    EXPECT_EQ(picture.alphaChannel().constScanLine(5)[5], 0);                // nothing above left
    EXPECT_EQ(picture.alphaChannel().constScanLine(2)[35], 0);
}

TEST(LayeredPicture, RemovingAlphaWithMergeFlattensOntoTheBackground)
{
    thumbs::LayeredPicture picture;
    picture.setBackground(Qt::black);
    QImage argb(1, 1, QImage::Format_ARGB32);
    argb.fill(QColor(200, 100, 50, 51));
    picture.Assign(argb);
    picture.removeAlphaChannel(true);
    EXPECT_FALSE(picture.hasAlphaChannel());
    // Alpha 51 is 0.2 of 255, so on a black background each channel keeps a fifth: 200 to 40, 100
    // to 20, 50 to 10.
    EXPECT_EQ(picture.bitmap().pixelColor(0, 0), QColor(40, 20, 10));
}

TEST(LayeredPicture, AssignFromAPictureCopiesLayersAndQuality)
{
    thumbs::LayeredPicture a, b;
    a.Assign(filledPicture(8, 6, Qt::green));
    a.setJpegQuality(33);
    a.layersAdd();
    // b receives a's two layers and JPEG quality; clearing b must reset it to one 8 x 6 layer of
    // the background colour while a still has two layers.
    b.Assign(a);
    EXPECT_EQ(b.layersCount(), 2);
    EXPECT_EQ(b.jpegQuality(), 33);
    b.clear();
    EXPECT_EQ(b.layersCount(), 1);
    EXPECT_EQ(b.bitmap().size(), QSize(8, 6));
    EXPECT_EQ(b.bitmap().pixelColor(3, 3), b.background());
    EXPECT_EQ(a.layersCount(), 2);
}

TEST(LayeredPicture, SaveAndLoadJpegRoundTrip)
{
    QTemporaryDir dir;
    thumbs::LayeredPicture picture;
    picture.Assign(filledPicture(250, 188, QColor(30, 140, 220)));
    picture.setJpegQuality(95);
    picture.saveToFileJpeg(dir.filePath("t.jpg"));
    thumbs::LayeredPicture back;
    back.loadFromFile(dir.filePath("t.jpg"));
    EXPECT_EQ(back.bitmap().size(), QSize(250, 188));
    EXPECT_FALSE(back.hasAlphaChannel());
    // A missing file throws, and the earlier 250 x 188 picture must survive the failed load.
    EXPECT_THROW(back.loadFromFile(dir.filePath("none.jpg")), platform::AppError);
    EXPECT_EQ(back.bitmap().size(), QSize(250, 188)) << "a failed load keeps the picture";
}

TEST(LayeredPicture, ResampleReplacesThePictureAndItsAlpha)
{
    thumbs::LayeredPicture picture;
    QImage argb(100, 50, QImage::Format_ARGB32);
    argb.fill(QColor(10, 20, 30, 77));
    picture.Assign(argb);
    // The alpha plane is resampled along with the bitmap; with a uniform alpha of 77 every
    // resampled alpha byte must still be 77.
    picture.Resample(30, 15, rfLanczos3);
    EXPECT_EQ(picture.bitmap().size(), QSize(30, 15));
    EXPECT_EQ(picture.alphaChannel().size(), QSize(30, 15));
    EXPECT_EQ(picture.alphaChannel().constScanLine(7)[7], 77);
}

}  // namespace
