// The batch setup dialog's layout, its opening with the saved interval, the settings written when it
// closes, and the queue it keeps from one opening to the next.
#include "BatchDialogFixture.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>

namespace {

class BatchDialogOpening : public BatchDialog {
protected:
    // RunDialog, with `inside` run in its modal loop before the dialog is cancelled.
    void runDialog(const std::function<void()>& inside)
    {
        // Queued before RunDialog, so it fires inside the modal loop. It activates the dialog
        // first because the typing steps in `inside` need focus. The Cancel click ends the loop so
        // RunDialog returns.
        QTimer::singleShot(0, &dlg, [this, inside] {
            dlg.activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&dlg));
            inside();
            dlg.btnCancel->click();
        });
        // A fresh IniFile for each opening, so it reads what the previous closing wrote.
        core::IniFile ini(settingsPath());
        dlg.RunDialog(ini, &mainSessions);
    }

    QString setupValue(const QString& key) const
    {
        // The "<absent>" default tells a missing key from an empty value.
        return core::IniFile(settingsPath()).readString(QStringLiteral("Setup"), key, QStringLiteral("<absent>"));
    }

    QList<QWidget*> fields() const
    {
        // The fields the first opening must show disabled; the line edits among them must also be
        // empty.
        return {dlg.btnFindFolder, dlg.txtOutputFolder, dlg.txtOutputFileName, dlg.txtMilliseconds, dlg.txtThumbCount,
                dlg.rbMilliseconds, dlg.rbThumbCount, dlg.txtSkipFront, dlg.txtSkipBack};
    }
};

TEST_F(BatchDialogOpening, LayoutAtItsDesignPlaces)
{
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Batch Mode"));
    // The layout is checked without show(). Each rect is relative to the control's own parent
    // widget, not to the dialog.
    EXPECT_EQ(dlg.size(), QSize(418, 479));
    const std::pair<QWidget*, QRect> places[] = {
        {dlg.GroupBox3, {8, 7, 404, 47}},     {dlg.txtInputFileName, {14, 22, 294, 21}},
        {dlg.GroupBox2, {8, 58, 404, 81}},    {dlg.txtOutputFolder, {76, 17, 233, 21}},
        {dlg.txtOutputFileName, {76, 45, 89, 21}}, {dlg.GroupBox1, {8, 146, 186, 73}},
        {dlg.GroupBox4, {200, 146, 212, 44}}, {dlg.btnStart, {244, 194, 75, 25}},
        {dlg.btnCancel, {330, 194, 75, 25}},  {dlg.Panel1, {8, 250, 404, 222}},
        {dlg.BatchList, {8, 8, 313, 207}},    {dlg.btnQueueDelete, {329, 72, 75, 25}},
    };
    for (const auto& [control, place] : places)
        EXPECT_EQ(control->geometry(), place) << control->objectName().toStdString();
    EXPECT_EQ(dlg.chkSmartFrames->pos(), QPoint(14, 225));
    EXPECT_EQ(dlg.chkSmartFrames->text(), QStringLiteral("Avoid blank and blurred frames"));
    // A width at least the size hint means the checkbox text is not cut.
    EXPECT_GE(dlg.chkSmartFrames->width(), dlg.chkSmartFrames->sizeHint().width()) << "its text whole";
    EXPECT_LE(dlg.chkSmartFrames->geometry().bottom(), dlg.Panel1->geometry().top()) << "above the queue";
    EXPECT_EQ(dlg.btnLoadVideo->pos(), QPoint(317, 13));
    EXPECT_EQ(dlg.btnFindFolder->pos(), QPoint(317, 16));
    EXPECT_EQ(dlg.GroupBox3->title(), QStringLiteral("Current Video File"));
    EXPECT_EQ(dlg.GroupBox2->title(), QStringLiteral("File Output"));
    EXPECT_EQ(dlg.GroupBox1->title(), QStringLiteral("Video Interval"));
    EXPECT_EQ(dlg.GroupBox4->title(), QStringLiteral("Skip Milliseconds"));
    EXPECT_TRUE(dlg.btnStart->isDefault());
    EXPECT_TRUE(dlg.txtInputFileName->isReadOnly());
    EXPECT_FALSE(dlg.txtInputFileName->hasFrame());
    EXPECT_EQ(dlg.BatchList->selectionMode(), QAbstractItemView::ExtendedSelection);
    const QTreeWidgetItem* header = dlg.BatchList->headerItem();
    // Their widths share the list's (BatchDialogQueue tests them).
    const char* headings[] = {"Name", "Destination", "Interval", "Output"};
    for (int column = 0; column < 4; ++column)
        EXPECT_EQ(header->text(column), QString::fromLatin1(headings[column]));
    EXPECT_TRUE(dlg.acceptDrops());
}

TEST_F(BatchDialogOpening, FirstOpeningSeedsBothValuesAndShowsEmptyDisabledFields)
{
    // No settings were written, so the seeds are the defaults.
    show();
    EXPECT_EQ(dlg.MsValue, 500);
    EXPECT_EQ(dlg.CountValue, 10);
    EXPECT_TRUE(dlg.rbMilliseconds->isChecked());
    EXPECT_FALSE(dlg.rbThumbCount->isChecked());
    EXPECT_EQ(dlg.txtInputFileName->text(), QStringLiteral("[No Files Selected]"));
    for (QWidget* field : fields()) {
        EXPECT_FALSE(field->isEnabled()) << field->objectName().toStdString();
        if (auto* box = qobject_cast<QLineEdit*>(field)) {
            EXPECT_TRUE(box->text().isEmpty()) << field->objectName().toStdString();
        }
    }
    for (QWidget* control : {static_cast<QWidget*>(dlg.btnLoadVideo), static_cast<QWidget*>(dlg.btnStart), static_cast<QWidget*>(dlg.BatchList)})
        EXPECT_TRUE(control->isEnabled());
    EXPECT_EQ(dlg.CurrentItem, nullptr);
}

