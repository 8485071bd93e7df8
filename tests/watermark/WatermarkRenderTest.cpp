// The watermark drawn into a layered picture: placement, opacity, shadow, key colour, text lines and
// pictures, checked on the merged pixels.
#include "thumbs/LayeredPicture.h"
#include "watermark/Watermark.h"

#include <QFontInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Every Canvas is filled with this colour, and changed() treats any other colour as drawn.
const QColor kGrey(100, 100, 100);

// A plain grey picture.
struct Canvas {
    // The default 250 x 188 matches the expectations below, such as the bottom-right block at
    // (145, 153).
    explicit Canvas(QSize size = QSize(250, 188))
    {
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(kGrey);
        layered.Assign(picture);
    }
    // Reads bitmap(), which the live-layer test below shows can differ from composed().
    QColor at(int x, int y) const { return layered.bitmap().pixelColor(x, y); }
    // The smallest rectangle holding every pixel that is no longer the background.
    QRect changed() const
    {
        // The box starts as a null QRect, so the first union takes that pixel's own box and an
        // unchanged picture gives an empty result.
        QRect box;
        for (int y = 0; y < layered.bitmap().height(); ++y)
            for (int x = 0; x < layered.bitmap().width(); ++x)
                if (at(x, y) != kGrey)
                    box |= QRect(x, y, 1, 1);
        return box;
    }
    thumbs::LayeredPicture layered;
};

// A picture file of `size` filled with `colour` (its alpha included), saved as PNG in `dir`.
QString pictureFile(const QTemporaryDir& dir, QSize size, QColor colour, bool withAlpha)
{
    // Format_ARGB32 keeps the fill's alpha in the file, while Format_RGB32 drops it.
    QImage picture(size, withAlpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    picture.fill(colour);
    // The name depends only on withAlpha (mark0.png or mark1.png), so two calls with the same flag
    // in one directory overwrite each other.
    const QString path = dir.filePath(QStringLiteral("mark%1.png").arg(withAlpha));
    EXPECT_TRUE(picture.save(path));
    return path;
}

// An opaque blue picture watermark of 100 x 30, anchored bottom right and reset 5 pixels inside.
struct PictureMark : ::testing::Test {
    void SetUp() override
    {
        // The type is set before ResetOffsets, which leaves offsets unchanged for TypeNone. For
        // this 100 x 30 block the reset gives offsets of -55 and -20.
        ASSERT_TRUE(mark.LoadImage(pictureFile(dir, QSize(100, 30), Qt::blue, false)));
        mark.WatermarkType = TWatermark::TypeImage;
        mark.ResetOffsets();
        // A Render call without an explicit picture draws into View.
        mark.View = &canvas.layered;
    }
    QTemporaryDir dir;
    Canvas canvas;
    TWatermark mark;
};

// A measured, opaque text watermark.
void setText(TWatermark& mark, const QStringList& lines, int points, QColor colour = Qt::black)
{
    mark.Lines = lines;
    mark.Font.setPointSize(points);
    mark.FontColor = colour;
    mark.Transparency = 0;
    // Transparency 0 makes the text opaque. MeasureText must follow any change of font or lines,
    // since TextWidth and TextHeight feed the placement.
    mark.MeasureText();
}

}  // namespace

TEST_F(PictureMark, BottomRightBlockEndsFivePixelsInsideTheEdges)
{
    mark.Transparency = 0;
    // true merges the watermark into the picture itself, so one layer remains and no alpha channel
    // is added; the live-layer test below shows the false case.
    mark.Render(true);
    // 250 - 5 - 100 = 145 and 188 - 5 - 30 = 153.
    EXPECT_EQ(canvas.changed(), QRect(145, 153, 100, 30));
    EXPECT_EQ(canvas.at(145, 153), QColor(Qt::blue));
    EXPECT_EQ(canvas.layered.layersCount(), 1);
    EXPECT_FALSE(canvas.layered.hasAlphaChannel());
}

