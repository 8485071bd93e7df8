// The batch setup dialog's fields: what they show for the selection, and the two interval edits
// that mirror each other for a single video.
#include "batch/ufrmAutoThumbs.h"

#include "batch/BatchSelectionSummary.h"
#include "batch/uLibBatchMode.h"
#include "core/uLibPivex.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

namespace {

// A value the summary blanked shows as an empty field.
QString ShownValue(int64_t value, int64_t blank)
{
    return value == blank ? QString() : QString::number(value);
}

// Checking a radio unchecks the other; unchecking one leaves neither checked, as a selection of
// mixed modes shows them (Qt refuses to uncheck an exclusive radio on its own).
void CheckRadio(QRadioButton* radio, bool checked)
{
    if (checked || !radio->isChecked()) {
        radio->setChecked(checked);
        return;
    }
    radio->setAutoExclusive(false);
    radio->setChecked(false);
    radio->setAutoExclusive(true);
}

// The thumb count a video of `duration` ms gets every `ms` milliseconds, ignoring the skips.
std::optional<int64_t> ThumbsAtInterval(int64_t duration, int32_t ms)
{
    if (ms <= 0)
        return std::nullopt;
    return duration / ms + 1;
}

// The interval that spreads `count` thumbnails over a video of `duration` ms, ignoring the skips.
std::optional<int64_t> IntervalForThumbs(int64_t duration, int32_t count)
{
    if (count <= 0)
        return std::nullopt;
    return count == 1 ? duration : duration / (count - 1);
}

}  // namespace

// Runs on every change of the selection, by mouse or keyboard, so the fields always show the rows
// that leaving a field applies them to.
void TfrmAutoThumbs::BatchListClick()
{
    const QList<QTreeWidgetItem*> rows = SelectedRows();
    if (!rows.isEmpty())
        EnableFields();
    if (rows.size() == 1) {
        ShowItem(ItemOf(rows.first()));
    } else if (rows.isEmpty()) {
        ShowNoSelection();
    } else {
        CurrentItem = nullptr;
        QList<const TBatchItem*> items;
        for (QTreeWidgetItem* row : rows)
            items << ItemOf(row);
        ShowSummary(SummariseSelection(items));
    }
}

void TfrmAutoThumbs::ShowSummary(const TBatchItem& summary)
{
    txtInputFileName->setText(QStringLiteral("[Multiple Files Selected]"));
    txtOutputFolder->setText(summary.Destination);
    txtOutputFileName->setText(summary.OutputName);
    txtMilliseconds->setText(ShownValue(summary.Milliseconds, 0));
    CheckRadio(rbMilliseconds, summary.Milliseconds != 0);
    txtThumbCount->setText(ShownValue(summary.ThumbCount, 0));
    CheckRadio(rbThumbCount, summary.ThumbCount != 0);
    txtSkipFront->setText(ShownValue(summary.SkipFront, kMixedSkip));
    txtSkipBack->setText(ShownValue(summary.SkipBack, kMixedSkip));
    chkSmartFrames->setChecked(summary.SmartFrames);
}

void TfrmAutoThumbs::ShowItem(TBatchItem* item)
{
    CurrentItem = item;
    txtInputFileName->setText(item->VideoFile);
    txtOutputFolder->setText(item->Destination);
    txtOutputFileName->setText(item->OutputName);
    txtSkipFront->setText(QString::number(item->SkipFront));
    txtSkipBack->setText(QString::number(item->SkipBack));
    chkSmartFrames->setChecked(item->SmartFrames);
    if (item->Milliseconds >= 1) {
        txtMilliseconds->setText(QString::number(item->Milliseconds));
        SetByMilliseconds();
    } else if (item->ThumbCount >= 1) {
        txtThumbCount->setText(QString::number(item->ThumbCount));
        SetByThumbCount();
    }
}

void TfrmAutoThumbs::ShowNoSelection()
{
    txtInputFileName->setText(QStringLiteral("[No Files Selected]"));
    for (QLineEdit* box : {txtOutputFolder, txtOutputFileName, txtMilliseconds, txtThumbCount, txtSkipFront, txtSkipBack})
        box->clear();
    chkSmartFrames->setChecked(false);
    SetFieldsEnabled(false);
}

void TfrmAutoThumbs::SetFieldsEnabled(bool enabled)
{
    const QList<QWidget*> fields = {btnFindFolder, txtOutputFolder, txtOutputFileName, txtMilliseconds, txtThumbCount,
                                    rbMilliseconds, rbThumbCount, txtSkipFront, txtSkipBack, chkSmartFrames};
    for (QWidget* field : fields)
        field->setEnabled(enabled);
}

void TfrmAutoThumbs::SetByMilliseconds()
{
    SyncInterval(txtMilliseconds, MsValue, rbMilliseconds, txtThumbCount, ThumbsAtInterval);
}

void TfrmAutoThumbs::SetByThumbCount()
{
    SyncInterval(txtThumbCount, CountValue, rbThumbCount, txtMilliseconds, IntervalForThumbs);
}

// An integer in `box` becomes `value` and checks `radio`; `other` then shows `estimate` for the
// shown video, or is emptied when several are selected.
void TfrmAutoThumbs::SyncInterval(QLineEdit* box, int32_t& value, QRadioButton* radio, QLineEdit* other,
                                  TIntervalEstimate estimate)
{
    if (Syncing)
        return;
    Syncing = true;
    int typed = 0;
    if (core::tryStrToInt(box->text(), typed)) {
        value = typed;
        radio->setChecked(true);
        if (!CurrentItem)
            other->clear();
        else if (const std::optional<int64_t> shown = estimate(CurrentItem->Duration, typed))
            other->setText(QString::number(*shown));
    }
    Syncing = false;
}

void TfrmAutoThumbs::rbMillisecondsClick()
{
    if (IsInteger(txtMilliseconds->text()))
        return;
    txtMilliseconds->setText(QString::number(MsValue));
    ApplyToSelected();
}

void TfrmAutoThumbs::rbThumbCountClick()
{
    if (IsInteger(txtThumbCount->text()))
        return;
    txtThumbCount->setText(QString::number(CountValue));
    ApplyToSelected();
}
