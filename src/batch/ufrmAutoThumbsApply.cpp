// The batch setup dialog's fields checked and applied to the selected videos, and the folder browser.
#include "batch/ufrmAutoThumbs.h"

#include "batch/uLibBatchMode.h"
#include "core/uLibPivex.h"
#include "platform/PathBytes.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

namespace {

// An integer the box must hold once Validate has passed.
int32_t IntegerIn(const QLineEdit* box)
{
    int value = 0;
    core::tryStrToInt(box->text(), value);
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
    return ValidateFolder() && ValidateInterval() && ValidateSkips() && ValidateFileName();
}

// A folder that could not be made stops here too: the run would find it missing at every thumbnail.
bool TfrmAutoThumbs::ValidateFolder()
{
    const QString folder = txtOutputFolder->text();
    if ((SelectedRows().size() != 1 && folder.isEmpty()) || platform::kindOfPath(folder) == platform::PathKind::Folder)
        return true;
    const QString question = QStringLiteral("Directory does not exist: ") + folder +
                             QStringLiteral("\nDo you wish to create it?");
    if (platform::dialogs().warnYesNo(question) != platform::Answer::Yes) {
        txtOutputFolder->setFocus();
        return false;
    }
    if (platform::makeFolders(folder))
        return true;
    Refuse(QStringLiteral("Unable to create directory"), txtOutputFolder);
    return false;
}

bool TfrmAutoThumbs::ValidateInterval()
{
    if (rbMilliseconds->isChecked() &&
        !ValidateInteger(txtMilliseconds, 1, QStringLiteral("Millisecond value is not an integer: "),
                         QStringLiteral("Millisecond value must be greater than 0")))
        return false;
    return !rbThumbCount->isChecked() ||
           ValidateInteger(txtThumbCount, 1, QStringLiteral("Thumb count is not an integer: "),
                           QStringLiteral("Thumb count must be greater than 0"));
}

// Checked when one row is selected or the box is not empty; 0 is accepted.
bool TfrmAutoThumbs::ValidateSkips()
{
    const bool single = SelectedRows().size() == 1;
    const auto checked = [single](const QLineEdit* box) { return single || !box->text().isEmpty(); };
    if (checked(txtSkipFront) &&
        !ValidateInteger(txtSkipFront, 0, QStringLiteral("Skip Front is not an integer: "),
                         QStringLiteral("Skip Front must be a positive number")))
        return false;
    return !checked(txtSkipBack) ||
           ValidateInteger(txtSkipBack, 0, QStringLiteral("Skip Back is not an integer: "),
                           QStringLiteral("Skip Back must be a positive number"));
}

bool TfrmAutoThumbs::ValidateInteger(QLineEdit* box, int minimum, const QString& notInteger, const QString& tooSmall)
{
    int value = 0;
    if (!core::tryStrToInt(box->text(), value)) {
        Refuse(notInteger + box->text(), box);
        return false;
    }
    if (value < minimum) {
        Refuse(tooSmall, box);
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
    if (Applying)
        return;
    ApplyRefused = false;
    if (SelectedRows().isEmpty())
        return;
    Applying = true;
    ApplyRefused = !Validate();
    if (!ApplyRefused) {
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

// Return in an edit applies it (its exit handler has just run) and then presses Start, unless the
// edit was refused: its message has been shown once, and the focus stays for the correction.
void TfrmAutoThumbs::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && ApplyRefused && qobject_cast<QLineEdit*>(QApplication::focusWidget())) {
        ApplyRefused = false;
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Applied at once to the selected videos, and remembered for the next ones loaded.
void TfrmAutoThumbs::chkSmartFramesClick(bool checked)
{
    SmartFramesChoice = checked;
    for (QTreeWidgetItem* row : SelectedRows())
        ItemOf(row)->SmartFrames = checked;
}

void TfrmAutoThumbs::txtOutputFolderExit()
{
    if (QApplication::focusWidget() != btnFindFolder)
        ApplyToSelected();
}

void TfrmAutoThumbs::btnFindFolderClick()
{
    const QString typed = txtOutputFolder->text();
    const QString start = platform::kindOfPath(typed) == platform::PathKind::Folder ? typed : QString();
    if (const std::optional<QString> folder = platform::dialogs().browseFolder(QStringLiteral("Select the output folder"), start)) {
        txtOutputFolder->setText(*folder);
        ApplyToSelected();
    }
    txtOutputFolder->setFocus();
}
