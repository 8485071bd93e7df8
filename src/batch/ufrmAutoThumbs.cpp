// The batch setup dialog's life: creation, each opening with its settings, Start and closing.
#include "batch/ufrmAutoThumbs.h"

#include "batch/BatchJobs.h"
#include "batch/uLibBatchMode.h"
#include "batch/ufrmConsole.h"
#include "core/IniFile.h"
#include "core/uLibPivex.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QTreeWidget>

namespace {

const QString kSetup = QStringLiteral("Setup");
const QString kAutoThumbBy = QStringLiteral("AutoThumbBy");
const QString kAutoThumbByValue = QStringLiteral("AutoThumbByValue");
const QString kSmartFrames = QStringLiteral("SmartFrames");
const QString kByMilliseconds = QStringLiteral("Milliseconds");
const QString kByThumbCount = QStringLiteral("ThumbCount");

// The saved value, or `fallback` when it is below 1.
int32_t SavedValue(const core::IniFile& iniFile, int32_t fallback)
{
    const int32_t value = iniFile.readInteger(kSetup, kAutoThumbByValue, fallback);
    return value < 1 ? fallback : value;
}

}  // namespace

TfrmAutoThumbs::TfrmAutoThumbs(QWidget* parent) : QDialog(parent)
{
    CreateControls();
    ConnectHandlers();
    setAcceptDrops(true);
    ShowNoSelection();
}

TfrmAutoThumbs::~TfrmAutoThumbs() = default;

void TfrmAutoThumbs::SetConsole(TfrmConsole* console)
{
    Console = console;
}

void TfrmAutoThumbs::RunDialog(core::IniFile& iniFile, batch::SessionSource* sessions)
{
    PrepareDialog(iniFile, sessions);
    exec();
    WriteIntervalSettings(iniFile);
    // Written only when it changed, as the interval is only when it holds a value.
    if (iniFile.readBool(kSetup, kSmartFrames, false) != SmartFramesChoice)
        iniFile.writeBool(kSetup, kSmartFrames, SmartFramesChoice);
}

void TfrmAutoThumbs::PrepareDialog(core::IniFile& iniFile, batch::SessionSource* sessions)
{
    Syncing = false;
    sessions_ = sessions;
    CurrentItem = nullptr;
    // Compared exactly: any other spelling is the thumb count.
    SavedByMilliseconds = iniFile.readString(kSetup, kAutoThumbBy, kByMilliseconds) == kByMilliseconds;
    SmartFramesChoice = iniFile.readBool(kSetup, kSmartFrames, false);
    jobs_ = batch::batchJobs(iniFile);
    if (QueueCount() == 0) {
        CountValue = SavedValue(iniFile, 10);
        MsValue = SavedValue(iniFile, 500);
        if (SavedByMilliseconds) {
            txtMilliseconds->setText(QString::number(MsValue));
            SetByMilliseconds();
        } else {
            txtThumbCount->setText(QString::number(CountValue));
            SetByThumbCount();
        }
        ShowNoSelection();
    }
    if (QWidget* owner = parentWidget())
        move(owner->frameGeometry().center() - rect().center());
}

void TfrmAutoThumbs::WriteIntervalSettings(core::IniFile& iniFile) const
{
    const bool byMilliseconds = rbMilliseconds->isChecked();
    const QString text = byMilliseconds ? txtMilliseconds->text() : txtThumbCount->text();
    if (!IsInteger(text))
        return;
    iniFile.writeString(kSetup, kAutoThumbBy, byMilliseconds ? kByMilliseconds : kByThumbCount);
    iniFile.writeString(kSetup, kAutoThumbByValue, text);
}

// Every item of the queue, selected or not; the items stay in the queue, as the run leaves them.
void TfrmAutoThumbs::btnStartClick()
{
    if (!Validate() || !sessions_)
        return;
    if (!Console)
        Console = new TfrmConsole(this);
    Console->StartBatch(AllItems(), *sessions_, jobs_);
    // The run writes back each duration, and a count below two becomes one.
    for (int row = 0; row < BatchList->topLevelItemCount(); ++row)
        RefreshRow(BatchList->topLevelItem(row));
    BatchListClick();
}

// A queue of exactly one video is taken to be that video's own batch, done with.
void TfrmAutoThumbs::FormCloseQuery()
{
    if (QueueCount() == 1)
        RemoveRow(0);
}

// Cancel, Escape and the close box all end here.
void TfrmAutoThumbs::done(int result)
{
    FormCloseQuery();
    QDialog::done(result);
}

#include "moc_ufrmAutoThumbs.cpp"
