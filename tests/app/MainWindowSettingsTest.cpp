// The main window applies the settings file at creation and writes it back at destruction.
#include "MainWindowFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QSlider>
#include <sys/inotify.h>
#include <unistd.h>

// The [Watermark] keys, written at every destruction in this order.
const QStringList kWatermarkKeys = {
    "WatermarkType", "WatermarkOffsetX", "WatermarkOffsetY", "WatermarkTransparency", "WatermarkShadowRadius",
    "WatermarkShadowOffsetX", "WatermarkShadowOffsetY", "WatermarkImageFileName", "WatermarkText",
    "WatermarkOffsetTypeX", "WatermarkOffsetTypeY", "WatermarkFontName", "WatermarkFontColor", "WatermarkFontSize",
    "WatermarkFontBold", "WatermarkFontItalic", "WatermarkFontUnderline", "WatermarkFontStrikeout"};

TEST_F(MainWindowTest, WithoutSettingsFileOpensAtDesignSizeWithDefaults)
{
    TfrmMain& w = open();
    // With no settings file, the window opens at its design size of 812 × 497.
    EXPECT_EQ(w.size(), QSize(812, 497));
    // The volume starts at the top of its range.
    EXPECT_EQ(Find<QSlider>(w, "tbVolume")->value(), Find<QSlider>(w, "tbVolume")->maximum());
    EXPECT_EQ(Find<QSlider>(w, "tbSeekAmount")->value(), 2);
    EXPECT_EQ(Find<QSlider>(w, "tbJPEGQuality")->value(), 90);
    EXPECT_TRUE(Find<QCheckBox>(w, "ckbTrimthumb")->isChecked());
    EXPECT_TRUE(Find<QCheckBox>(w, "ckbCropThumb")->isChecked());
    EXPECT_EQ(Find<QLineEdit>(w, "txtThumbWidth")->text(), "250");
    EXPECT_EQ(Find<QLineEdit>(w, "txtThumbHeight")->text(), "200");
    EXPECT_EQ(Find<QComboBox>(w, "cmbResampleFilter")->currentText(), "Lanczos3");
    EXPECT_EQ(w.CurrentResampleFilter(), 5);  // the selection handler ran
    // With no stored mode, the default depends on whether the mixing renderer is present: mode 3
    // if it is, Standard (1) if not.
    EXPECT_EQ(w.State().VideoMode, media::VideoWindow::mixingRendererAvailable() ? media::VideoMode::MixingRenderer : media::VideoMode::Standard);
    EXPECT_TRUE(w.State().ShowRenderMessage);
    EXPECT_FALSE(w.State().VideoOpen);
    EXPECT_FALSE(w.SnapshotAvailable());
}

TEST_F(MainWindowTest, ResampleFiltersAreListedInOrder)
{
    TfrmMain& w = open();
    QStringList names;
    // Item texts are read in combo order. The index of each name is the filter number the window
    // uses: Lanczos3 at 5, BSpline at 4.
    for (int i = 0; i < Find<QComboBox>(w, "cmbResampleFilter")->count(); ++i)
        names << Find<QComboBox>(w, "cmbResampleFilter")->itemText(i);
    EXPECT_EQ(names, QStringList({"None", "Triangle", "Hermite", "Bell", "BSpline", "Lanczos3", "Mitchell",
                                  "Nearest", "Linear", "FastLinear", "Bilinear", "Bicubic"}));
}

// stored is the raw text of the key, mixingRenderer is what the renderer check reports, and
// expected is the mode as an int.
struct VideoModeCase {
    const char* stored;  // nullptr: key absent
    bool mixingRenderer;
    int expected;
};

class VideoModeTest : public MainWindowTest, public ::testing::WithParamInterface<VideoModeCase> {};

TEST_P(VideoModeTest, StoredModeIsReadByItsRules)
{
    const VideoModeCase c = GetParam();
    // A null stored value writes no settings file at all.
    if (c.stored)
        writeSettings(QByteArray("[Setup]\nVideoMode=") + c.stored + "\n");
    MixingRendererAnswer probe(c.mixingRenderer);
    EXPECT_EQ(static_cast<int>(open().State().VideoMode), c.expected);
}