TEST(WatermarkPlacement, TextBlockOfOneHundredByThirtyAfterReset)
{
    TWatermark mark;
    mark.TextWidth = 100;
    mark.TextHeight = 30;
    mark.ResetOffsets();
    // The default anchors are the far edges. The centre sits 5 pixels plus half the block inside
    // them: -(5 + 50) and -(5 + 15).
    EXPECT_EQ(mark.OffsetX, -55);
    EXPECT_EQ(mark.OffsetY, -20);
    // 250 + (-55) - 100 / 2 = 145 and 188 + (-20) - 30 / 2 = 153.
    EXPECT_EQ(watermark::watermarkPosition(250, mark.OffsetTypeX, 100, mark.OffsetX), 145);
    EXPECT_EQ(watermark::watermarkPosition(188, mark.OffsetTypeY, 30, mark.OffsetY), 153);
}

TEST(WatermarkPlacement, NineAnchorsAfterResetStandFivePixelsInsideOrCentred)
{
    struct Case {
        uint8_t anchor;
        int expected;  // top-left of a 40-wide block in a 250-wide picture
    };
    // Anchor 0 is the far edge (250 - 5 - 40 = 205), 2 is the near edge (5) and 1 is centred (125
    // - 20 = 105). Anchor 7, outside these, is placed like 1.
    for (const Case c : {Case{0, 205}, Case{1, 105}, Case{2, 5}, Case{7, 105}}) {
        SCOPED_TRACE(c.anchor);
        EXPECT_EQ(watermark::watermarkPosition(250, c.anchor, 40, watermark::anchorOffset(c.anchor, 40)), c.expected);
    }
    TWatermark none;
    none.WatermarkType = TWatermark::TypeNone;
    none.TextWidth = 40;
    none.OffsetX = 17;
    // For TypeNone, ResetOffsets keeps the offset even though TextWidth is set.
    none.ResetOffsets();
    EXPECT_EQ(none.OffsetX, 17);  // no watermark: offsets stay
    // 250 + INT32_MAX would not fit in int32; the result is held at 1 << 24 instead.
    EXPECT_EQ(watermark::watermarkPosition(250, 0, 40, INT32_MAX), 1 << 24);  // far outside, no overflow
}

TEST_F(PictureMark, TransparencyCapsTheMergedOpacity)
{
    struct Case {
        int transparency;
        QColor expected;  // blue over grey (100, 100, 100)
    };
    // Opacity is 255 minus the transparency, limited to 0 to 255. At 200 the blue weighs 55 / 255:
    // red and green are 100 * 200 / 255 = 78 and blue is 55 + 78 = 133. -40 acts as 0 and 400 as
    // 255.
    for (const Case c : {Case{0, QColor(0, 0, 255)}, Case{255, kGrey}, Case{200, QColor(78, 78, 133)},
                         Case{-40, QColor(0, 0, 255)}, Case{400, kGrey}}) {
        SCOPED_TRACE(c.transparency);
        // Each case gets a fresh canvas, because Render(true) merges into the picture and results
        // would pile up.
        Canvas fresh;
        mark.View = &fresh.layered;
        mark.Transparency = c.transparency;
        mark.Render(true);
        EXPECT_EQ(fresh.at(150, 160), c.expected);
        // Five pixels left of the block stays background.
        EXPECT_EQ(fresh.at(140, 160), kGrey);
    }
}

TEST_F(PictureMark, RadiusZeroMeansNoShadowWhateverTheOffsets)
{
    mark.Transparency = 0;
    // Zero, small, negative and large shadow offsets all leave the change confined to the block.
    for (const QPoint offset : {QPoint(0, 0), QPoint(3, 3), QPoint(-10, 20), QPoint(40, -40)}) {
        SCOPED_TRACE(offset.x());
        Canvas fresh;
        mark.View = &fresh.layered;
        mark.ShadowRadius = 0;
        mark.ShadowOffsetX = offset.x();
        mark.ShadowOffsetY = offset.y();
        mark.Render(true);
        EXPECT_EQ(fresh.changed(), QRect(145, 153, 100, 30));
    }
}

