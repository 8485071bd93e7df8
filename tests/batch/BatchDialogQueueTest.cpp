// The batch setup dialog's queue: videos loaded through the open dialog or dropped from the
// desktop, the interval a new video gets, and Delete.
#include "BatchDialogFixture.h"

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QHeaderView>
#include <QScrollBar>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

namespace {

using Kind = platform::ScriptedDialogs::Kind;

// The one message the dialog shows when any file in a load or drop gives no item. Tests compare
// the whole list of shown texts against a single copy of it, so several failed files in one batch
// must still produce exactly one message.
const QString kNotLoaded = QStringLiteral("One or more files were not loaded because they weren't able to be processed");

class BatchDialogQueue : public BatchDialog {
protected:
    void SetUp() override
    {
        BatchDialog::SetUp();
        // Shown before each test so that focus, and the visibility of the list's scroll bar,
        // behave as in a real window.
        show();
    }

    // Walks every queue row by index and keeps the selected ones, so the list is in ascending row
    // order. For example, five rows with the second and fourth selected give {1, 3}.
    QList<int> selectedRows() const
    {
        QList<int> rows;
        for (int row = 0; row < dlg.QueueCount(); ++row)
            if (dlg.BatchList->topLevelItem(row)->isSelected())
                rows << row;
        return rows;
    }

    // Drops `urls` onto the dialog as the desktop does: the drag enters, then the drop.
    bool drop(const QList<QUrl>& urls)
    {
        // Both events point at this stack object. sendEvent delivers synchronously, so the data
        // outlives both deliveries.
        QMimeData data;
        data.setUrls(urls);
        QDragEnterEvent enter(QPoint(200, 300), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&dlg, &enter);
        // A refused drag enter sends no drop, as on the desktop. The false result lets a test
        // assert that the drag was taken.
        if (!enter.isAccepted())
            return false;
        QDropEvent dropped(QPointF(200, 300), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&dlg, &dropped);
        return true;
    }
};

// The dialog cannot be resized: a column outside the list could never be seen.
TEST_F(BatchDialogQueue, EveryColumnAndItsHeadingShowWithinTheListWithAFullQueue)
{
    QStringList paths;
    // Twenty long paths overflow the list, so a vertical scroll bar appears and narrows the
    // viewport that every column must fit into.
    for (int i = 0; i < 20; ++i)
        paths << clip(QStringLiteral("a long folder name/another one/clip %1.avi").arg(i));
    load(paths);
    ASSERT_EQ(dlg.QueueCount(), 20);
    QHeaderView* header = dlg.BatchList->header();
    // The scroll bar appears only after layout, so the test waits for it before measuring.
    // Measuring earlier would use the wider viewport.
    ASSERT_TRUE(testenv::waitUntil([&] { return dlg.BatchList->verticalScrollBar()->isVisible(); }));
    const int room = dlg.BatchList->viewport()->width();
    for (int column = 0; column < header->count(); ++column) {
        const QString heading = dlg.BatchList->headerItem()->text(column);
        // The right edge of each section must lie within the viewport. For example, a section at
        // 300 that is 120 wide needs room of at least 420.
        EXPECT_LE(header->sectionViewportPosition(column) + header->sectionSize(column), room) << heading.toStdString();
        // Each section must fit its heading plus 8 pixels. A heading 60 pixels wide needs a
        // section of at least 68.
        EXPECT_GE(header->sectionSize(column), header->fontMetrics().horizontalAdvance(heading) + 8) << heading.toStdString();
    }
}

TEST_F(BatchDialogQueue, LoadedVideosBecomeRowsAndOnlyTheNewOnesAreSelected)
{
    const QString a = clip(QStringLiteral("v/a.avi"));
    // The second clip is copied from a real encoded fixture, so its Duration comes from reading
    // the video rather than staying at a placeholder.
    load({a, clip(QStringLiteral("v/b.mp4"), QStringLiteral("h264.mp4"))});
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].kind, Kind::OpenFiles);
    EXPECT_TRUE(dialogs.shown()[0].options.filter.startsWith(QStringLiteral("Movie files (*.avi,*.mpg,*.mpeg,*.wmv,*.asf,")));
    EXPECT_TRUE(dialogs.shown()[0].options.filter.endsWith(QStringLiteral("|All Files (*.*)|*.*")));
    ASSERT_EQ(dlg.QueueCount(), 2);
    // The row's columns are: the video path, its own folder with a trailing slash as the
    // destination, the interval, and the output name pattern.
    EXPECT_EQ(rowTexts(0), QStringList({a, dir.filePath(QStringLiteral("v/")), QStringLiteral("500ms"), QStringLiteral("aXX.jpg")}));
    EXPECT_EQ(dlg.QueueItem(1)->OutputName, QStringLiteral("b"));
    EXPECT_GT(dlg.QueueItem(1)->Duration, 9000);
    EXPECT_EQ(selectedRows(), QList<int>({0, 1}));
    EXPECT_EQ(dlg.txtInputFileName->text(), QStringLiteral("[Multiple Files Selected]"));
    EXPECT_TRUE(dlg.BatchList->hasFocus());

    // One good clip, one path that does not exist and one empty file. Only c.avi becomes a row.
    load({clip(QStringLiteral("v/c.avi")), dir.filePath(QStringLiteral("v/missing.avi")), testenv::fixture(QStringLiteral("empty.avi"))});
    EXPECT_EQ(dlg.QueueCount(), 3);
    EXPECT_EQ(selectedRows(), QList<int>({2}));
    EXPECT_EQ(dlg.CurrentItem, dlg.QueueItem(2));
    EXPECT_EQ(dialogs.texts(), QStringList{kNotLoaded}) << "one message for both";

    dialogs.clearShown();
    // Scripts the next open dialog to be cancelled.
    dialogs.queueOpenFiles(std::nullopt);
    dlg.btnLoadVideo->click();
    EXPECT_EQ(dlg.QueueCount(), 3) << "a cancelled open dialog loads nothing";
    EXPECT_TRUE(dialogs.texts().isEmpty());
}

