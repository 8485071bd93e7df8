// Reading the command line of a batch start: which argument is what, and what each option sets.
#include "core/IniFile.h"
#include "batch/BatchJobs.h"
#include "batch/CommandLineOptions.h"
#include "batch/SheetTimes.h"
#include "batch/uLibBatchMode.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Each test gets a fresh temporary folder holding an empty clip.avi, so video() names an existing
// file and dir.path() an existing folder.
class CommandLineOptions : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        QFile file(video());
        // Opening for writing creates the empty file. The QFile closes when it leaves scope at the
        // end of SetUp.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    QString video() const { return dir.filePath(QStringLiteral("clip.avi")); }

    QTemporaryDir dir;
};

TEST_F(CommandLineOptions, TheLastArgumentIsTheFolderOnlyWhenItIsOne)
{
    // The trailing argument is an existing folder, so it becomes OutputFolder rather than a video.
    batch::CommandLineRequest request = ParseCommandLine({"-thumbs", "12", video(), dir.path()});
    EXPECT_EQ(request.VideoFiles, QStringList{video()});
    EXPECT_EQ(request.OutputFolder, dir.path());
    EXPECT_TRUE(request.Problem.isEmpty());

    request = ParseCommandLine({"-thumbs", "12", video()});
    EXPECT_EQ(request.VideoFiles, QStringList{video()});
    EXPECT_TRUE(request.OutputFolder.isEmpty());

    // With the options placed after the video, no video is taken, and the problem quotes the last
    // argument, "5".
    request = ParseCommandLine({video(), "-thumbs", "5"});
    EXPECT_TRUE(request.VideoFiles.isEmpty());
    EXPECT_TRUE(request.Problem.contains("\"5\"")) << request.Problem.toStdString();

    // A folder alone, two folders, or no arguments at all each leave no video, so each gives a
    // problem.
    EXPECT_FALSE(ParseCommandLine({dir.path()}).Problem.isEmpty());
    EXPECT_FALSE(ParseCommandLine({dir.path(), dir.path()}).Problem.isEmpty());
    EXPECT_FALSE(ParseCommandLine({}).Problem.isEmpty());
}

// Every argument after the options and before the folder is a video; those that name no file are
// left out with a warning, and only when none is left does no run take place.
TEST_F(CommandLineOptions, SeveralVideosBeforeTheFolderAreAllTaken)
{
    const QString second = dir.filePath(QStringLiteral("second.avi"));
    // A second real file, so that two existing videos can precede the folder.
    QFile file(second);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const QString missing = dir.filePath(QStringLiteral("missing.avi"));

    batch::CommandLineRequest request = ParseCommandLine({"-thumbs", "3", video(), second, dir.path()});
    EXPECT_EQ(request.VideoFiles, (QStringList{video(), second}));
    EXPECT_EQ(request.ThumbCount, 3);
    EXPECT_TRUE(request.Warnings.isEmpty()) << request.Warnings.join('\n').toStdString();

    // The last argument is a file, not a folder, so it counts as a video. The missing path is
    // dropped with one warning that quotes it.
    request = ParseCommandLine({video(), missing, second});
    EXPECT_EQ(request.VideoFiles, (QStringList{video(), second}));
    EXPECT_TRUE(request.Problem.isEmpty());
    ASSERT_EQ(request.Warnings.size(), 1);
    EXPECT_TRUE(request.Warnings[0].contains('"' + missing + '"')) << request.Warnings[0].toStdString();

    // When every video is missing, nothing is left to run, and that is a problem rather than a
    // warning.
    request = ParseCommandLine({missing, missing});
    EXPECT_TRUE(request.VideoFiles.isEmpty());
    EXPECT_FALSE(request.Problem.isEmpty());
}

struct WarningCase {
    QStringList options;
    QStringList warnings;  // each after "skorrel: warning: "
};