TEST_F(PictureMark, ShadowDarkensBesideTheBlockAndIsCutAtTheEdges)
{
    mark.Transparency = 0;
    mark.ShadowRadius = 3;
    // The shadow is shifted 6 up and 6 left, so with radius 3 it shows just left of the block's
    // edge at x 145.
    mark.ShadowOffsetX = -6;
    mark.ShadowOffsetY = -6;
    mark.Render(true);
    EXPECT_LT(canvas.at(142, 160).red(), kGrey.red());  // left of the block: shadow
    EXPECT_EQ(canvas.at(150, 160), QColor(Qt::blue));   // the block stays on top
    EXPECT_EQ(canvas.at(20, 20), kGrey);
}

TEST(WatermarkText, KeyColouredTextVanishesAndANeighbouringColourShows)
{
    struct Case {
        QColor colour;
        bool visible;
    };
    // The key colour (252, 0, 252) is not drawn at all. Changing only red by one makes the text
    // visible, so the match must be exact.
    for (const Case c : {Case{QColor(252, 0, 252), false}, Case{QColor(251, 0, 252), true}}) {
        SCOPED_TRACE(c.colour.name().toStdString());
        Canvas canvas;
        TWatermark mark;
    setText(mark, {QStringLiteral("Skorrel")}, 24, c.colour);
        mark.View = &canvas.layered;
        // With no shadow, only the text itself can change pixels.
        mark.ShadowRadius = 0;
        mark.Render(true);
        EXPECT_EQ(canvas.changed().isEmpty(), !c.visible);
    }
}

TEST(WatermarkText, SmoothedEdgesCarryNoKeyColour)
{
    Canvas canvas;
    TWatermark mark;
    setText(mark, {QStringLiteral("Wave")}, 24, Qt::black);
    mark.View = &canvas.layered;
    mark.Render(true);
    ASSERT_FALSE(canvas.changed().isEmpty());
    // Black over grey only ever darkens evenly: no pixel leans towards magenta.
    for (int y = 0; y < 188; ++y)
        for (int x = 0; x < 250; ++x) {
            const QColor c = canvas.at(x, y);
            ASSERT_EQ(c.red(), c.green()) << x << "," << y;
            ASSERT_EQ(c.blue(), c.green()) << x << "," << y;
        }
}

TEST(WatermarkText, LinesAreStackedAtTheSameXOneTextHeightApart)
{
    Canvas canvas;
    TWatermark mark;
    // The three lines are identical, so dividing TextHeight by 3 gives the height of each line.
    setText(mark, {QStringLiteral("Wg"), QStringLiteral("Wg"), QStringLiteral("Wg")}, 14);
    mark.OffsetTypeX = TWatermark::AnchorNear;
    mark.OffsetTypeY = TWatermark::AnchorNear;
    // Near anchors after the reset put the top of the block 5 pixels from the top edge.
    mark.ResetOffsets();
    mark.View = &canvas.layered;
    mark.Render(true);
    const int lineHeight = mark.TextHeight / 3;
    // Something must be drawn within the first line's band, or the row comparisons below would
    // pass on plain grey.
    ASSERT_EQ(canvas.changed().top() < 5 + lineHeight, true);
    // Each row of the first line must equal the rows one and two line heights lower across the
    // full width, so all lines share the same x.
    for (int y = 5; y < 5 + lineHeight; ++y)
        for (int x = 0; x < 250; ++x) {
            ASSERT_EQ(canvas.at(x, y), canvas.at(x, y + lineHeight)) << x << "," << y;
            ASSERT_EQ(canvas.at(x, y), canvas.at(x, y + 2 * lineHeight)) << x << "," << y;
        }
}