// Paths are taken whole, however long; a dropped file that gives no item is reported, and the
// others are queued in drop order.
TEST_F(BatchDialogQueue, DroppedFilesAreQueuedAndOnesGivingNoItemReported)
{
    // Five folders of 60 letters, each with its slash, come to 305 characters before "long.avi".
    // That is what the size check relies on.
    const QString deep = clip((QString(60, u'd') + u'/').repeated(5) + QStringLiteral("long.avi"));
    ASSERT_GT(deep.size(), 300);
    const QString first = clip(QStringLiteral("first.avi"));
    // An existing file, a missing one, the long path and a non-local URL are dropped together.
    // Only the first and third are queued, in that order.
    ASSERT_TRUE(drop({QUrl::fromLocalFile(first), QUrl::fromLocalFile(dir.filePath(QStringLiteral("gone.avi"))),
                      QUrl::fromLocalFile(deep), QUrl(QStringLiteral("https://example.com/clip.avi"))}));
    ASSERT_EQ(dlg.QueueCount(), 2);
    EXPECT_EQ(dlg.QueueItem(0)->VideoFile, first);
    EXPECT_EQ(dlg.QueueItem(1)->VideoFile, deep);
    EXPECT_EQ(dlg.QueueItem(1)->OutputName, QStringLiteral("long"));
    EXPECT_EQ(selectedRows(), QList<int>({0, 1}));
    EXPECT_EQ(dialogs.texts(), QStringList{kNotLoaded});

    // Mime data with plain text and no URLs.
    QMimeData text;
    text.setText(QStringLiteral("not a file"));
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&dlg, &enter);
    EXPECT_FALSE(enter.isAccepted()) << "only files are taken";
}

