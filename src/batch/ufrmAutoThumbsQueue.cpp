// The batch setup dialog's queue: loading videos (open dialog and drops), its rows and Delete.
#include "batch/ufrmAutoThumbs.h"

#include "batch/uLibBatchMode.h"
#include "platform/PathBytes.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QUrl>

namespace {

enum TQueueColumn { colName, colDestination, colInterval, colOutput };

// A row of the queue owns its item.
class TQueueRow : public QTreeWidgetItem {
public:
    explicit TQueueRow(std::unique_ptr<TBatchItem> item) : Item(std::move(item)) {}
    std::unique_ptr<TBatchItem> Item;
};

// The local path a dropped URL names, its bytes kept; empty for a URL that names no local file,
// which then gives no item.
QString DroppedPath(const QUrl& url)
{
    if (!url.isLocalFile())
        return QString();
    return platform::pathFromBytes(QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()));
}

}  // namespace

int TfrmAutoThumbs::QueueCount() const
{
    return BatchList->topLevelItemCount();
}

TBatchItem* TfrmAutoThumbs::QueueItem(int row) const
{
    return ItemOf(BatchList->topLevelItem(row));
}

TBatchItem* TfrmAutoThumbs::ItemOf(QTreeWidgetItem* row) const
{
    return row ? static_cast<TQueueRow*>(row)->Item.get() : nullptr;
}

QList<QTreeWidgetItem*> TfrmAutoThumbs::SelectedRows() const
{
    QList<QTreeWidgetItem*> rows;  // in list order, not in the order they were selected
    for (int row = 0; row < BatchList->topLevelItemCount(); ++row)
        if (BatchList->topLevelItem(row)->isSelected())
            rows << BatchList->topLevelItem(row);
    return rows;
}

QList<TBatchItem*> TfrmAutoThumbs::AllItems() const
{
    QList<TBatchItem*> items;
    for (int row = 0; row < BatchList->topLevelItemCount(); ++row)
        items << QueueItem(row);
    return items;
}

void TfrmAutoThumbs::btnLoadVideoClick()
{
    if (const std::optional<QStringList> files = platform::dialogs().openFiles(OpenDialog))
        LoadFiles(*files);
}

void TfrmAutoThumbs::LoadFiles(const QStringList& paths)
{
    int failed = 0;
    {
        const QSignalBlocker quiet(BatchList);  // the fields follow once, below
        BatchList->clearSelection();
        for (const QString& path : paths) {
            std::unique_ptr<TBatchItem> item = TBatchItem::CreateFromFile(path);
            if (!item) {
                ++failed;
                continue;
            }
            GiveInterval(*item);
            item->SmartFrames = SmartFramesChoice;
            AddToQueue(std::move(item));
        }
    }
    BatchListClick();
    BatchList->setFocus();
    if (failed > 0)
        platform::dialogs().message(
            QStringLiteral("One or more files were not loaded because they weren't able to be processed"));
}

// A new video gets the interval of the checked radio, with the value last found in its edit; with
// neither radio checked (a selection of mixed modes) the saved mode decides. Choosing by the mode
// rather than by whichever value is set keeps a saved 500 ms from becoming 500 thumbnails.
void TfrmAutoThumbs::GiveInterval(TBatchItem& item) const
{
    const bool byMilliseconds =
        rbMilliseconds->isChecked() || (!rbThumbCount->isChecked() && SavedByMilliseconds);
    if (byMilliseconds)
        item.Milliseconds = MsValue >= 1 ? MsValue : 500;
    else
        item.ThumbCount = CountValue >= 1 ? CountValue : 10;
}

void TfrmAutoThumbs::AddToQueue(std::unique_ptr<TBatchItem> item)
{
    auto* row = new TQueueRow(std::move(item));
    BatchList->addTopLevelItem(row);
    RefreshRow(row);
    row->setSelected(true);
    BatchListClick();
}

void TfrmAutoThumbs::RefreshRow(QTreeWidgetItem* row)
{
    const TBatchItem& item = *ItemOf(row);
    row->setText(colName, item.VideoFile);
    row->setText(colDestination, item.Destination);
    row->setText(colInterval, item.IntervalText());
    row->setText(colOutput, item.OutputName + QStringLiteral("XX.jpg"));
}

// The fields are left as they are: closing writes the interval they show.
void TfrmAutoThumbs::RemoveRow(int row)
{
    const QSignalBlocker quiet(BatchList);
    QTreeWidgetItem* removed = BatchList->takeTopLevelItem(row);
    if (ItemOf(removed) == CurrentItem)
        CurrentItem = nullptr;
    delete removed;
}

void TfrmAutoThumbs::btnQueueDeleteClick()
{
    const QList<QTreeWidgetItem*> selected = SelectedRows();
    if (!selected.isEmpty()) {
        const QSignalBlocker quiet(BatchList);  // the fields follow once, below
        const int first = BatchList->indexOfTopLevelItem(selected.first());
        for (QTreeWidgetItem* row : selected)
            RemoveRow(BatchList->indexOfTopLevelItem(row));
        if (QueueCount() > 0) {
            BatchList->clearSelection();
            QTreeWidgetItem* next = BatchList->topLevelItem(std::min(first, QueueCount() - 1));
            next->setSelected(true);
            BatchList->setCurrentItem(next, 0, QItemSelectionModel::NoUpdate);
            BatchList->setFocus();
        }
    }
    BatchListClick();
}

void TfrmAutoThumbs::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

// Paths are taken whole, however long.
void TfrmAutoThumbs::dropEvent(QDropEvent* event)
{
    QStringList paths;
    for (const QUrl& url : event->mimeData()->urls())
        paths << DroppedPath(url);
    event->acceptProposedAction();
    LoadFiles(paths);
}