// Absent or unreadable ("junk") modes take the default; 7 and −1 give 0; 2 is kept even without
// the renderer; 259 behaves like a stored 3.
INSTANTIATE_TEST_SUITE_P(Settings, VideoModeTest,
                         ::testing::Values(VideoModeCase{nullptr, true, 3}, VideoModeCase{nullptr, false, 1},
                                           VideoModeCase{"7", true, 0}, VideoModeCase{"259", true, 3},
                                           VideoModeCase{"259", false, 1}, VideoModeCase{"2", false, 2},
                                           VideoModeCase{"-1", true, 0}, VideoModeCase{"junk", true, 3}));

// One stored setting: its key in [Setup], its raw text, and the slider value expected after
// reading it.
struct ControlCase {
    const char* key;
    const char* stored;
    int expected;
};

class SliderSettingTest : public MainWindowTest, public ::testing::WithParamInterface<ControlCase> {};

TEST_P(SliderSettingTest, PositionIsClampedToTheRange)
{
    const ControlCase c = GetParam();
    writeSettings(QByteArray("[Setup]\n") + c.key + "=" + c.stored + "\n");
    TfrmMain& w = open();
    const QString key = QString::fromLatin1(c.key);
    // The JPEGQuality key drives the tbJPEGQuality slider; the other two keys share their slider's
    // name.
    QSlider* slider = key == "tbVolume" ? Find<QSlider>(w, "tbVolume") : key == "JPEGQuality" ? Find<QSlider>(w, "tbJPEGQuality") : Find<QSlider>(w, "tbSeekAmount");
    EXPECT_EQ(slider->value(), c.expected);
}

// The ranges are 0..100 for volume, 1..100 for quality and 1..35 for seek amount. Out-of-range
// values are clamped. "0x50" and "$7FFFFFFF" are read as hexadecimal (80 and a large value that
// clamps to 100). "abc" keeps the default of 2.
INSTANTIATE_TEST_SUITE_P(Settings, SliderSettingTest,
                         ::testing::Values(ControlCase{"tbVolume", "50", 50}, ControlCase{"tbVolume", "-5", 0},
                                           ControlCase{"tbVolume", "10000", 100},
                                           ControlCase{"JPEGQuality", "0x50", 80},
                                           ControlCase{"JPEGQuality", "0", 1}, ControlCase{"JPEGQuality", "$7FFFFFFF", 100},
                                           ControlCase{"tbSeekAmount", "99", 35}, ControlCase{"tbSeekAmount", "0", 1},
                                           ControlCase{"tbSeekAmount", "abc", 2}));

TEST_F(MainWindowTest, VolumeAtHalfIsTheSlidersMiddle)
{
    writeSettings("[Setup]\ntbVolume=50\n");
    TfrmMain& w = open();
    // A stored 50 must land exactly on the slider's midpoint, (0 + 100) / 2 = 50.
    EXPECT_EQ(Find<QSlider>(w, "tbVolume")->value(), (Find<QSlider>(w, "tbVolume")->minimum() + Find<QSlider>(w, "tbVolume")->maximum()) / 2);
}

TEST_F(MainWindowTest, CheckBoxesReadAsIntegers)
{
    // Any nonzero integer checks a box; "0x0" is read as zero, so that box is unchecked.
    writeSettings("[Setup]\nTrimthumb=5\nCropthumb=0x0\n");
    TfrmMain& w = open();
    EXPECT_TRUE(Find<QCheckBox>(w, "ckbTrimthumb")->isChecked());
    EXPECT_FALSE(Find<QCheckBox>(w, "ckbCropThumb")->isChecked());
}

