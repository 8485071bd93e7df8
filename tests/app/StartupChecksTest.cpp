// The start-up checks, alone and as the first step of the main window's creation.
#include "MainWindowFixture.h"

#include "app/ProjectPages.h"
#include "app/StartupChecks.h"
#include "core/IniFile.h"
#include "core/uLibPivex.h"
#include "media/GraphDescription.h"
#include "platform/ComponentRegistry.h"

#include <QDateTime>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <iostream>

namespace {

using platform::Answer;

// The expected texts are built from the same parts as the checks' messages, so each test compares
// whole texts.
const QString kNeedsDirectX = "DirectX 8.0 or better needs to be installed for Skorrel! to work properly.";
const QString kGrabberMissing = "You do not have the required components on your system\r\n" + kNeedsDirectX +
    "\r\nPlease install the latest version of DirectX from " + pages::GraphicsRequirements +
    "\r\nSkorrel! will not work properly";
const QString kOldDirectX = kNeedsDirectX + "\r\nPlease install the latest version of DirectX from " +
    pages::GraphicsRequirements + "Skorrel! may not work properly";
const QString kOutdatedSwitcher = "An older version of Morgan Stream Switcher was detected.\r\n"
                                  "This will cause issues with Skorrel!\r\n"
                                  "Do you wish to uninstall this filter?\r\n\r\n"
                                  "Selecting cancel will quit Skorrel! and send you to update Morgan Stream Switcher";

// A switcher file modified at or before this time is questioned; one modified later is not.
const QDateTime kLastOutdated(QDate(2002, 11, 9), QTime(0, 0));

// Services that record what the checks ask of the system.
struct RecordedServices {
    // version is what the version probe returns; the default Dx8 draws no warning. URLs opened and
    // terminate requests are recorded for the tests to check.
    app::DxVersion version = app::Dx8;
    QList<QUrl> opened;
    int terminateRequests = 0;

    app::StartupServices services()
    {
        // The lambdas capture this, so changes to version after services() is called are still
        // seen, and the services must not outlive this object.
        return {[this] { return version; }, [this](const QUrl& url) { opened << url; }, [this] { ++terminateRequests; }};
    }
};

class StartupChecks : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        ASSERT_TRUE(files.isValid());
    }

    // The registry is cleared and the graph components registered again, so a switcher added or a
    // registry cleared by one test does not reach the next.
    void TearDown() override
    {
        MainWindowTest::TearDown();
        platform::ComponentRegistry::instance().clear();
        media::registerGraphComponents();
    }

    // A stream-switcher server registered at a file last modified at `modified`; a small file of
    // no use unless `library` names one to copy.
    QString registerSwitcher(const QDateTime& modified, const QString& library = QString())
    {
        // The old file is removed first, because QFile::copy does not overwrite an existing file.
        const QString path = files.filePath("switcher.so");
        QFile::remove(path);
        if (!library.isEmpty()) {
            EXPECT_TRUE(QFile::copy(library, path));
        }
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadWrite));
        if (library.isEmpty())
            file.write("component");
        file.flush();  // a write after the time is set would move it
        EXPECT_TRUE(file.setFileTime(modified, QFileDevice::FileModificationTime));
        file.close();
        // Registers the switcher's class under the path, which is where the checks look up the
        // file to date.
        platform::ComponentRegistry::instance().registerClass({CLSID_StreamSwitcher, "Stream Switcher", path});
        return path;
    }

    QTemporaryDir files;
    RecordedServices system;
};

TEST_F(StartupChecks, AMissingSampleGrabberIsReportedOpensThePageAndEndsTheProgram)
{
    // With an empty registry there is no sample grabber, so the checks report it, open the
    // requirements page, request termination once and return false.
    platform::ComponentRegistry::instance().clear();
    EXPECT_FALSE(RunStartupChecks(system.services()));
    EXPECT_EQ(dialogs.texts(), QStringList{kGrabberMissing});
    EXPECT_EQ(system.opened, QList<QUrl>{QUrl(pages::GraphicsRequirements)});
    EXPECT_EQ(system.terminateRequests, 1);
}

TEST_F(StartupChecks, WithoutTheSampleGrabberTheMainWindowSetsUpNothingMore)
{
    platform::ComponentRegistry::instance().clear();
    writeSettings("[Setup]\nThumbWidth=123\n");
    // Constructing the window runs the checks first; when they fail, the settings are neither
    // applied nor written back at destruction.
    window = std::make_unique<TfrmMain>(nullptr, system.services());
    EXPECT_EQ(system.terminateRequests, 1);
    EXPECT_NE(Find<QLineEdit>(*window, "txtThumbWidth")->text(), "123") << "the settings were not applied";
    window.reset();
    EXPECT_EQ(settingsText(), "[Setup]\nThumbWidth=123\n") << "nothing was written back";
}

TEST_F(StartupChecks, AnyGraphicsReleaseBelow8IsWarnedAboutAndTheProgramGoesOn)
{
    // Every version below Dx8 draws the old-version warning, and none of them stops the program.
    for (app::DxVersion version : {app::DxNone, app::Dx1, app::Dx3, app::Dx6_1, app::Dx7, app::Dx8}) {
        dialogs.clearShown();
        system.version = version;
        EXPECT_TRUE(RunStartupChecks(system.services()));
        EXPECT_EQ(dialogs.texts(), version == app::Dx8 ? QStringList() : QStringList{kOldDirectX}) << std::hex << version;
    }
    EXPECT_EQ(system.terminateRequests, 0);
    EXPECT_TRUE(system.opened.isEmpty());
}

