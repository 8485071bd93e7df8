// The main window shows and grabs the picture as a player shows it, and sizes itself by that
// picture, while the media details keep what the file stores.
#include "MainWindowFixture.h"
#include "app/ufrmMainPlayback.h"
#include "core/IniFile.h"
#include "fixtures/Combing.h"
#include "media/uMediaDetails.h"
#include "support/TestEnv.h"

#include <QFrame>
#include <QLabel>
#include <gtest/gtest.h>

namespace {

using picturemeasure::combing;

class DisplayedPicture : public MainWindowTest {};

TEST_F(DisplayedPicture, APhoneClipStoredSidewaysOpensUprightAtItsDisplayedSize)
{
    open();
    ASSERT_TRUE(openThroughDialog("rotate_270.mp4"));
    // The labels give the upright size, 360 by 640: the clip turned a quarter turn from how it is
    // stored.
    EXPECT_EQ(Find<QLabel>(*window, "lblWidth")->text(), "360");
    EXPECT_EQ(Find<QLabel>(*window, "lblHeight")->text(), "640");
    EXPECT_EQ(window->State().VideoWidth, 360);
    EXPECT_EQ(window->State().VideoHeight, 640);
    // The video panel takes its shape from the displayed picture, so it is taller than it is wide.
    const QSize area = Find<QFrame>(*window, "VideoPanel")->size();
    EXPECT_LT(area.width(), area.height()) << "the video area is portrait";
    // The grab is the upright picture, so it has its 360 by 640 size and is sampled at one point
    // in its upper quarter and one in its lower quarter, both at x = 90.
    const QImage frame = window->Playback().FrameOnScreen();
    ASSERT_EQ(frame.size(), QSize(360, 640));
    EXPECT_GT(qRed(frame.pixel(90, 160)), 200) << "red at the top left";
    EXPECT_GT(qBlue(frame.pixel(90, 480)), 200) << "blue at the bottom left";
    EXPECT_LT(qRed(frame.pixel(90, 480)), 50);

    // GetMediaDetails reports the stored size, so its width and height are the labels' values
    // swapped.
    const EnumVid details = GetMediaDetails(testenv::fixture("rotate_270.mp4"));
    EXPECT_EQ(details.Width, 640) << "the details say what the file stores";
    EXPECT_EQ(details.Height, 360);
}

TEST_F(DisplayedPicture, AnAnamorphicClipShowsItsDisplayWidth)
{
    open();
    ASSERT_TRUE(openThroughDialog("sar_64_45.mkv"));
    // The shown width is the stored 720 scaled by 64/45: 720 × 64 / 45 = 1024. The height of 576
    // is unchanged.
    EXPECT_EQ(Find<QLabel>(*window, "lblWidth")->text(), "1024");
    EXPECT_EQ(Find<QLabel>(*window, "lblHeight")->text(), "576");
    EXPECT_EQ(GetMediaDetails(testenv::fixture("sar_64_45.mkv")).Width, 720);
}

// Deinterlace=0 in [Setup] shows the woven fields as they are stored.
TEST_F(DisplayedPicture, TheSetupKeyTurnsDeinterlacingOff)
{
    // Each call writes the key before open(), so the new window starts with it. window.reset()
    // then closes that window, so the second call opens a fresh one that reads the other value.
    auto combingOpened = [&](bool deinterlace) {
        core::IniFile(settingsPath()).writeBool(QStringLiteral("Setup"), QStringLiteral("Deinterlace"), deinterlace);
        open();
        EXPECT_TRUE(openThroughDialog("interlaced_tff.mkv"));
        const double measure = combing(window->Playback().FrameOnScreen());
        window.reset();
        return measure;
    };
    const double deinterlaced = combingOpened(true);
    const double woven = combingOpened(false);
    // The woven frame must comb more than ten times as much as the deinterlaced one, plus 10. The
    // added 10 keeps the check meaningful when the deinterlaced measure is close to zero.
    EXPECT_GT(woven, 10 * deinterlaced + 10) << "deinterlaced " << deinterlaced << ", woven " << woven;
}

}  // namespace