TEST_F(MainWindowTest, ThumbWidthIsShownAsReadUntilUsed)
{
    writeSettings("[Setup]\nThumbWidth=abc\nThumbHeight=9999\n");
    TfrmMain& w = open();
    // The boxes show the stored text untouched until a getter reads them.
    EXPECT_EQ(Find<QLineEdit>(w, "txtThumbWidth")->text(), "abc");
    EXPECT_EQ(Find<QLineEdit>(w, "txtThumbHeight")->text(), "9999");

    // With a known size of 641 × 480, the unreadable width becomes 320 (641 / 2, rounded down).
    // The oversized height becomes 960 (2 × 480). Each box is rewritten to the value used.
    w.SetVideoSize(641, 480);
    EXPECT_EQ(w.GetThumbWidth(), 320);
    EXPECT_EQ(Find<QLineEdit>(w, "txtThumbWidth")->text(), "320");
    EXPECT_EQ(w.GetThumbHeight(), 960);
    EXPECT_EQ(Find<QLineEdit>(w, "txtThumbHeight")->text(), "960");
}

TEST_F(MainWindowTest, ThumbBoxWithUnknownVideoSize)
{
    TfrmMain& w = open();
    Find<QLineEdit>(w, "txtThumbWidth")->setText(QStringLiteral("20000"));
    // With no known video size, a large width is capped at 10000.
    EXPECT_EQ(w.GetThumbWidth(), 10000);
    // No number and no known size: never a box below its minimum.
    Find<QLineEdit>(w, "txtThumbHeight")->setText(QStringLiteral("abc"));
    EXPECT_EQ(w.GetThumbHeight(), 10);
    Find<QLineEdit>(w, "txtThumbHeight")->setText(QStringLiteral("5"));
    // 5 is below the minimum, so it is also raised to 10.
    EXPECT_EQ(w.GetThumbHeight(), 10);
}

TEST_F(MainWindowTest, JpegQualityBoxIsClamped)
{
    TfrmMain& w = open();
    // Reading the quality clamps it: "0" → 1, "101" → 100, an empty box → the default 90, and
    // "0x32" is hexadecimal, giving 50. The box is then rewritten with the value used.
    for (auto [text, expected] : {std::pair{"0", 1}, {"101", 100}, {"", 90}, {"0x32", 50}}) {
        Find<QLineEdit>(w, "txtJPEGQuality")->setText(QString::fromLatin1(text));
        EXPECT_EQ(w.GetJPEGQuality(), expected) << text;
        EXPECT_EQ(Find<QLineEdit>(w, "txtJPEGQuality")->text(), QString::number(expected));
    }
}

TEST_F(MainWindowTest, ResampleFilterNameIsMatchedWithoutCase)
{
    // Stored "bSPLINE" matches the "BSpline" entry regardless of case.
    writeSettings("[Setup]\nResampleFilter=bSPLINE\n");
    TfrmMain& w = open();
    EXPECT_EQ(Find<QComboBox>(w, "cmbResampleFilter")->currentText(), "BSpline");
    EXPECT_EQ(w.CurrentResampleFilter(), 4);
}

TEST_F(MainWindowTest, ResampleFilterNamingNoEntryLeavesNoSelection)
{
    writeSettings("[Setup]\nResampleFilter=Sinc\n");
    TfrmMain& w = open();
    // A name matching no entry leaves the combo with no selection and the filter at rfNone.
    EXPECT_EQ(Find<QComboBox>(w, "cmbResampleFilter")->currentIndex(), -1);
    EXPECT_EQ(w.CurrentResampleFilter(), rfNone);
}

TEST_F(MainWindowTest, InitialDirFeedsTheOpenDialog)
{
    // The folder reaches the open dialog verbatim; it is never checked for existence.
    writeSettings("[Setup]\nInitialDir=/videos/holiday\n");
    EXPECT_EQ(open().OpenDialogOptions().initialDir, "/videos/holiday");
}