// The checked radio's mode with its value; with neither checked, the saved mode.
TEST_F(BatchDialogQueue, ANewVideoGetsTheModeOfTheCheckedRadio)
{
    load({clip(QStringLiteral("a.avi")), clip(QStringLiteral("b.avi"))});
    // With only b.avi selected, typing into the count field checks the count radio, so the next
    // load takes "7 thumbs".
    selectRows({1});
    type(dlg.txtThumbCount, QStringLiteral("7"));
    load({clip(QStringLiteral("c.avi"))});
    EXPECT_EQ(rowTexts(2)[2], QStringLiteral("7 thumbs")) << "the count radio checked";

    selectRows({0, 2});  // 500 ms and 7 thumbs: neither radio checked
    ASSERT_FALSE(dlg.rbMilliseconds->isChecked() || dlg.rbThumbCount->isChecked());
    load({clip(QStringLiteral("d.avi"))});
    EXPECT_EQ(rowTexts(3)[2], QStringLiteral("500ms")) << "the saved mode, none saved: milliseconds";

    // Selecting a.avi alone checks the milliseconds radio again, so the typed 1250 becomes the new
    // video's interval.
    clickRow(0);
    type(dlg.txtMilliseconds, QStringLiteral("1250"));
    load({clip(QStringLiteral("e.avi"))});
    EXPECT_EQ(rowTexts(4)[2], QStringLiteral("1250ms"));
}

// Rows 2 and 3 of five go; the row now second (the former fourth) is selected and shown.
TEST_F(BatchDialogQueue, DeleteRemovesTheSelectedRowsAndSelectsTheNextOne)
{
    QStringList videos;
    for (const char* name : {"one", "two", "three", "four", "five"})
        videos << clip(QString::fromLatin1(name) + QStringLiteral(".avi"));
    load(videos);
    // Selects "two" and "three". After the delete, "four" moves up into row 1, the first removed
    // index, and becomes the selection.
    selectRows({1, 2});
    QTest::mouseClick(dlg.btnQueueDelete, Qt::LeftButton);
    ASSERT_EQ(dlg.QueueCount(), 3);
    EXPECT_EQ(dlg.QueueItem(0)->VideoFile, videos[0]);
    EXPECT_EQ(dlg.QueueItem(1)->VideoFile, videos[3]);
    EXPECT_EQ(dlg.QueueItem(2)->VideoFile, videos[4]);
    EXPECT_EQ(selectedRows(), QList<int>({1}));
    EXPECT_EQ(dlg.CurrentItem, dlg.QueueItem(1));
    EXPECT_EQ(dlg.txtInputFileName->text(), videos[3]);
    EXPECT_TRUE(dlg.BatchList->hasFocus());

    // Deleting "five", the last row, leaves index 2 past the end of a two-row queue, so row 1 is
    // selected instead.
    selectRows({2});
    QTest::mouseClick(dlg.btnQueueDelete, Qt::LeftButton);
    EXPECT_EQ(selectedRows(), QList<int>({1})) << "past the end: the last row";

    dlg.BatchList->clearSelection();
    QTest::mouseClick(dlg.btnQueueDelete, Qt::LeftButton);
    EXPECT_EQ(dlg.QueueCount(), 2) << "nothing selected, nothing removed";

    // Removing every row leaves no current item, so the fields fall back to the empty-queue texts
    // and become disabled.
    dlg.BatchList->selectAll();
    QTest::mouseClick(dlg.btnQueueDelete, Qt::LeftButton);
    EXPECT_EQ(dlg.QueueCount(), 0);
    EXPECT_EQ(dlg.CurrentItem, nullptr);
    EXPECT_EQ(dlg.txtInputFileName->text(), QStringLiteral("[No Files Selected]"));
    EXPECT_FALSE(dlg.txtOutputFolder->isEnabled());
}

}  // namespace