// One settings text and the values and radio it must give.
struct SeedCase {
    const char* settings;
    int32_t ms;
    int32_t count;
    bool byMilliseconds;
};

TEST_F(BatchDialogOpening, SavedIntervalSeedsTheValuesAndChecksItsRadio)
{
    // A recognised word seeds both values from AutoThumbByValue, for example 7 and 7. The
    // lowercase spelling with 0 keeps the defaults 500 and 10 but checks the count radio. A
    // missing AutoThumbBy with -3 keeps the defaults and the ms radio.
    const SeedCase cases[] = {
        {"[Setup]\nAutoThumbBy=Milliseconds\nAutoThumbByValue=250\n", 250, 250, true},
        {"[Setup]\nAutoThumbBy=ThumbCount\nAutoThumbByValue=7\n", 7, 7, false},
        {"[Setup]\nAutoThumbBy=milliseconds\nAutoThumbByValue=0\n", 500, 10, false},  // exact spelling only
        {"[Setup]\nAutoThumbByValue=-3\n", 500, 10, true},
    };
    for (const SeedCase& c : cases) {
        SCOPED_TRACE(c.settings);
        writeSettings(c.settings);
        show();
        EXPECT_EQ(dlg.MsValue, c.ms);
        EXPECT_EQ(dlg.CountValue, c.count);
        EXPECT_EQ(dlg.rbMilliseconds->isChecked(), c.byMilliseconds);
        EXPECT_EQ(dlg.rbThumbCount->isChecked(), !c.byMilliseconds);
        EXPECT_TRUE(dlg.txtMilliseconds->text().isEmpty());
        EXPECT_TRUE(dlg.txtThumbCount->text().isEmpty());
        // Hidden so that the next show() prepares the dialog afresh.
        dlg.hide();
    }
}

TEST_F(BatchDialogOpening, ClosingWritesTheIntervalOfTheCheckedRadio)
{
    const QString video = clip(QStringLiteral("v/clip.avi"));
    runDialog([&] {
        load({video});
        // type() leaves the edit for BatchList, and that is what applies the value before Cancel.
        type(dlg.txtMilliseconds, QStringLiteral("1500"));
    });
    EXPECT_EQ(setupValue(QStringLiteral("AutoThumbBy")), QStringLiteral("Milliseconds"));
    EXPECT_EQ(setupValue(QStringLiteral("AutoThumbByValue")), QStringLiteral("1500"));

    runDialog([&] {
        load({video});
        type(dlg.txtThumbCount, QStringLiteral("12"));
    });
    EXPECT_EQ(setupValue(QStringLiteral("AutoThumbBy")), QStringLiteral("ThumbCount"));
    EXPECT_EQ(setupValue(QStringLiteral("AutoThumbByValue")), QStringLiteral("12"));

    // The frame choice is remembered for the next opening, and read from it.
    runDialog([&] {
        load({video});
        // A click toggles the checkbox, so this depends on it starting unchecked.
        dlg.chkSmartFrames->click();
    });
    EXPECT_EQ(setupValue(QStringLiteral("SmartFrames")), QStringLiteral("1"));

    // The seeded radio with an empty edit: nothing is written.
    writeSettings("[Setup]\nAutoThumbBy=ThumbCount\nAutoThumbByValue=4\n");
    runDialog([] {});
    // Comparing the whole text also shows that no other key, such as SmartFrames, was added.
    EXPECT_EQ(settingsText(), QByteArray("[Setup]\nAutoThumbBy=ThumbCount\nAutoThumbByValue=4\n"));
}

// One queued video is that video's own batch; two or more stay for the next opening, with their
// settings, and the saved values are not read again.
TEST_F(BatchDialogOpening, ClosingEmptiesAQueueOfOneAndKeepsAQueueOfTwo)
{
    runDialog([&] { load({clip(QStringLiteral("one.avi"))}); });
    EXPECT_EQ(dlg.QueueCount(), 0);
    EXPECT_EQ(dlg.CurrentItem, nullptr);

    runDialog([&] {
        load({clip(QStringLiteral("a.avi")), clip(QStringLiteral("b.avi"))});
        // Both rows take the skip, as the check after the third opening confirms.
        type(dlg.txtSkipFront, QStringLiteral("300"));
    });
    ASSERT_EQ(dlg.QueueCount(), 2);

    // Rewritten between openings; a kept queue means the third opening does not read them.
    writeSettings("[Setup]\nAutoThumbBy=ThumbCount\nAutoThumbByValue=3\n");
    runDialog([&] {
        EXPECT_EQ(dlg.QueueCount(), 2);
        // Both as the second opening seeded them from the 500 ms the first one saved, not 3.
        EXPECT_EQ(dlg.MsValue, 500);
        // Both values are seeded from the one saved number, as the seed cases show with 250 and
        // 250.
        EXPECT_EQ(dlg.CountValue, 500);
        EXPECT_TRUE(dlg.rbMilliseconds->isChecked());
        EXPECT_EQ(dlg.CurrentItem, nullptr);
    });
    ASSERT_EQ(dlg.QueueCount(), 2);
    // Each queued item keeps its own skip and interval from one opening to the next.
    for (int row = 0; row < 2; ++row) {
        EXPECT_EQ(dlg.QueueItem(row)->SkipFront, 300);
        EXPECT_EQ(dlg.QueueItem(row)->Milliseconds, 500);
    }
}

}  // namespace