TEST_F(MainWindowTest, WindowSizeComesFromTheSettingsWithinTheConstraints)
{
    writeSettings("[Setup]\nWindowWidth=900\nWindowHeight=480\n");
    // Values within the window's constraints are used as stored.
    EXPECT_EQ(open().size(), QSize(900, 480));
    destroy();

    writeSettings("[Setup]\nWindowWidth=100\nWindowHeight=5000\n");
    TfrmMain& w = open();
    // A width below the minimum and a height above the maximum are each clamped to the nearest
    // allowed size.
    EXPECT_EQ(w.size(), QSize(w.minimumWidth(), w.maximumHeight()));
}

TEST_F(MainWindowTest, WithoutOpenVideoOnlyWindowKeysAreWritten)
{
    // Without a video open, changed thumbnail and volume values are not written, so the stored 77
    // and 12 survive. Keys already in the file keep their place, and the window keys come after
    // them.
    writeSettings("[Setup]\nThumbWidth=77\ntbVolume=12\n");
    {
        TfrmMain& w = open();
        Find<QLineEdit>(w, "txtThumbWidth")->setText(QStringLiteral("300"));
        Find<QSlider>(w, "tbVolume")->setValue(99);
        w.resize(850, 470);
    }
    destroy();
    EXPECT_EQ(sectionLines(QStringLiteral("Setup")),
              QStringList({"ThumbWidth=77", "tbVolume=12", "WindowWidth=850", "WindowHeight=470",
                           QStringLiteral("VideoMode=%1").arg(media::VideoWindow::mixingRendererAvailable() ? 3 : 1)}));
    // The [Watermark] section is written even when no video was ever opened.
    EXPECT_EQ(sectionKeys(QStringLiteral("Watermark")), kWatermarkKeys);
}

TEST_F(MainWindowTest, WithOpenVideoTheSetupKeysAreWrittenInOrder)
{
    // The renderer is reported present, but the mode set below (2) is the one that must be
    // written.
    MixingRendererAnswer probe(true);
    const QString clips = QFileInfo(testenv::fixture("divx.avi")).absolutePath();
    {
        TfrmMain& w = open();
        ASSERT_TRUE(openThroughDialog("divx.avi"));  // the open dialog now remembers the clips' folder
        w.SetVideoSize(640, 360);
        Find<QSlider>(w, "tbVolume")->setValue(40);
        Find<QLineEdit>(w, "txtThumbWidth")->setText(QStringLiteral("abc"));
        Find<QLineEdit>(w, "txtThumbHeight")->setText(QStringLiteral("5000"));
        Find<QSlider>(w, "tbJPEGQuality")->setValue(75);
        Find<QCheckBox>(w, "ckbTrimthumb")->setChecked(false);
        Find<QSlider>(w, "tbSeekAmount")->setValue(7);
        w.SetShowRenderMessage(false);
        w.SetVideoMode(media::VideoMode::ColorSpaceConverter);
    }
    destroy();
    // The thumbnail values are resolved against 640 × 360 before writing: "abc" → 320, 5000 → 720
    // (2 × 360). The window was never resized, so the design size is written.
    EXPECT_EQ(sectionLines(QStringLiteral("Setup")),
              QStringList({"tbVolume=40", "ThumbWidth=320", "ThumbHeight=720", "JPEGQuality=75", "Trimthumb=0",
                           "Cropthumb=1", "tbSeekAmount=7", "InitialDir=" + clips, "ShowRenderMessage=0",
                           "WindowWidth=812", "WindowHeight=497", "VideoMode=2"}));
    EXPECT_EQ(sectionKeys(QStringLiteral("Watermark")), kWatermarkKeys);
}

TEST_F(MainWindowTest, WrittenSettingsAreReadBack)
{
    {
        TfrmMain& w = openWithVideo();
        Find<QSlider>(w, "tbVolume")->setValue(33);
        Find<QLineEdit>(w, "txtThumbWidth")->setText(QStringLiteral("123"));
        Find<QCheckBox>(w, "ckbCropThumb")->setChecked(false);
        // 820 × 480 lies within the constraints, so it is read back unchanged.
        w.resize(820, 480);
    }
    destroy();
    TfrmMain& again = open();
    EXPECT_EQ(Find<QSlider>(again, "tbVolume")->value(), 33);
    EXPECT_EQ(Find<QLineEdit>(again, "txtThumbWidth")->text(), "123");
    EXPECT_FALSE(Find<QCheckBox>(again, "ckbCropThumb")->isChecked());
    EXPECT_EQ(again.size(), QSize(820, 480));
}

