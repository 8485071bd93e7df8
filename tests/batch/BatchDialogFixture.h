#pragma once

#include "FakeMainWindow.h"
#include "batch/BatchRunState.h"
#include "batch/uLibBatchMode.h"
#include "batch/ufrmAutoThumbs.h"
#include "batch/ufrmConsole.h"
#include "core/IniFile.h"
#include "platform/ScriptedDialogs.h"
#include "support/TempSettingsFile.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <functional>
#include <initializer_list>

// The batch setup dialog shown and active, prepared with a settings file of the test's own, with
// scripted dialogs and a stand-in main window. The console is declared after the dialog, so it goes
// first and a run the dialog started has ended before the dialog's items go.
class BatchDialog : public ::testing::Test, protected TempSettingsFile {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        dlg.SetConsole(&console);
    }

    // Prepares the dialog as an opening does and shows it, active, without a modal loop.
    void show()
    {
        core::IniFile ini(settingsPath());
        dlg.PrepareDialog(ini, &mainSessions);
        dlg.show();
        dlg.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
    }

    // A video at `name` under the test's folder (folders made as needed): a link to `fixture`.
    QString clip(const QString& name, const QString& fixture = QStringLiteral("divx.avi"))
    {
        const QString path = dir.filePath(name);
        QDir().mkpath(QFileInfo(path).path());
        EXPECT_TRUE(QFile::link(testenv::fixture(fixture), path)) << path.toStdString();
        return path;
    }

    // Loads `paths` through "Load Video" and the open dialog.
    void load(const QStringList& paths)
    {
        dialogs.queueOpenFiles(paths);
        dlg.btnLoadVideo->click();
    }

    // Clicks row `row` of the queue as a user does, with Ctrl to add it to the selection.
    void clickRow(int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTreeWidgetItem* item = dlg.BatchList->topLevelItem(row);
        ASSERT_NE(item, nullptr) << "no row " << row;
        const QPoint centre = dlg.BatchList->visualItemRect(item).center();
        QTest::mouseClick(dlg.BatchList->viewport(), Qt::LeftButton, modifiers, centre);
    }

    // Selects exactly `rows`, by a click on the first and Ctrl-clicks on the others.
    void selectRows(std::initializer_list<int> rows)
    {
        bool first = true;
        for (const int row : rows) {
            clickRow(row, first ? Qt::NoModifier : Qt::ControlModifier);
            first = false;
        }
    }

    // Types `text` into `box` and leaves it for `next`, as a user does with the mouse.
    void type(QLineEdit* box, const QString& text, QWidget* next = nullptr)
    {
        box->setFocus();
        box->clear();
        QTest::keyClicks(box, text);
        (next ? next : dlg.BatchList)->setFocus();
    }

    QStringList rowTexts(int row) const
    {
        const QTreeWidgetItem* item = dlg.BatchList->topLevelItem(row);
        return {item->text(0), item->text(1), item->text(2), item->text(3)};
    }

    // Runs `whileShown` once the console of a run shows, then presses its button once the run has ended.
    void closeConsoleAfterRun(const std::function<void()>& whileShown = {})
    {
        auto* poll = new QTimer(&dlg);
        QObject::connect(poll, &QTimer::timeout, poll, [this, poll, whileShown] {
            if (!console.isVisible() || batch::runState().ActiveWorker)
                return;
            if (whileShown)
                whileShown();
            poll->deleteLater();
            console.btnStop->click();
        });
        poll->start(10);
    }

    platform::ScopedScriptedDialogs dialogs;
    FakeMainWindow main;
    batch::BorrowedSession mainSessions{main};
    TfrmAutoThumbs dlg;
    TfrmConsole console;
};