TEST(WatermarkText, LargerFontKeepsTheBlockCentredOnTheSamePoint)
{
    TWatermark mark;
    setText(mark, {QStringLiteral("HHHH")}, 12);
    // With the default far anchors, 250 - 100 = 150 and 188 - 60 = 128.
    mark.OffsetX = -100;  // the centre at (150, 128)
    mark.OffsetY = -60;
    Canvas small;
    mark.View = &small.layered;
    mark.Render(true);
    mark.Font.setPointSize(30);
    // TextWidth and TextHeight must be remeasured for the new size, since placement subtracts half
    // of them from the centre.
    mark.MeasureText();
    Canvas large;
    mark.View = &large.layered;
    mark.Render(true);
    const QRect before = small.changed();
    const QRect after = large.changed();
    // The size grows 30 / 12 = 2.5 times, so the drawn width must more than double.
    ASSERT_GT(after.width(), 2 * before.width());
    EXPECT_NEAR(after.center().x(), before.center().x(), 2);
    EXPECT_NEAR(after.center().y(), before.center().y(), 3);
}

TEST(WatermarkText, MeasuresTheWidestLineAndTheSumOfTheHeights)
{
    TWatermark empty;
    empty.TextWidth = 7;
    // Empty Lines measure as 0 x 0, overwriting the preset width of 7.
    empty.MeasureText();
    EXPECT_EQ(QSize(empty.TextWidth, empty.TextHeight), QSize(0, 0));

    TWatermark one;
    setText(one, {QStringLiteral("Long line here")}, 24);
    TWatermark two;
    setText(two, {QStringLiteral("short"), QStringLiteral("Long line here")}, 24);
    // The width is that of the widest line, and the height is the sum of both lines.
    EXPECT_EQ(two.TextWidth, one.TextWidth);
    EXPECT_EQ(two.TextHeight, 2 * one.TextHeight);
    // 24 points at 96 dots per inch: 32 pixels of em, so a line is somewhat taller.
    EXPECT_GE(one.TextHeight, 32);
    EXPECT_LE(one.TextHeight, 48);
}

TEST(WatermarkPicture, AlphaOfThePictureBlendsWithoutKeyColour)
{
    QTemporaryDir dir;
    QImage picture(20, 10, QImage::Format_ARGB32);
    // The left half is fully transparent and the right half is green at alpha 128.
    picture.fill(Qt::transparent);
    for (int y = 0; y < 10; ++y)
        for (int x = 10; x < 20; ++x)
            picture.setPixelColor(x, y, QColor(0, 255, 0, 128));
    const QString path = dir.filePath(QStringLiteral("half.png"));
    ASSERT_TRUE(picture.save(path));

    Canvas canvas;
    TWatermark mark;
    ASSERT_TRUE(mark.LoadImage(path));
    mark.WatermarkType = TWatermark::TypeImage;
    mark.OffsetTypeX = TWatermark::AnchorNear;
    mark.OffsetTypeY = TWatermark::AnchorNear;
    // Near anchors place the 20 x 10 picture at (5, 5), so its green half covers x 15 to 24.
    mark.ResetOffsets();
    mark.Transparency = 0;
    mark.View = &canvas.layered;
    mark.Render(true);
    EXPECT_EQ(canvas.at(5, 5), kGrey);                 // alpha 0: untouched
    // Green is 255 * 128 / 255 + 100 * 127 / 255 = 128 + 50 = 178, and red and blue are 100 * 127
    // / 255 = 50.
    EXPECT_EQ(canvas.at(15, 5), QColor(50, 178, 50));  // alpha 128: half green, half grey
    // Only the half-transparent half counts as changed; the fully transparent half leaves no
    // trace.
    EXPECT_EQ(canvas.changed(), QRect(15, 5, 10, 10));
}

TEST(WatermarkPicture, KeyColouredPixelsOfAPictureAreNotDrawn)
{
    QTemporaryDir dir;
    Canvas canvas;
    TWatermark mark;
    // The whole picture is the key colour, so nothing may be drawn.
    ASSERT_TRUE(mark.LoadImage(pictureFile(dir, QSize(30, 30), QColor(252, 0, 252), false)));
    mark.WatermarkType = TWatermark::TypeImage;
    mark.Transparency = 0;
    mark.View = &canvas.layered;
    mark.Render(true);
    EXPECT_TRUE(canvas.changed().isEmpty());
}

