#pragma once

#include "platform/Dialogs.h"

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <optional>

class QDragEnterEvent;
class QDropEvent;
class QFrame;
class QKeyEvent;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QCheckBox;
class QTreeWidget;
class QTreeWidgetItem;
class TBatchItem;
namespace core {
class IniFile;
}
class TfrmConsole;

namespace batch {
class SessionSource;
}

// The batch setup dialog ("Batch Mode"): the queue of videos, the fields that edit the selected
// ones, and Start. It lives as long as the program, so its queue survives from one opening to the
// next; closing it with exactly one queued video empties the queue. Its layout is in
// ufrmAutoThumbsLayout.cpp, the queue in ufrmAutoThumbsQueue.cpp, the fields that show the
// selection in ufrmAutoThumbsFields.cpp, and checking and applying them in ufrmAutoThumbsApply.cpp.
// Every control carries its name as its object name.
class TfrmAutoThumbs : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAutoThumbs(QWidget* parent = nullptr);
    ~TfrmAutoThumbs() override;

    // The console Start runs the queue through; one of the dialog's own when none is set.
    void SetConsole(TfrmConsole* console);

    // Prepares the dialog, shows it modally and writes the interval settings when it closes. Start
    // runs the queue through the sessions `sessions` makes.
    void RunDialog(core::IniFile& iniFile, batch::SessionSource* sessions);
    // The parts of RunDialog around the modal loop.
    void PrepareDialog(core::IniFile& iniFile, batch::SessionSource* sessions);
    void WriteIntervalSettings(core::IniFile& iniFile) const;

    // ---- The queue ----
    int QueueCount() const;
    TBatchItem* QueueItem(int row) const;
    // Queues a batch item for every path that gives one, selecting the new rows only; the paths
    // that give none are reported together.
    void LoadFiles(const QStringList& paths);

    // ---- Controls ----
    QGroupBox* GroupBox3 = nullptr;  // "Current Video File"
    QLineEdit* txtInputFileName = nullptr;
    QPushButton* btnLoadVideo = nullptr;
    QGroupBox* GroupBox2 = nullptr;  // "File Output"
    QLabel* Label1 = nullptr;
    QLineEdit* txtOutputFolder = nullptr;
    QPushButton* btnFindFolder = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* txtOutputFileName = nullptr;
    QLabel* Label3 = nullptr;
    QGroupBox* GroupBox1 = nullptr;  // "Video Interval"
    QRadioButton* rbMilliseconds = nullptr;
    QLineEdit* txtMilliseconds = nullptr;
    QLabel* Label4 = nullptr;
    QRadioButton* rbThumbCount = nullptr;
    QLineEdit* txtThumbCount = nullptr;
    QLabel* Label5 = nullptr;
    QGroupBox* GroupBox4 = nullptr;  // "Skip Milliseconds"
    QLabel* Label6 = nullptr;
    QLineEdit* txtSkipFront = nullptr;
    QLabel* Label7 = nullptr;
    QLineEdit* txtSkipBack = nullptr;
    QCheckBox* chkSmartFrames = nullptr;  // "Avoid blank and blurred frames", for the selected videos
    QPushButton* btnStart = nullptr;
    QPushButton* btnCancel = nullptr;
    QFrame* Panel1 = nullptr;
    QTreeWidget* BatchList = nullptr;
    QPushButton* btnQueueDelete = nullptr;
    platform::FileDialogOptions OpenDialog;

    // ---- Dialog state ----
    batch::SessionSource* sessions_ = nullptr;
    int jobs_ = 1;  // videos a run takes at once ([Setup] BatchJobs)
    TBatchItem* CurrentItem = nullptr;  // the item in the fields when exactly one row is selected
    int32_t MsValue = 500;   // the last integer found in txtMilliseconds
    int32_t CountValue = 10;  // the last integer found in txtThumbCount
    bool Syncing = false;    // the interval coupling is running

    // ---- Handlers ----
    void btnLoadVideoClick();
    void BatchListClick();
    void txtMillisecondsChange() { SetByMilliseconds(); }
    void txtThumbCountChange() { SetByThumbCount(); }
    void rbMillisecondsClick();
    void rbThumbCountClick();
    void txtOutputFolderExit();
    void chkSmartFramesClick(bool checked);
    void btnFindFolderClick();
    void btnQueueDeleteClick();
    void btnStartClick();
    void btnCancelClick() { close(); }
    void FormCloseQuery();
    void done(int result) override;

    // ---- Showing and using the fields ----
    void ShowItem(TBatchItem* item);
    void ShowNoSelection();
    void EnableFields() { SetFieldsEnabled(true); }
    void SetByMilliseconds();
    void SetByThumbCount();
    // True when the fields may be used; otherwise the first problem is shown and its field focused.
    bool Validate();
    void ApplyToSelected();

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // ---- Layout (ufrmAutoThumbsLayout.cpp) ----
    void CreateControls();
    void CreateInputGroup();
    void CreateOutputGroup();
    void CreateIntervalGroup();
    void CreateSkipGroup();
    void CreateQueuePanel();
    void ConnectHandlers();

    // ---- Queue (ufrmAutoThumbsQueue.cpp) ----
    void AddToQueue(std::unique_ptr<TBatchItem> item);
    void GiveInterval(TBatchItem& item) const;
    void RemoveRow(int row);
    void RefreshRow(QTreeWidgetItem* row);
    TBatchItem* ItemOf(QTreeWidgetItem* row) const;
    QList<QTreeWidgetItem*> SelectedRows() const;
    QList<TBatchItem*> AllItems() const;

    // ---- Fields (ufrmAutoThumbsFields.cpp) ----
    void ShowSummary(const TBatchItem& summary);
    void SetFieldsEnabled(bool enabled);

    // The other interval edit's value for a video of `duration` ms; none leaves the edit alone.
    using TIntervalEstimate = std::optional<int64_t> (*)(int64_t duration, int32_t value);
    void SyncInterval(QLineEdit* box, int32_t& value, QRadioButton* radio, QLineEdit* other, TIntervalEstimate estimate);

    // ---- Checking (ufrmAutoThumbsApply.cpp) ----
    bool ValidateFolder();
    bool ValidateInterval();
    bool ValidateSkips();
    // `box` holds an integer of at least `minimum`; the messages name what is wrong otherwise.
    bool ValidateInteger(QLineEdit* box, int minimum, const QString& notInteger, const QString& tooSmall);
    bool ValidateFileName();
    void Refuse(const QString& message, QWidget* focus);

    bool SavedByMilliseconds = true;  // the saved "AutoThumbBy", read at each opening
    bool SmartFramesChoice = false;   // the last choice of the check box, which new videos get
    QPointer<TfrmConsole> Console;
    bool Applying = false;  // ApplyToSelected is running; the focus moves it makes apply nothing more
    bool ApplyRefused = false;  // the last ApplyToSelected found a field it could not use
    // The boxes' exit handlers run only while this lives. Declared last, so it goes first when the
    // dialog is destroyed: the boxes, which outlive the dialog's members, call no handler then.
    QObject exitHandlers;
};