TEST_F(MainWindowTest, UnwritableSettingsFileIsReportedAndTheWindowStillCloses)
{
    // A folder occupying the settings file's path makes every write to it fail.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Skorrel.ini")));
    TfrmMain& w = openWithVideo();
    w.show();
    // The failed write must not stop the window from closing.
    EXPECT_TRUE(w.close());
    EXPECT_FALSE(w.isVisible());
    destroy();
    // The first refused write is reported once; the writes after it are not attempted.
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Unable to write to %1").arg(settingsPath())});
    // The folder is left in place; nothing is deleted to make the write succeed.
    EXPECT_TRUE(QFileInfo(settingsPath()).isDir());
}

namespace {

// Names of the files created and renamed into the watched folder, from inotify's events.
class FolderWatch {
public:
    // The descriptor is non-blocking so events() stops when the queue is empty instead of waiting.
    // It is close-on-exec so it does not leak into child processes.
    explicit FolderWatch(const QString& folder) : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        // Only creations and names moved into the folder are reported; writes to an existing file
        // are not.
        inotify_add_watch(fd_, QFile::encodeName(folder).constData(), IN_CREATE | IN_MOVED_TO);
    }
    ~FolderWatch() { ::close(fd_); }

    // "create <name>" and "rename <name>" lines, in order.
    QStringList events() const
    {
        QStringList lines;
        // The buffer is aligned for inotify_event so each record can be read in place through the
        // cast below.
        alignas(inotify_event) char buffer[8192];
        // Reads until read() returns 0 or −1; with IN_NONBLOCK an empty queue gives −1 rather than
        // blocking.
        for (ssize_t size; (size = ::read(fd_, buffer, sizeof buffer)) > 0;) {
            for (char* at = buffer; at < buffer + size;) {
                const auto* event = reinterpret_cast<const inotify_event*>(at);
                // Only two event kinds are watched, so any event without IN_CREATE is an
                // IN_MOVED_TO and is shown as "rename".
                lines << QStringLiteral("%1 %2").arg(event->mask & IN_CREATE ? "create" : "rename", QFile::decodeName(event->name));
                // Each record is the fixed header followed by len bytes of padded name, so the
                // next record starts after both.
                at += sizeof(inotify_event) + event->len;
            }
        }
        return lines;
    }

private:
    int fd_;
};

}  // namespace

// However many keys, the destruction writes the file once: one temporary file renamed into place.
TEST_F(MainWindowTest, TheSettingsPassIsOneWrite)
{
    // The comment line and the existing key must survive the rewrite, at the top of the file.
    writeSettings("; kept\n[Setup]\nThumbWidth=77\n");
    openWithVideo();
    // The watch starts after the open, so only the writes made by the destruction are seen.
    FolderWatch watch(dir.path());
    destroy();
    const QStringList events = watch.events();
    // Exactly two events: the temporary file being created and then renamed over the settings
    // file.
    ASSERT_EQ(events.size(), 2) << events.join(", ").toStdString();
    EXPECT_TRUE(events[0].startsWith(QStringLiteral("create .Skorrel.ini."))) << events[0].toStdString();
    EXPECT_EQ(events[1], QStringLiteral("rename Skorrel.ini"));
    // The original text is kept verbatim, and the new keys follow the existing ThumbWidth line.
    EXPECT_TRUE(settingsText().startsWith("; kept\n[Setup]\nThumbWidth=77\ntbVolume=")) << settingsText().toStdString();
    EXPECT_EQ(sectionKeys(QStringLiteral("Watermark")), kWatermarkKeys);
}
