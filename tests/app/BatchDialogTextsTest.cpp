// Every text of the batch setup dialog reads whole at the program's font: its labels, radio
// buttons, buttons and group titles, empty and with three queued videos.
#include "MainWindowBatchFixture.h"
#include "WindowTextsCheck.h"

#include <QGroupBox>
#include <QStyleOptionGroupBox>
#include <QTreeWidget>

namespace {

// Group titles whose text runs past the room the style gives it, or past the group's own edge.
QStringList cutGroupTitles(const QWidget* window)
{
    QStringList cut;
    for (const QGroupBox* group : window->findChildren<QGroupBox*>()) {
        QStyleOptionGroupBox option;
        option.initFrom(group);
        option.text = group->title();
        option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        const QRect room = group->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, group);
        const QSize needed = group->fontMetrics().size(Qt::TextShowMnemonic, group->title());
        if (needed.width() > room.width() || !group->rect().contains(room))
            cut << windowtexts::describe(group, group->title());
    }
    return cut;
}

void expectWhole(const QWidget& dialog, const char* state)
{
    const QStringList cut = windowtexts::cutTexts(&dialog) + cutGroupTitles(&dialog);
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
