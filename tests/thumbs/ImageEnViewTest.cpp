// The view on a layered picture: what it paints, scaled to fit or at actual size, and when it scrolls.
#include "thumbs/ImageEnView.h"

#include "TestPictures.h"
#include "support/TestEnv.h"

#include <QAction>
#include <QCoreApplication>
#include <QScrollBar>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

// Compares the pixel at each listed point with its expected colour and reports the coordinates
// when one differs.
void expectColours(const QImage& shown, std::initializer_list<std::pair<QPoint, Qt::GlobalColor>> expected)
{
    for (const auto& [point, colour] : expected)
        EXPECT_EQ(shown.pixelColor(point), QColor(colour)) << "at " << point.x() << ", " << point.y();
}

TEST(ImageEnView, PaintsItsPictureMergedAndCentredOnTheBackground)
{
    thumbs::ImageEnView view;
    view.resize(50, 40);
    view.picture().setBackground(Qt::green);
    view.Assign(filledPicture(10, 6, Qt::red));
    // The added layer is blue at full layer opacity, but its alpha is 0 except at the top-left
    // pixel. The merged picture is therefore red with a single blue pixel.
    view.picture().layersAdd();
    view.picture().bitmap().fill(Qt::blue);
    view.picture().setLayerOpacity(1, 255);
    view.picture().EnableAlphaChannel();
    view.picture().alphaChannel().fill(0);
    view.picture().alphaChannel().scanLine(0)[0] = 255;  // the top-left pixel only
    view.Refresh();
    const QImage shown = view.grab().toImage();
    ASSERT_EQ(shown.size(), QSize(50, 40));
    // The picture's (0, 0) at ((50 - 10) / 2, (40 - 6) / 2).
    expectColours(shown, {{{20, 17}, Qt::blue}, {{21, 17}, Qt::red}, {{29, 22}, Qt::red}, {{30, 22}, Qt::green},
                          {{19, 17}, Qt::green}, {{10, 10}, Qt::green}});
}

TEST(ImageEnView, PictureLargerThanTheViewStartsInsideTheFrame)
{
    thumbs::ImageEnView view;
    view.resize(20, 20);
    // A 100 x 100 picture in a 20 x 20 view: pixel (1, 1) belongs to the frame, and the red
    // picture already shows at (2, 2).
    view.Assign(filledPicture(100, 100, Qt::red));
    const QImage shown = view.grab().toImage();
    EXPECT_EQ(shown.pixelColor(2, 2), QColor(Qt::red));
    EXPECT_NE(shown.pixelColor(1, 1), QColor(Qt::red));  // the frame
}

TEST(ImageEnView, ScrollBarsShowOnlyInTheDirectionsThePictureDoesNotFit)
{
    struct Case {
        QSize picture;
        bool horizontal;
        bool vertical;
    };
    // A 50-pixel side fits in the 100-pixel view, while a 300-pixel side overflows and needs a bar
    // in that direction only.
    const Case cases[] = {{{50, 50}, false, false}, {{300, 50}, true, false}, {{50, 300}, false, true}, {{300, 300}, true, true}};
    for (const Case& c : cases) {
        thumbs::ImageEnView view;
        view.setActualSize(true);
        view.resize(100, 100);
        view.show();
        view.Assign(filledPicture(c.picture.width(), c.picture.height(), Qt::red));
        // The bars show or hide once the event loop runs.
        ASSERT_TRUE(testenv::waitUntil([&] {
            return view.horizontalScrollBar()->isVisible() == c.horizontal && view.verticalScrollBar()->isVisible() == c.vertical;
        })) << c.picture.width() << " x " << c.picture.height();
        // The scroll range equals how far the picture overflows the viewport, and is 0 in a
        // direction where it fits.
        EXPECT_EQ(view.horizontalScrollBar()->maximum(), std::max(0, c.picture.width() - view.viewport()->width()));
        EXPECT_EQ(view.verticalScrollBar()->maximum(), std::max(0, c.picture.height() - view.viewport()->height()));
    }
}

