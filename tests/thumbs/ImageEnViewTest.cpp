// The view on a layered picture: what it paints, and when it scrolls.
#include "thumbs/ImageEnView.h"

#include "TestPictures.h"
#include "support/TestEnv.h"

#include <QScrollBar>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

TEST(ImageEnView, PaintsItsPictureMergedAndCentredOnTheBackground)
{
    TImageEnView view;
    view.resize(50, 40);
    view.Picture().SetBackground(Qt::green);
    view.Assign(filledPicture(10, 6, Qt::red));
    view.Picture().LayersAdd();
    view.Picture().Bitmap().fill(Qt::blue);
    view.Picture().SetLayerOpacity(1, 255);
    view.Picture().EnableAlphaChannel();
    view.Picture().AlphaChannel().fill(0);
    view.Picture().AlphaChannel().scanLine(0)[0] = 255;  // the top-left pixel only
    view.Update();
    const QImage shown = view.grab().toImage();
    ASSERT_EQ(shown.size(), QSize(50, 40));
    EXPECT_EQ(shown.pixelColor(20, 17), QColor(Qt::blue));  // picture's (0, 0) at ((50 - 10) / 2, (40 - 6) / 2)
    EXPECT_EQ(shown.pixelColor(21, 17), QColor(Qt::red));
    EXPECT_EQ(shown.pixelColor(29, 22), QColor(Qt::red));
    EXPECT_EQ(shown.pixelColor(30, 22), QColor(Qt::green));
    EXPECT_EQ(shown.pixelColor(19, 17), QColor(Qt::green));
    EXPECT_EQ(shown.pixelColor(10, 10), QColor(Qt::green));
}

TEST(ImageEnView, PictureLargerThanTheViewStartsInsideTheFrame)
{
    TImageEnView view;
    view.resize(20, 20);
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
    const Case cases[] = {{{50, 50}, false, false}, {{300, 50}, true, false}, {{50, 300}, false, true}, {{300, 300}, true, true}};
    for (const Case& c : cases) {
        TImageEnView view;
        view.resize(100, 100);
        view.show();
        view.Assign(filledPicture(c.picture.width(), c.picture.height(), Qt::red));
        // The bars show or hide once the event loop runs.
        ASSERT_TRUE(testenv::waitUntil([&] {
            return view.horizontalScrollBar()->isVisible() == c.horizontal && view.verticalScrollBar()->isVisible() == c.vertical;
        })) << c.picture.width() << " x " << c.picture.height();
        EXPECT_EQ(view.horizontalScrollBar()->maximum(), std::max(0, c.picture.width() - view.viewport()->width()));
        EXPECT_EQ(view.verticalScrollBar()->maximum(), std::max(0, c.picture.height() - view.viewport()->height()));
    }
}

// A view shown too small first has bars; grown to the picture plus its frame it shows the whole
// picture without them.
TEST(ImageEnView, GrownToThePictureAndItsFrameTheBarsGoAndTheWholePictureShows)
{
    TImageEnView view;
    view.resize(100, 100);
    view.show();
    view.Assign(filledPicture(351, 263, Qt::red));
    ASSERT_TRUE(testenv::waitUntil([&] { return view.horizontalScrollBar()->isVisible(); }));
    view.resize(QSize(351, 263) + QSize(2 * view.frameWidth(), 2 * view.frameWidth()));
    ASSERT_TRUE(testenv::waitUntil([&] {
        return !view.horizontalScrollBar()->isVisible() && !view.verticalScrollBar()->isVisible();
    }));
    EXPECT_EQ(view.viewport()->size(), QSize(351, 263));
}

}  // namespace
