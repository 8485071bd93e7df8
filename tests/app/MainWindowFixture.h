#pragma once

#include "app/ufrmMain.h"
#include "batch/BatchRunState.h"
#include "core/uLibPivex.h"
#include "core/IniFile.h"
#include "media/GraphDescription.h"
#include "media/VideoWindow.h"
#include "platform/ScriptedDialogs.h"
#include "support/TempSettingsFile.h"
#include "support/TestEnv.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

// A control of the main window, found by its name as a user's tools would find it.
template <class Control>
Control* Find(const QObject& window, const char* name)
{
    auto* control = window.findChild<Control*>(QString::fromLatin1(name));
    EXPECT_NE(control, nullptr) << "no control named " << name;
    return control;
}

// Whether the mixing renderer can be created, answered for the lifetime of the object.
struct MixingRendererAnswer {
    explicit MixingRendererAnswer(bool available) { media::VideoWindow::setMixingRendererAvailableForTesting(available); }
    ~MixingRendererAnswer() { media::VideoWindow::setMixingRendererAvailableForTesting(std::nullopt); }
    MixingRendererAnswer(const MixingRendererAnswer&) = delete;
    MixingRendererAnswer& operator=(const MixingRendererAnswer&) = delete;
};

// A main window on a settings file of the test's own (SKORREL_INI), with scripted dialogs.
class MainWindowTest : public ::testing::Test, protected TempSettingsFile {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        media::registerGraphComponents();  // as the program's entry does
        previousIni = qgetenv("SKORREL_INI");
        qputenv("SKORREL_INI", settingsPath().toLocal8Bit());
    }

    void TearDown() override
    {
        window.reset();
        qputenv("SKORREL_INI", previousIni);
        // A run ends with the route empty until its dialog closes; the next test starts as the program does.
        RestoreMessageRoute();
        batch::runState().CommandLineMode = false;
    }

    // The lines of one section of the settings file, header excluded, as written.
    QStringList sectionLines(const QString& section) const
    {
        QStringList result;
        bool inside = false;
        for (const QString& line : QString::fromUtf8(settingsText()).split(u'\n', Qt::SkipEmptyParts)) {
            if (line.startsWith(u'['))
                inside = line == u'[' + section + u']';
            else if (inside)
                result << line;
        }
        return result;
    }

    QStringList sectionKeys(const QString& section) const
    {
        QStringList keys;
        for (const QString& line : sectionLines(section))
            keys << line.section(u'=', 0, 0);
        return keys;
    }

    QString setupValue(const QString& key) const
    {
        return core::IniFile(settingsPath()).readString(QStringLiteral("Setup"), key, QStringLiteral("<absent>"));
    }

    TfrmMain& open()
    {
        window = std::make_unique<TfrmMain>();
        return *window;
    }

    // A window in the state a successful open leaves, with a video of the given size.
    TfrmMain& openWithVideo(int32_t videoWidth = 640, int32_t videoHeight = 360)
    {
        TfrmMain& w = open();
        w.SetVideoSize(videoWidth, videoHeight);
        w.SetVideoOpen(true);
        return w;
    }

    // Opens the fixture `clip` as a user does: "Open", and the file chosen in the open dialog.
    // True when the video is open.
    bool openThroughDialog(const QString& clip)
    {
        dialogs.queueOpenFile(testenv::fixture(clip));
        Find<QPushButton>(*window, "btnOpen")->click();
        return window->State().VideoOpen;
    }

    // Runs the message loop, doing `first` in it, until something ends it; exit code 1 when nothing
    // has after a generous time.
    static int runMessageLoop(const std::function<void()>& first)
    {
        QTimer::singleShot(0, first);
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(1); });
        guard.start(30000);
        return QCoreApplication::exec();
    }

    // Destroys the window, which writes the settings.
    void destroy() { window.reset(); }

    QByteArray previousIni;
    platform::ScopedScriptedDialogs dialogs;
    std::unique_ptr<TfrmMain> window;
};