TEST_F(StartupChecks, OnThisSystemTheWarningFollowsTheProbesAnswer)
{
    const app::DxVersion version = GetDXVersion();
    std::cout << "graphics version code on this system: 0x" << std::hex << version << std::dec << std::endl;
    // Uses the real version probe but replaces openUrl and terminate, so that a warning cannot
    // open a page or end the test run.
    app::StartupServices services = app::StartupServices::System();
    services.openUrl = [](const QUrl&) {};
    services.terminate = [] {};
    EXPECT_TRUE(RunStartupChecks(services));
    EXPECT_EQ(dialogs.texts().contains(kOldDirectX), version != app::Dx8);
}

TEST_F(StartupChecks, OnlyASwitcherDatedUpToThe9thOfNovember2002IsQuestioned)
{
    struct Case {
        const char* what;
        QDateTime modified;
        bool asked;
    };
    // The cut-off itself is questioned and a minute later is not, which fixes the comparison as at
    // or before.
    const Case cases[] = {
        {"exactly 9 November 2002 00:00", kLastOutdated, true},
        {"a year older", kLastOutdated.addYears(-1), true},
        {"one minute later", kLastOutdated.addSecs(60), false},
        {"today", QDateTime::currentDateTime(), false},
    };
    for (const Case& c : cases) {
        dialogs.clearShown();
        registerSwitcher(c.modified);
        EXPECT_TRUE(RunStartupChecks(system.services()));
        EXPECT_EQ(dialogs.texts(), c.asked ? QStringList{kOutdatedSwitcher} : QStringList()) << c.what;
        if (c.asked) {
            EXPECT_EQ(dialogs.shown().front().kind, platform::ScriptedDialogs::Kind::YesNoCancel);
        }
    }
}

TEST_F(StartupChecks, ASwitcherThatNamesNoFileOrIsNotRegisteredIsNotQuestioned)
{
    // A path to a file that does not exist, then a folder, then no registration at all (path
    // reported as "Unknown"): none of these is questioned.
    platform::ComponentRegistry::instance().registerClass({CLSID_StreamSwitcher, "Stream Switcher", files.filePath("gone.so")});
    EXPECT_TRUE(RunStartupChecks(system.services()));
    platform::ComponentRegistry::instance().registerClass({CLSID_StreamSwitcher, "Stream Switcher", files.path()});
    EXPECT_TRUE(RunStartupChecks(system.services()));
    platform::ComponentRegistry::instance().clear();
    media::registerGraphComponents();
    ASSERT_EQ(GetInprocServerPath(CLSID_StreamSwitcher), "Unknown");
    EXPECT_TRUE(RunStartupChecks(system.services()));
    EXPECT_TRUE(dialogs.texts().isEmpty());
}

TEST_F(StartupChecks, YesUnregistersTheSwitcherAndNoLeavesIt)
{
    // The copied library's unregister entry writes "unregistered" to the file named in
    // SKORREL_TEST_UNREGISTER_LOG, so the log shows whether Yes reached it and No did not.
    registerSwitcher(kLastOutdated, SKORREL_TEST_UNREGISTER_LIB);
    const QString log = files.filePath("unregister.log");
    qputenv("SKORREL_TEST_UNREGISTER_LOG", log.toLocal8Bit());

    dialogs.queueAnswer(Answer::No);
    EXPECT_TRUE(RunStartupChecks(system.services()));
    EXPECT_FALSE(QFile::exists(log));
    dialogs.queueAnswer(Answer::Yes);
    EXPECT_TRUE(RunStartupChecks(system.services()));
    QFile written(log);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), "unregistered\n");
    // Both questions appear and nothing more, so the result of unregistering is not shown to the
    // user.
    EXPECT_EQ(dialogs.texts(), QStringList({kOutdatedSwitcher, kOutdatedSwitcher})) << "the outcome is not reported";
    EXPECT_EQ(system.terminateRequests, 0);
    qunsetenv("SKORREL_TEST_UNREGISTER_LOG");
}

TEST_F(StartupChecks, CancelOpensTheUpdatePageAndEndsTheProgramAfterTheSettingsAreApplied)
{
    registerSwitcher(kLastOutdated);
    writeSettings("[Setup]\nThumbWidth=123\n");
    dialogs.queueAnswer(Answer::Cancel);
    // Unlike the missing grabber, this check ends the program only after the settings are applied,
    // so the saved thumb width shows.
    window = std::make_unique<TfrmMain>(nullptr, system.services());
    EXPECT_EQ(system.opened, QList<QUrl>{QUrl(pages::StreamSwitcherUpdate)});
    EXPECT_EQ(system.terminateRequests, 1);
    EXPECT_EQ(Find<QLineEdit>(*window, "txtThumbWidth")->text(), "123");
}

// Nobody can answer without a display: the question changes nothing and the program goes on.
TEST_F(StartupChecks, UnansweredTheQuestionIsNo)
{
    registerSwitcher(kLastOutdated);
    EXPECT_TRUE(RunStartupChecks(system.services()));
    EXPECT_EQ(system.terminateRequests, 0);
    EXPECT_TRUE(system.opened.isEmpty());
}

// The program's own request to end reaches the message loop only once it runs.
TEST_F(StartupChecks, TheSystemsTerminateRequestEndsTheMessageLoop)
{
    // The terminate request is made before the loop starts; the loop then runs, takes it and
    // returns 0.
    app::StartupServices::System().terminate();
    EXPECT_EQ(runMessageLoop([] {}), 0);
}

}  // namespace