TEST(WatermarkPicture, ImageTypeWithoutPictureDrawsNothing)
{
    Canvas canvas;
    TWatermark mark;
    // The constructed picture is empty, and even a shadow radius of 4 draws nothing.
    mark.WatermarkType = TWatermark::TypeImage;
    mark.Transparency = 0;
    mark.ShadowRadius = 4;
    mark.View = &canvas.layered;
    mark.Render(true);
    EXPECT_TRUE(canvas.changed().isEmpty());
}

TEST_F(PictureMark, LiveLayerIsReplacedByEachRenderAndRemovedByTypeNone)
{
    mark.Transparency = 0;
    // Each Render(false) replaces the previous live layer, so two calls leave the picture plus one
    // layer, not three.
    mark.Render(false);
    mark.Render(false);
    EXPECT_EQ(canvas.layered.layersCount(), 2);
    EXPECT_EQ(canvas.layered.composed().pixelColor(150, 160), QColor(Qt::blue));
    // Layer 0 is the original picture, untouched by the live render.
    canvas.layered.setLayersCurrent(0);
    EXPECT_EQ(canvas.at(150, 160), kGrey);  // layer 0 keeps the picture

    mark.WatermarkType = TWatermark::TypeNone;
    // With TypeNone, Render(false) drops the live layer and the composed result is background
    // again.
    mark.Render(false);
    EXPECT_EQ(canvas.layered.layersCount(), 1);
    EXPECT_EQ(canvas.layered.composed().pixelColor(150, 160), kGrey);
}

TEST(WatermarkRender, WithoutViewOrPictureNothingHappens)
{
    TWatermark mark;
    mark.Lines = QStringList{QStringLiteral("text")};
    mark.MeasureText();
    // Without a View, Render only has to return.
    EXPECT_NO_THROW(mark.Render(true));
    thumbs::LayeredPicture empty;
    mark.View = &empty;
    // An empty LayeredPicture gets no watermark layer either.
    mark.Render(false);
    EXPECT_EQ(empty.layersCount(), 1);
}

TEST(WatermarkText, WindowsFaceFallsBackToTheSystemSansAndDraws)
{
    TWatermark mark;
    mark.Font.setFamily(QStringLiteral("MS Sans Serif"));
    setText(mark, {QStringLiteral("Sample Text")}, 24, Qt::red);
    EXPECT_NE(QFontInfo(mark.DrawingFont()).family(), QStringLiteral("MS Sans Serif"));
    EXPECT_EQ(QFontInfo(mark.DrawingFont()).pixelSize(), 32);  // 24 points at 96 dots per inch
    mark.OffsetTypeX = TWatermark::AnchorCentre;
    mark.OffsetTypeY = TWatermark::AnchorCentre;
    Canvas canvas;
    mark.View = &canvas.layered;
    mark.Render(true);
    // The drawn ink must come close to TextWidth without exceeding it, tying the measuring and the
    // drawing to the same substitute font.
    EXPECT_GT(canvas.changed().width(), mark.TextWidth * 9 / 10);
    EXPECT_LE(canvas.changed().width(), mark.TextWidth);
}

TEST_F(PictureMark, RendersOntoAGivenPictureAndLeavesItsViewAlone)
{
    mark.Transparency = 0;
    Canvas rendered;
    // Given an explicit picture, Render draws into that picture and merges with true, without
    // going through View.
    mark.Render(rendered.layered, true);
    EXPECT_EQ(rendered.changed(), QRect(145, 153, 100, 30));
    EXPECT_EQ(rendered.layered.layersCount(), 1);
    Canvas merged;
    // Called through the thumbs::PictureOverlay base, merging must give the same pixels as the
    // explicit Render and add no alpha channel.
    static_cast<const thumbs::PictureOverlay&>(mark).mergeInto(merged.layered);
    EXPECT_EQ(merged.layered.bitmap(), rendered.layered.bitmap());
    EXPECT_FALSE(merged.layered.hasAlphaChannel());
    // The canvas that View points at is neither drawn on nor given a layer.
    EXPECT_EQ(mark.View, &canvas.layered);
    EXPECT_TRUE(canvas.changed().isEmpty());
    EXPECT_EQ(canvas.layered.layersCount(), 1);
}
