// The view on a layered picture: what it paints.
#include "thumbs/ImageEnView.h"

#include "TestPictures.h"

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

}  // namespace
