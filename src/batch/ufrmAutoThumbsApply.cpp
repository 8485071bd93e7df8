// The batch setup dialog's fields checked and applied to the selected videos, and the folder browser.
#include "batch/ufrmAutoThumbs.h"

#include "batch/uLibBatchMode.h"
#include "core/uLibPivex.h"
#include "platform/PathBytes.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

namespace {

// An integer the box must hold once Validate has passed.
int32_t IntegerIn(const QLineEdit* box)
{
    int value = 0;
    TryStrToInt(box->text(), value);
    return value;
}

}  // namespace

void TfrmAutoThumbs::Refuse(const QString& message, QWidget* focus)
{
    platform::dialogs().message(message);
    if (focus)
        focus->setFocus();
}

bool TfrmAutoThumbs::Validate()
{
    if (QueueCount() == 0) {
        Refuse(QStringLiteral("Please load a video first"), btnLoadVideo);
        return false;
    }
    if (SelectedRows().isEmpty())
        return true;
    return ValidateFolder() && ValidateInterval() &&
           ValidateSkip(txtSkipFront, QStringLiteral("Skip Front")) &&
           ValidateSkip(txtSkipBack, QStringLiteral("Skip Back")) && ValidateFileName();
}

// A folder that could not be made stops here too: the run would find it missing at every thumbnail.
bool TfrmAutoThumbs::ValidateFolder()
{
    const QString folder = txtOutputFolder->text();
    if ((SelectedRows().size() != 1 && folder.isEmpty()) || KindOfPath(folder) == PathKind::Folder)
        return true;
    const QString question = QStringLiteral("Directory does not exist: ") + folder +
                             QStringLiteral("\nDo you wish to create it?");
    if (platform::dialogs().warnYesNo(question) != platform::Answer::Yes) {
        txtOutputFolder->setFocus();
        return false;
    }
    if (MakeFolders(folder))
        return true;
    Refuse(QStringLiteral("Unable to create directory"), txtOutputFolder);
    return false;
}

bool TfrmAutoThumbs::ValidateInterval()
{
    int value = 0;
    if (rbMilliseconds->isChecked()) {
        if (!TryStrToInt(txtMilliseconds->text(), value)) {
            Refuse(QStringLiteral("Millisecond value is not an integer: ") + txtMilliseconds->text(), txtMilliseconds);
            return false;
        }
        if (value <= 0) {
            Refuse(QStringLiteral("Millisecond value must be greater than 0"), txtMilliseconds);
            return false;
        }
    }
    if (rbThumbCount->isChecked()) {
        if (!TryStrToInt(txtThumbCount->text(), value)) {
            Refuse(QStringLiteral("Thumb count is not an integer: ") + txtThumbCount->text(), txtThumbCount);
            return false;
        }
        if (value <= 0) {
            Refuse(QStringLiteral("Thumb count must be greater than 0"), txtThumbCount);
            return false;
        }
    }
    return true;
}

// `name` is "Skip Front" or "Skip Back"; 0 is accepted.
bool TfrmAutoThumbs::ValidateSkip(QLineEdit* box, const QString& name)
{
    if (SelectedRows().size() != 1 && box->text().isEmpty())
        return true;
    int value = 0;
    if (!TryStrToInt(box->text(), value)) {
        Refuse(name + QStringLiteral(" is not an integer: ") + box->text(), box);
        return false;
    }
    if (value < 0) {
        Refuse(name + QStringLiteral(" must be a positive number"), box);
        return false;
    }
    return true;
}

// Checked for the video of the queue's first row; an empty name is accepted.
bool TfrmAutoThumbs::ValidateFileName()
{
    const QString name = ExpandOutputName(txtOutputFileName->text(), QueueItem(0)->VideoFile);
    if (name.isEmpty() || IsValidFileName(name))
        return true;
    Refuse(QStringLiteral("File Name is not valid: ") + name, txtOutputFileName);
    return false;
}

// With several rows selected, an empty field leaves each item's own value; a name template gives
// each video its own name.
void TfrmAutoThumbs::ApplyToSelected()
{
    if (Applying || SelectedRows().isEmpty())
        return;
    Applying = true;
    if (Validate()) {
        for (QTreeWidgetItem* row : SelectedRows()) {
            TBatchItem& item = *ItemOf(row);
            if (!txtOutputFileName->text().isEmpty())
                item.SetOutputName(txtOutputFileName->text());
            if (!txtOutputFolder->text().isEmpty())
                item.Destination = txtOutputFolder->text();
            if (rbThumbCount->isChecked()) {
                item.ThumbCount = IntegerIn(txtThumbCount);
                item.Milliseconds = 0;
            } else if (rbMilliseconds->isChecked()) {
                item.Milliseconds = IntegerIn(txtMilliseconds);
                item.ThumbCount = 0;
            }
            if (!txtSkipFront->text().isEmpty())
                item.SkipFront = IntegerIn(txtSkipFront);
            if (!txtSkipBack->text().isEmpty())
                item.SkipBack = IntegerIn(txtSkipBack);
            RefreshRow(row);
        }
    }
    Applying = false;
}

void TfrmAutoThumbs::txtOutputFolderExit()
{
    if (QApplication::focusWidget() != btnFindFolder)
        ApplyToSelected();
}

void TfrmAutoThumbs::btnFindFolderClick()
{
    const QString typed = txtOutputFolder->text();
    const QString start = KindOfPath(typed) == PathKind::Folder ? typed : QString();
    if (const std::optional<QString> folder = platform::dialogs().browseFolder(QStringLiteral("Select the output folder"), start)) {
        txtOutputFolder->setText(*folder);
        ApplyToSelected();
    }
    txtOutputFolder->setFocus();
}
