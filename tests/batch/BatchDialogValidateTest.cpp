// The batch setup dialog's checks before a field is applied or a run starts, the folder browser,
// and Start.
#include "BatchDialogFixture.h"

namespace {

using Kind = platform::ScriptedDialogs::Kind;

class BatchDialogValidate : public BatchDialog {
protected:
    void SetUp() override
    {
        BatchDialog::SetUp();
        show();
        load({clip(QStringLiteral("v/clip.avi"))});
        ASSERT_EQ(dlg.CurrentItem, dlg.QueueItem(0));
        dialogs.clearShown();
    }

    TBatchItem& item() { return *dlg.QueueItem(0); }
};

struct FieldCase {
    const char* box;
    const char* typed;
    const char* message;  // empty: accepted
};

// Each refusal names the problem, gives the field the focus and applies nothing.
TEST_F(BatchDialogValidate, EachFieldIsRefusedWithItsMessageAndKeepsTheFocus)
{
    const FieldCase cases[] = {
        {"txtSkipFront", "0", ""},
        {"txtSkipFront", "-1", "Skip Front must be a positive number"},
        {"txtSkipFront", "1e3", "Skip Front is not an integer: 1e3"},
        {"txtSkipBack", "-1", "Skip Back must be a positive number"},
        {"txtSkipBack", "", "Skip Back is not an integer: "},
        {"txtMilliseconds", "0", "Millisecond value must be greater than 0"},
        {"txtMilliseconds", "-20", "Millisecond value must be greater than 0"},
        {"txtMilliseconds", "fast", "Millisecond value is not an integer: fast"},
        {"txtThumbCount", "0", "Thumb count must be greater than 0"},
        {"txtThumbCount", "many", "Thumb count is not an integer: many"},
        {"txtOutputFileName", "a:b", "File Name is not valid: a:b"},
        {"txtOutputFileName", "*?", "File Name is not valid: clip?"},
    };
    for (const FieldCase& c : cases) {
        SCOPED_TRACE(std::string(c.box) + " " + c.typed);
        auto* box = dlg.findChild<QLineEdit*>(QString::fromLatin1(c.box));
        ASSERT_NE(box, nullptr);
        // A text that is no integer checks no radio by itself: the user picks the mode first.
        if (box == dlg.txtThumbCount)
            QTest::mouseClick(dlg.rbThumbCount, Qt::LeftButton);
        if (box == dlg.txtMilliseconds)
            QTest::mouseClick(dlg.rbMilliseconds, Qt::LeftButton);
        const TBatchItem before = item();
        dialogs.clearShown();
        type(box, QString::fromLatin1(c.typed));
        const QString message = QString::fromLatin1(c.message);
        if (message.isEmpty()) {
            EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('|').toStdString();
            continue;
        }
        EXPECT_EQ(dialogs.texts(), QStringList{message}) ;
        EXPECT_TRUE(box->hasFocus());
        EXPECT_EQ(item().SkipFront, before.SkipFront);
        EXPECT_EQ(item().SkipBack, before.SkipBack);
        EXPECT_EQ(item().OutputName, before.OutputName);
        EXPECT_EQ(item().Milliseconds, before.Milliseconds);
        EXPECT_EQ(item().ThumbCount, before.ThumbCount);
        dlg.ShowItem(&item());  // the fields back to the item's own values for the next case
    }
}

// A name taken from the video's own file may hold a letter outside printable ASCII: it is refused
// whichever field is left, and nothing is applied until the name is changed.
TEST_F(BatchDialogValidate, ANonAsciiNameIsRefusedAsSoonAsAnyFieldIsLeft)
{
    load({clip(QStringLiteral("v/café.avi"))});
    TBatchItem& cafe = *dlg.QueueItem(1);
    ASSERT_EQ(dlg.txtOutputFileName->text(), QStringLiteral("café"));
    dialogs.clearShown();
    type(dlg.txtSkipFront, QStringLiteral("100"));
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("File Name is not valid: café")});
    EXPECT_TRUE(dlg.txtOutputFileName->hasFocus());
    EXPECT_EQ(cafe.SkipFront, 0);

    dialogs.clearShown();
    type(dlg.txtOutputFileName, QStringLiteral("cafe"));
    EXPECT_TRUE(dialogs.texts().isEmpty());
    EXPECT_EQ(cafe.OutputName, QStringLiteral("cafe"));
    EXPECT_EQ(cafe.SkipFront, 100);
    EXPECT_EQ(item().OutputName, QStringLiteral("clip")) << "only the selected video";
}

// The question comes with a warning icon; Yes makes the folder with its parents.
TEST_F(BatchDialogValidate, AMissingFolderIsCreatedOnYesAndKeepsTheFocusOnNo)
{
    const QString wanted = dir.filePath(QStringLiteral("out/deeper/still"));
    const QString question = QStringLiteral("Directory does not exist: ") + wanted + QStringLiteral("\nDo you wish to create it?");

    dialogs.queueAnswer(platform::Answer::No);
    type(dlg.txtOutputFolder, wanted);
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].kind, Kind::WarningYesNo);
    EXPECT_EQ(dialogs.shown()[0].text, question);
    EXPECT_FALSE(QFileInfo::exists(wanted));
    EXPECT_TRUE(dlg.txtOutputFolder->hasFocus());
    EXPECT_EQ(item().Destination, dir.filePath(QStringLiteral("v/")));

    dialogs.clearShown();
    dialogs.queueAnswer(platform::Answer::Yes);
    type(dlg.txtOutputFolder, wanted);
    EXPECT_EQ(dialogs.texts(), QStringList{question});
    EXPECT_TRUE(QFileInfo(wanted).isDir());
    EXPECT_EQ(item().Destination, wanted);
    EXPECT_EQ(rowTexts(0)[1], wanted);
}