TEST_F(CommandLineOptions, EachUnusableOrIgnoredArgumentWarnsOnce)
{
    // Some inputs give two warnings in order: first the unreadable value, then what the zero it
    // reads as comes to. A "-thumbs" with no value gives "has no value" followed by the zero-count
    // warning.
    const QList<WarningCase> cases = {
        {{"-thumbs", "5", "-skipfront", "$10"}, {}},
        {{"-thumbs", "0"}, {"-thumbs gives no number of thumbnails (0); the interval decides"}},
        {{"-thumbs", "abc"},
         {"-thumbs: \"abc\" is not a whole number", "-thumbs gives no number of thumbnails (0); the interval decides"}},
        {{"-thumbs", "2.5", "-ms", "700"},
         {"-thumbs: \"2.5\" is not a whole number", "-thumbs gives no number of thumbnails (0); the interval decides"}},
        {{"-thumbs"}, {"-thumbs has no value", "-thumbs gives no number of thumbnails (0); the interval decides"}},
        {{"-thumbs", "-3"}, {"-thumbs -3 is below 1; one thumbnail is made"}},
        {{"-thumbs", "4", "-ms", "700"}, {"-ms ignored: -thumbs gives the number of thumbnails"}},
        {{"-ms", "0"}, {"-ms gives no interval (0); the saved interval applies"}},
        {{"-ms", "-5"}, {"-ms -5 is below 1; one thumbnail is made"}},
        {{"-skipback", "x"}, {"-skipback: \"x\" is not a whole number"}},
        {{"-frobnicate", "7"}, {"unknown option -frobnicate 7 ignored"}},
        {{"--thumbs", "3"}, {"unknown option --thumbs 3 ignored"}},
        {{"-verbose", "-thumbs", "2"}, {"unknown option -verbose ignored"}},
        {{"stray", "-thumbs", "2"}, {"argument \"stray\" ignored: options come before the videos"}},
        {{"-j", "0"}, {"-j 0 is below 1; BatchJobs or one video per core applies"}},
        {{"-j", "two"}, {"-j: \"two\" is not a whole number", "-j 0 is below 1; BatchJobs or one video per core applies"}},
    };
    for (const WarningCase& c : cases) {
        SCOPED_TRACE(c.options.join(' ').toStdString());
        // The video is appended to every case, so the video list staying exactly that file shows
        // that no option or value swallowed it.
        const batch::CommandLineRequest request = ParseCommandLine(c.options + QStringList{video()});
        QStringList expected;
        for (const QString& warning : c.warnings)
            expected << QStringLiteral("skorrel: warning: ") + warning;
        // The warnings are compared as one joined string, so order and count both matter, and a
        // failure prints the whole list.
        EXPECT_EQ(request.Warnings.join('\n').toStdString(), expected.join('\n').toStdString());
        EXPECT_EQ(request.VideoFiles, QStringList{video()});
    }
}

// An empty optional means the switch never appeared. Zero means the switch appeared with an
// unusable value.
struct OptionCase {
    QStringList options;
    std::optional<int> thumbs, ms, skipFront, skipBack;
};

TEST_F(CommandLineOptions, OptionsArePresentByTheirSwitchAndReadZeroWhenUnusable)
{
    const std::optional<int> absent;
    // Switches accept "-" or "/" and any letter case, and a repeated switch keeps its later value
    // (12 then 20 gives 20). "--thumbs" and a bare "thumbs" leave every option absent.
    const QList<OptionCase> cases = {
        {{}, absent, absent, absent, absent},
        {{"/THUMBS", "3"}, 3, absent, absent, absent},
        {{"-thumbs", "12", "-THUMBS", "20"}, 20, absent, absent, absent},
        {{"-thumbs", "x", "-ms", "2000"}, 0, 2000, absent, absent},
        {{"-thumbs", "x", "-thumbs", "7"}, 0, absent, absent, absent},  // the scan stops at x
        {{"-ms", "$10", "-SkipFront", "-250", "/skipback", "0x20"}, absent, 16, -250, 32},
        {{"--thumbs", "4", "thumbs", "4"}, absent, absent, absent, absent},
    };
    for (const OptionCase& c : cases) {
        SCOPED_TRACE(c.options.join(' ').toStdString());
        const batch::CommandLineRequest request = ParseCommandLine(c.options + QStringList{video()});
        EXPECT_EQ(request.ThumbCount, c.thumbs);
        EXPECT_EQ(request.Milliseconds, c.ms);
        EXPECT_EQ(request.SkipFront, c.skipFront);
        EXPECT_EQ(request.SkipBack, c.skipBack);
    }
}

// -smart stands alone, in any place among the options and in any letter case; it takes no value.
TEST_F(CommandLineOptions, SmartTakesNoValue)
{
    // The same check runs with -smart alone, after a valued option, and before one, in three
    // letter cases. It must not eat the video or the folder.
    for (const QStringList& options : {QStringList{"-smart"}, QStringList{"-thumbs", "3", "/SMART"}, QStringList{"-Smart", "-ms", "500"}}) {
        const batch::CommandLineRequest request = ParseCommandLine(options + QStringList{video(), dir.path()});
        EXPECT_TRUE(request.SmartFrames) << options.join(' ').toStdString();
        EXPECT_EQ(request.VideoFiles, QStringList{video()}) << options.join(' ').toStdString();
        EXPECT_TRUE(request.Warnings.isEmpty()) << request.Warnings.join('\n').toStdString();
    }
    // Without the switch, SmartFrames stays false.
    EXPECT_FALSE(ParseCommandLine({"-thumbs", "3", video()}).SmartFrames);
}

