// Every text of the batch setup dialog reads whole at the program's font: its labels, radio
// buttons, buttons and group titles, empty and with three queued videos.
#include "MainWindowBatchFixture.h"
#include "support/TextFit.h"

#include <QTreeWidget>

namespace {

void expectWhole(const QWidget& dialog, const char* state)
{
    const QStringList cut = testsupport::CutTexts(&dialog);
    EXPECT_TRUE(cut.isEmpty()) << state << " cuts: " << cut.join(QStringLiteral("; ")).toStdString();
}

TEST_F(MainWindowWithBatchDialog, EveryTextOfTheBatchDialogShowsWhole)
{
    createWindows();
    autoThumbs->show();
    expectWhole(*autoThumbs, "with no video");

    dialogs.queueOpenFiles(QStringList{testenv::fixture("divx.avi"), testenv::fixture("h264.mp4"), testenv::fixture("mpeg1.mpg")});
    autoThumbs->btnLoadVideo->click();
    ASSERT_EQ(autoThumbs->QueueCount(), 3);
    expectWhole(*autoThumbs, "with three videos selected");

    autoThumbs->BatchList->clearSelection();
    autoThumbs->BatchList->topLevelItem(1)->setSelected(true);
    ASSERT_EQ(autoThumbs->CurrentItem, autoThumbs->QueueItem(1));
    expectWhole(*autoThumbs, "with one of three videos selected");
}

}  // namespace