// A folder that cannot be made (a file stands where a parent should be) is reported and applies
// nothing, rather than leaving the run to fail at every thumbnail.
TEST_F(BatchDialogValidate, AFolderThatCannotBeMadeIsReportedAndNotApplied)
{
    QFile blocker(dir.filePath(QStringLiteral("file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    for (const QString& wanted : {dir.filePath(QStringLiteral("file/sub")), QString()}) {
        SCOPED_TRACE(wanted.toStdString());
        dialogs.clearShown();
        dialogs.queueAnswer(platform::Answer::Yes);
        type(dlg.txtOutputFolder, wanted);
        ASSERT_EQ(dialogs.texts().size(), 2);
        EXPECT_EQ(dialogs.texts()[1], QStringLiteral("Unable to create directory"));
        EXPECT_EQ(item().Destination, dir.filePath(QStringLiteral("v/")));
    }
}

TEST_F(BatchDialogValidate, TheFolderBrowserStartsAtTheTypedFolderAndAppliesTheChoice)
{
    dlg.txtOutputFolder->setFocus();
    QTest::mouseClick(dlg.btnFindFolder, Qt::LeftButton);  // leaving toward Browse applies nothing
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].kind, Kind::BrowseFolder);
    EXPECT_EQ(dialogs.shown()[0].text, QStringLiteral("Select the output folder"));
    EXPECT_EQ(dialogs.shown()[0].options.initialDir, dir.filePath(QStringLiteral("v/")));
    EXPECT_TRUE(dlg.txtOutputFolder->hasFocus());

    dlg.txtOutputFolder->setText(dir.filePath(QStringLiteral("not-there")));
    dialogs.queueFolder(dir.path());
    QTest::mouseClick(dlg.btnFindFolder, Qt::LeftButton);
    EXPECT_EQ(dialogs.shown().size(), 2u) << "no question about the typed folder on the way to Browse";
    EXPECT_TRUE(dialogs.shown()[1].options.initialDir.isEmpty()) << "a missing folder is no place to start";
    EXPECT_EQ(dlg.txtOutputFolder->text(), dir.path());
    EXPECT_EQ(item().Destination, dir.path());
    EXPECT_TRUE(dlg.txtOutputFolder->hasFocus());
}

TEST_F(BatchDialogValidate, StartWithAnEmptyQueueAsksForAVideo)
{
    dlg.BatchList->selectAll();
    QTest::mouseClick(dlg.btnQueueDelete, Qt::LeftButton);
    ASSERT_EQ(dlg.QueueCount(), 0);
    dialogs.clearShown();
    QTest::mouseClick(dlg.btnStart, Qt::LeftButton);
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Please load a video first")});
    EXPECT_TRUE(dlg.btnLoadVideo->hasFocus());
    EXPECT_FALSE(console.isVisible());
    EXPECT_TRUE(main.calls.isEmpty());
}

// With no row selected nothing is checked: the whole queue runs, in list order, and the dialog
// stays open with the items as the run left them.
TEST_F(BatchDialogValidate, StartWithNoSelectionRunsEveryRow)
{
    load({clip(QStringLiteral("v/b.avi")), clip(QStringLiteral("v/c.avi"))});
    for (int row = 0; row < 3; ++row)
        main.durations[dlg.QueueItem(row)->VideoFile] = 4000 + row;
    dlg.BatchList->clearSelection();
    ASSERT_FALSE(dlg.txtSkipFront->isEnabled());
    bool dialogOpenDuringRun = false;
    closeConsoleAfterRun([&] { dialogOpenDuringRun = dlg.isVisible(); });
    QTest::mouseClick(dlg.btnStart, Qt::LeftButton);

    EXPECT_TRUE(dialogOpenDuringRun);
    EXPECT_TRUE(dialogs.texts().isEmpty());
    const QStringList opened = main.calls.filter(QStringLiteral("open "));
    ASSERT_EQ(opened.size(), 3);
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(opened[row], QStringLiteral("open ") + dlg.QueueItem(row)->VideoFile);
        EXPECT_EQ(dlg.QueueItem(row)->Duration, 4000 + row) << "as the run left it";
    }
    EXPECT_EQ(main.saved.size(), 3u * (4000 / 500 + 1));
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(dlg.QueueCount(), 3);
    EXPECT_FALSE(console.isVisible());
}

// Return in a field applies it and presses Start; a refused field shows its message once and
// starts nothing.
TEST_F(BatchDialogValidate, ReturnInAFieldAppliesItAndStartsUnlessItIsRefused)
{
    main.durations[item().VideoFile] = 1000;
    dlg.txtSkipFront->setFocus();
    dlg.txtSkipFront->clear();
    QTest::keyClicks(dlg.txtSkipFront, QStringLiteral("-1"));
    QTest::keyClick(dlg.txtSkipFront, Qt::Key_Return);
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Skip Front must be a positive number")});
    EXPECT_TRUE(main.calls.isEmpty());
    EXPECT_TRUE(dlg.txtSkipFront->hasFocus());

    dialogs.clearShown();
    dlg.txtSkipFront->clear();
    QTest::keyClicks(dlg.txtSkipFront, QStringLiteral("200"));
    closeConsoleAfterRun();
    QTest::keyClick(dlg.txtSkipFront, Qt::Key_Return);
    EXPECT_TRUE(dialogs.texts().isEmpty());
    EXPECT_EQ(item().SkipFront, 200);
    EXPECT_EQ(main.calls.filter(QStringLiteral("open ")), QStringList{QStringLiteral("open ") + item().VideoFile});
}

}  // namespace