TEST_F(CommandLineOptions, AUsableThumbCountWinsOverMilliseconds)
{
    TBatchItem item;
    // Both -ms and a usable count are given. The count is applied and Milliseconds is set to 0.
    ApplyCommandLine(ParseCommandLine({"-ms", "1000", "-thumbs", "5", video()}), item);
    EXPECT_EQ(item.ThumbCount, 5);
    EXPECT_EQ(item.Milliseconds, 0);

    TBatchItem counted;
    // The unusable count reads as 0, so the 2000 ms interval applies instead. The negative skip is
    // passed through unchanged, and the trailing folder becomes the item's Destination.
    ApplyCommandLine(ParseCommandLine({"-thumbs", "x", "-ms", "2000", "-skipfront", "-3", video(), dir.path()}), counted);
    EXPECT_EQ(counted.ThumbCount, 0);
    EXPECT_EQ(counted.Milliseconds, 2000);
    EXPECT_EQ(counted.SkipFront, -3);
    EXPECT_EQ(counted.Destination, dir.path());
}

// -j in any case and either switch sets how many videos go at once; without it BatchJobs does, and
// without either (or with a value below 1) one video per core.
TEST_F(CommandLineOptions, VideosAtOnceComeFromJOrBatchJobsOrTheCores)
{
    EXPECT_EQ(ParseCommandLine({"-j", "3", video()}).Jobs, 3);
    EXPECT_EQ(ParseCommandLine({"/J", "1", "-thumbs", "4", video()}).Jobs, 1);
    // With no -j, Jobs stays unset, and batchJobs decides from the ini file.
    EXPECT_FALSE(ParseCommandLine({"-thumbs", "4", video()}).Jobs.has_value());
    const QString ini = dir.filePath(QStringLiteral("Skorrel.ini"));
    // An empty file, zero and a non-number each fall back to the core count. Only a positive
    // BatchJobs value is used as given.
    const QList<std::pair<QByteArray, int>> cases = {
        {"", batch::coreCount()},
        {"[Setup]\nBatchJobs=3\n", 3},
        {"[Setup]\nBatchJobs=0\n", batch::coreCount()},
        {"[Setup]\nBatchJobs=many\n", batch::coreCount()},
    };
    for (const auto& [text, jobs] : cases) {
        QFile file(ini);
        // Truncate clears the previous case's text, so each case reads only its own settings.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
        file.close();
        EXPECT_EQ(batch::batchJobs(core::IniFile(ini)), jobs) << text.toStdString();
    }
}

TEST_F(CommandLineOptions, TheSavedIntervalFillsOnlyAnEmptyOne)
{
    struct Case {
        QByteArray ini;
        int32_t ms, thumbs;
    };
    // Each ini text is listed with the interval an empty item ends up with. For example, an empty
    // file gives 500 ms and no count, and a count mode with no value or a zero value gives 10
    // thumbnails.
    const QList<Case> cases = {
        {"", 500, 0},
        {"[Setup]\nAutoThumbBy=ThumbCount\n", 0, 10},
        {"[Setup]\nAutoThumbBy=ThumbCount\nAutoThumbByValue=0\n", 0, 10},
        {"[Setup]\nAutoThumbBy=Milliseconds\nAutoThumbByValue=0\n", 0, 10},
        {"[Setup]\nAutoThumbBy=MILLISECONDS\nAutoThumbByValue=7\n", 0, 7},
        {"[Setup]\nAutoThumbByValue=-5\n", -5, 0},
    };
    const QString ini = dir.filePath(QStringLiteral("Skorrel.ini"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ini.toStdString());
        QFile file(ini);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.ini);
        file.close();
        TBatchItem item;
        ApplyDefaultInterval(core::IniFile(ini), item);
        EXPECT_EQ(item.Milliseconds, c.ms);
        EXPECT_EQ(item.ThumbCount, c.thumbs);
    }
    // An item whose count is already non-zero, even a negative one, is left as given. This runs
    // against the ini text left by the last case.
    TBatchItem given;
    given.ThumbCount = -2;
    ApplyDefaultInterval(core::IniFile(ini), given);
    EXPECT_EQ(given.ThumbCount, -2);
    EXPECT_EQ(given.Milliseconds, 0);
}