// A view shown too small first has bars; grown to the picture plus its frame it shows the whole
// picture without them.
TEST(ImageEnView, GrownToThePictureAndItsFrameTheBarsGoAndTheWholePictureShows)
{
    thumbs::ImageEnView view;
    view.setActualSize(true);
    view.resize(100, 100);
    view.show();
    view.Assign(filledPicture(351, 263, Qt::red));
    ASSERT_TRUE(testenv::waitUntil([&] { return view.horizontalScrollBar()->isVisible(); }));
    // Adding twice the frame width on each axis makes the viewport exactly 351 x 263, so no bar is
    // needed and none may stay to take up room.
    view.resize(QSize(351, 263) + QSize(2 * view.frameWidth(), 2 * view.frameWidth()));
    ASSERT_TRUE(testenv::waitUntil([&] {
        return !view.horizontalScrollBar()->isVisible() && !view.verticalScrollBar()->isVisible();
    }));
    EXPECT_EQ(view.viewport()->size(), QSize(351, 263));
}

// Red on the left half, blue on the right.
QImage halves(int width, int height)
{
    // Columns from width / 2 onward are blue, so for an odd width the blue half is one column
    // wider.
    QImage picture = filledPicture(width, height, Qt::red);
    for (int y = 0; y < height; ++y)
        for (int x = width / 2; x < width; ++x)
            picture.setPixelColor(x, y, Qt::blue);
    return picture;
}

TEST(ImageEnView, APictureLargerThanTheViewShowsWholeScaledToFitWithoutScrollBars)
{
    thumbs::ImageEnView view;
    view.resize(104, 84);  // room for 100 x 80 inside the frame
    view.picture().setBackground(Qt::green);
    view.show();
    // The scale is 100 / 400 = 0.25, giving 100 x 50, and (80 - 50) / 2 = 15 rows of background
    // lie above and below. Red and blue therefore fill rows 15 to 64, and rows 13 and 66 are
    // green.
    view.Assign(halves(400, 200));  // shown 100 x 50, from (0, 15)
    QCoreApplication::processEvents();
    EXPECT_FALSE(view.horizontalScrollBar()->isVisible());
    EXPECT_FALSE(view.verticalScrollBar()->isVisible());
    const QImage shown = view.viewport()->grab().toImage();
    ASSERT_EQ(shown.size(), QSize(100, 80));
    expectColours(shown, {{{0, 16}, Qt::red}, {{99, 63}, Qt::blue}, {{50, 13}, Qt::green}, {{50, 66}, Qt::green}});
}

TEST(ImageEnView, TheActualSizeItemShowsThePictureAtItsOwnSizeAndClearingDropsTheBars)
{
    thumbs::ImageEnView view;
    // The view gets one action, and triggering it toggles actualSize; this test turns it on here
    // and off again at the end.
    view.addActualSizeItem();
    view.resize(104, 84);
    view.show();
    view.Assign(halves(400, 200));
    ASSERT_EQ(view.actions().size(), 1);
    view.actions().front()->trigger();
    EXPECT_TRUE(view.actualSize());
    ASSERT_TRUE(testenv::waitUntil([&] { return view.horizontalScrollBar()->isVisible() && view.verticalScrollBar()->isVisible(); }));
    // At actual size the viewport is narrower than the 200 red columns, so even its top-right
    // pixel shows red.
    EXPECT_EQ(view.viewport()->grab().toImage().pixelColor(view.viewport()->width() - 1, 0), QColor(Qt::red));
    // With the picture cleared, nothing overflows, so both bars go and the viewport shows only the
    // background colour.
    view.clear();
    EXPECT_TRUE(testenv::waitUntil([&] { return !view.horizontalScrollBar()->isVisible() && !view.verticalScrollBar()->isVisible(); }));
    const QImage shown = view.viewport()->grab().toImage();
    EXPECT_EQ(shown.pixelColor(0, 0), view.picture().background());
    EXPECT_EQ(shown.pixelColor(shown.width() - 1, shown.height() - 1), view.picture().background());
    view.actions().front()->trigger();
    EXPECT_FALSE(view.actualSize());
}

}  // namespace