TEST(CommandLineHelp, AnyHelpSwitchAsksForTheUsage)
{
    // Help is recognised anywhere among the arguments, as shown by "/?" in the middle of a list.
    EXPECT_TRUE(IsHelpRequest({"-h"}));
    EXPECT_TRUE(IsHelpRequest({"--help"}));
    EXPECT_TRUE(IsHelpRequest({"-thumbs", "3", "/?", "clip.avi"}));
    // Unlike the option switches, the help switch is case-sensitive here: "-H" is not a help
    // request.
    EXPECT_FALSE(IsHelpRequest({"-H"}));
    EXPECT_FALSE(IsHelpRequest({"-thumbs", "3", "clip.avi"}));
    EXPECT_TRUE(CommandLineUsage().startsWith("Usage: skorrel"));
}

// A contact sheet asked for: the grid, where its tiles go, and what the other options come to beside it.
struct GridCase {
    QStringList options;
    int columns;
    int rows;
    batch::SheetPlacement placement;
    // Expected text from the single warning. The test only checks that the warning contains it.
    const char* warning;  // a part of the one warning expected; none when empty
};

TEST_F(CommandLineOptions, TheGridAndThePlacement)
{
    using enum batch::SheetPlacement;
    // An unusable grid value still yields a sheet, with the 4 by 4 grid and even placement.
    // -scenes works either before or after -sheet.
    const std::vector<GridCase> cases = {
        {{"-sheet", "4x5"}, 4, 5, Evenly, ""},
        {{"/SHEET", "3X2", "-Scenes"}, 3, 2, SceneChanges, ""},
        {{"-scenes", "-sheet", "1x1"}, 1, 1, SceneChanges, ""},
        {{"-sheet", "4by5"}, 4, 4, Evenly, "\"4by5\" is not COLSxROWS"},
        {{"-sheet", "21x2"}, 4, 4, Evenly, "is not COLSxROWS with 1 to 20"},
        {{"-sheet", "0x3"}, 4, 4, Evenly, "is not COLSxROWS"},
        {{"-sheet", "3x3", "-thumbs", "5"}, 3, 3, Evenly, "-thumbs and -ms ignored"},
        {{"-smart", "-sheet", "2x2"}, 2, 2, Evenly, "-smart ignored"},
    };
    for (const GridCase& c : cases) {
        const batch::CommandLineRequest request = ParseCommandLine(c.options + QStringList{video()});
        const std::string name = c.options.join(' ').toStdString();
        // Every case asks for a sheet, so the sheet must be present even when its value was
        // refused.
        ASSERT_TRUE(request.sheet) << name;
        EXPECT_EQ(request.VideoFiles, QStringList{video()}) << name;
        EXPECT_EQ(request.sheet->columns, c.columns) << name;
        EXPECT_EQ(request.sheet->rows, c.rows) << name;
        EXPECT_EQ(request.sheet->placement, c.placement) << name;
        if (QByteArray(c.warning).isEmpty()) {
            EXPECT_TRUE(request.Warnings.isEmpty()) << name << ": " << request.Warnings.join('\n').toStdString();
        } else {
            ASSERT_EQ(request.Warnings.size(), 1) << name << ": " << request.Warnings.join('\n').toStdString();
            EXPECT_TRUE(request.Warnings[0].contains(QString::fromLatin1(c.warning))) << request.Warnings[0].toStdString();
        }
    }
}

TEST_F(CommandLineOptions, ScenesWithoutASheetIsAWarningAndThumbnailsAreMade)
{
    // -scenes without -sheet produces no sheet. The -thumbs count still applies, with one warning.
    const batch::CommandLineRequest request = ParseCommandLine({"-scenes", "-thumbs", "3", video()});
    EXPECT_FALSE(request.sheet);
    EXPECT_EQ(request.ThumbCount, 3);
    ASSERT_EQ(request.Warnings.size(), 1);
    EXPECT_TRUE(request.Warnings[0].contains("-scenes ignored")) << request.Warnings[0].toStdString();
    // asksForSheets is false here even though -scenes is present; only -sheet makes it true.
    EXPECT_FALSE(asksForSheets({"-scenes", "-thumbs", "3", video()}));
    EXPECT_TRUE(asksForSheets({"-sheet", "2x2", video()}));
}

}  // namespace
