#pragma once

#include "app/StartupChecks.h"
#include "app/ufrmMainPlayback.h"
#include "app/ufrmMainState.h"
#include "batch/SessionSource.h"
#include "platform/CallQueue.h"
#include "platform/Dialogs.h"
#include "session/ThumbnailSession.h"
#include "thumbs/Resampler.h"

#include <QMainWindow>

#include <QIcon>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSlider;
class QToolBar;
class QToolButton;
class QWidget;
class TBatchItem;
namespace core {
class IniFile;
}
namespace thumbs {
class ImageEnView;
}
class TAboutBox;
class TWatermark;
class TfrmAutoThumbs;
class TfrmConsole;
class TfrmVideoMode;
class TfrmWatermark;
namespace app {
class ContactSheetDialog;
class WindowPlayer;
}

// The main window: the program's hub and a view of its thumbnail session. Its frame (layout, menus,
// enabling, resizing, creation and destruction with the settings) is in ufrmMain.cpp and
// ufrmMainLayout.cpp; each subsystem's operations are in a ufrmMain*.cpp of their own. It owns its
// parts from construction to destruction and shows them to others only through the operations
// below. Its thumbnail controls write the session's settings as they change; the batch contract's
// operations are the session's, driving the window's own playback. A batch run from its dialog
// drives a headless session of its own on the worker's thread, which the window shows as it goes.
// Every control carries its name as its object name, which is how tests and tools find them.
class TfrmMain : public QMainWindow, public TfrmMainParent, public batch::SessionSource {
    Q_OBJECT
public:
    // Creation runs the start-up checks first, with `startup`; when they fail it sets up nothing more.
    explicit TfrmMain(QWidget* parent = nullptr, const app::StartupServices& startup = app::StartupServices::System());
    ~TfrmMain() override;

    // ---- What the program entry hands over ----
    // The progress console the batch runs go through; created by the program entry after this window.
    void SetConsole(TfrmConsole* console) { console_ = console; }
    // The batch setup dialog "Batch Mode" opens; created by the program entry after this window.
    void SetAutoThumbs(TfrmAutoThumbs* autoThumbs) { autoThumbs_ = autoThumbs; }
    // Opens `fileName` as File > Open does, once the window shows (the desktop's "Open With").
    void openWhenShown(const QString& fileName);
    // The settings pass of the destruction, run early so that the program's exit status can tell
    // whether it failed (after the failure was shown); the destruction then writes nothing more.
    bool WriteSettings();

    // ---- State and parts ----
    const app::MainWindowState& State() const { return state_; }
    // Opening a video moves to "video open" (true); closing returns every command to "no video".
    // Either way the snapshot state is reset.
    void SetVideoOpen(bool open);
    // The snapshot state: enables "&Save", "&Copy Snapshot" and btnSaveThumb; false clears ImageSnapshot.
    void SetSnapshotAvailable(bool available);
    void SetVideoSize(int32_t width, int32_t height);
    void SetVideoMode(media::VideoMode mode) { state_.VideoMode = mode; }
    void SetShowRenderMessage(bool show) { state_.ShowRenderMessage = show; }
    app::MainPlayback& Playback() { return *playback_; }
    TWatermark& UserWatermark() { return session_->watermark(); }
    // The last grabbed frame at the video's own size; 24 bits per pixel after TakeSnapshot.
    const QImage& FullFrame() const { return session_->fullFrame(); }
    bool SnapshotAvailable() const { return snapshotAvailable_; }
    // The filter the next snapshot and save use; the first in the list until the list selects.
    TResampleFilter CurrentResampleFilter() const { return session_->settings().filter; }
    session::ThumbnailSession& Session() { return *session_; }
    const platform::FileDialogOptions& OpenDialogOptions() const { return OpenDialog; }
    const QList<QIcon>& Glyphs() const { return transport_.ImageList1; }  // by app::PlaybackGlyph index
    const platform::FileDialogOptions& SaveDialogOptions() const { return SaveDialog1; }

    // ---- Thumbnail settings as the session uses them (each writes the clamped value into its box) ----
    int GetThumbWidth();   // 10 .. 2 x VideoWidth; VideoWidth / 2 when the box holds no integer
    int GetThumbHeight();  // 10 .. 2 x VideoHeight; VideoHeight / 2 when the box holds no integer
    int GetJPEGQuality();  // 1 .. 100; 90 when the box holds no integer

    // ---- The batch contract: the session's, on the window's playback (ufrmMainBatchOperations.cpp) ----
    // Opening holds the first frame, so the batch positions are exact.
    bool OpenVideoFile(const QString& fileName) override;
    media::SkipResult SkipMilliseconds(int64_t distanceMs, int64_t endMarginMs) override;
    void SkipFrames(int32_t frames) override;
    int64_t GetDuration() override;
    void PreviousChapter() override;
    // Fills FullFrame with the frame on screen and shows it fitted into the box.
    bool TakeSnapshot() override;
    // Shapes FullFrame into the box, merges the watermark and writes a JPEG, whatever the extension.
    bool SaveThumb(const QString& fileName) override;

    // ---- Batch runs from the dialog (ufrmMainBatchRuns.cpp) ----
    void prepareRun() override;
    std::unique_ptr<TfrmMainParent> createSession(int decoderThreads) override;  // on a worker's thread
    void runEnded() override;
    // Runs before each seek of a run's session, on the worker's thread: a test holds a seek open with it.
    void setBeforeBatchSeekForTesting(std::function<void()> hook) { beforeBatchSeek_ = std::move(hook); }

    // ---- Menu items that open other windows ----
    void ChangeVideoMode1Click();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // ---- Layout (ufrmMainLayout.cpp) ----
    void CreateControls();
    void CreateVideoArea(QWidget* client);
    void CreateVideoControls(QWidget* client);
    void CreateSnapshotControls(QWidget* client);
    void CreateSaveControls(QWidget* client);
    void CreateGlyphs();
    void CreateMenus();
    void CreateDialogOptions();
    void NameControls();

    // ---- Creation and destruction (ufrmMain.cpp) ----
    void CreatePlayback();
    void ConnectFrameControls();
    void FillResampleFilters();
    void ReadSetupSettings();
    void ReadWindowSize();
    void ReadVideoMode();
    void SelectRememberedFilter();
    void WriteSetupSettings();
    void WriteWindowSettings();

    // ---- Menu items of the frame ----
    void Exit1Click();  // also the close box
    void OnlineSupport1Click();
    void AutoThumbs1Click();
    void Watermarks1Click();
    void ShowFilters1Click();
    void ShowFilterTree1Click();
    void About1Click();
    // Tools > Contact Sheet...: a sheet of the open video, made with the window's settings.
    void showContactSheetDialog();

    // ---- Opening (ufrmMainOpening.cpp) ----
    void ConnectOpening();
    void btnOpenClick();
    void openChosen(const QString& fileName);
    bool OpenAndFollow(const QString& fileName);
    void FollowOpenDialog();
    bool OpenAndPlay(const QString& fileName);
    void CloseVideo();
    bool BuildFileGraph(const QString& fileName);
    void BuildDvdGraph(const QString& fileName);

    // ---- Frame grab and output (ufrmMainSnapshot.cpp, ufrmMainSaveThumb.cpp) ----
    void ConnectFrameGrabAndOutput();
    // Fills `bitmap` with the frame on screen. False (reported) when nothing could be grabbed.
    bool GrabFrame(QImage& bitmap);
    // What a session grabbed and saved, the window's own or a batch run's.
    void showSnapshot(const QImage& fullFrame);
    void showSavedThumbnail(const QString& fileName);
    void btnSnapshotClick();
    void btnSaveThumbClick();
    void tbJPEGQualityChange();
    void txtJPEGQualityExit();
    void CopySnapShot1Click();
    void CopyFullFrame1Click();

    // ---- Thumbnail shaping (ufrmMainShaping.cpp) ----
    // Connected to currentIndexChanged, so selecting the remembered filter runs it.
    void ConnectThumbnailShaping();
    void cmbResampleFilterClick();  // the list's text, matched exactly, picks the filter
    void txtThumbWidthExit();       // with a video open, the box shows the clamped width
    void txtThumbHeightExit();
    // The controls' values into the session's settings.
    void storeThumbnailSettings();

    // ---- Watermark (ufrmMainWatermark.cpp) ----
    void CreateWatermark();
    void AttachWatermark();
    void WriteWatermarkSettings();

    // ---- Batch runs from the dialog (ufrmMainBatchRuns.cpp) ----
    void connectBatchSession(session::ThumbnailSession& batchSession);
    void showBatchVideo(const QString& fileName, QSize videoSize, qint64 durationMs);
    void showBatchFrame(const QImage& frame, qint64 positionMs);
    void reopenAfterRun();

    // ---- Resizing ----
    QWidget* clientArea() const;
    QSize nonClientSize() const;
    void FormConstrainedResize();
    void FormResize();

    // ---- Controls (client coordinates of the central widget) ----
    app::PlaybackControls transport_;  // the video area and its controls, driven by the playback
    QLabel* Label2 = nullptr;
    QPushButton* btnOpen = nullptr;
    QLabel* Label1 = nullptr;


    QFrame* pnlVideoControls = nullptr;
    QLabel* Label11 = nullptr;
    QLabel* Label10 = nullptr;
    QLabel* Label12 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label7 = nullptr;
    QSlider* TrackBar1 = nullptr;  // decorative track behind the position slider
    QLabel* Label3 = nullptr;
    QToolBar* ToolBar = nullptr;
    QLabel* Label8 = nullptr;
    QToolBar* ToolBar1 = nullptr;

    thumbs::ImageEnView* ImageSnapshot = nullptr;
    thumbs::ImageEnView* ImageThumb = nullptr;

    QFrame* pnlSnapshotControls = nullptr;
    QLabel* Label4 = nullptr;
    QLineEdit* txtThumbWidth = nullptr;
    QLabel* Label5 = nullptr;
    QLineEdit* txtThumbHeight = nullptr;
    QLabel* Label9 = nullptr;
    QComboBox* cmbResampleFilter = nullptr;
    QPushButton* btnSnapshot = nullptr;

    QFrame* pnlSaveControls = nullptr;
    QLabel* Label13 = nullptr;
    QSlider* tbJPEGQuality = nullptr;
    QLineEdit* txtJPEGQuality = nullptr;
    QLabel* Label14 = nullptr;
    QLabel* lblFileSize = nullptr;
    QCheckBox* ckbTrimthumb = nullptr;
    QCheckBox* ckbCropThumb = nullptr;
    QPushButton* btnSaveThumb = nullptr;

    // ---- Main menu ----
    QMenu* File1 = nullptr;
    QAction* Open1 = nullptr;
    QAction* Save1 = nullptr;
    QAction* Exit1 = nullptr;
    QMenu* Edit1 = nullptr;
    QAction* Skorrel1 = nullptr;
    QAction* CopySnapShot1 = nullptr;
    QAction* CopyFullFrame1 = nullptr;
    QMenu* Tools1 = nullptr;
    QAction* BatchMode1 = nullptr;
    QAction* Watermark1 = nullptr;
    QAction* ChangeVideoMode1 = nullptr;
    QAction* ShowFilters1 = nullptr;
    QAction* ShowFilterTree1 = nullptr;
    QAction* contactSheetItem_ = nullptr;
    QMenu* Help1 = nullptr;
    QAction* OnlineSupport1 = nullptr;
    QAction* About1 = nullptr;

    // ---- Non-visual parts ----
    platform::FileDialogOptions OpenDialog;  // initialDir is the InitialDir setting
    platform::FileDialogOptions SaveDialog1;
    TfrmVideoMode* frmVideoMode = nullptr;  // a child dialog, created once
    TfrmWatermark* frmWatermark = nullptr;  // a child dialog, created once
    TAboutBox* AboutBox = nullptr;          // likewise
    app::ContactSheetDialog* contactSheetDialog_ = nullptr;  // created when first asked for

    // ---- Parts and state ----
    app::MainWindowState state_;
    std::unique_ptr<core::IniFile> iniFile_;  // open from creation to destruction
    std::unique_ptr<app::MainPlayback> playback_;
    std::unique_ptr<session::ThumbnailSession> session_;  // drives the playback above
    QString openedVideoFile_;  // the file being read; empty while none is open
    bool openedAudioOnly_ = false;  // the file being read has sound but no picture
    bool snapshotAvailable_ = false;
    bool watermarkRead_ = false;
    QString rememberedResampleFilter_;
    TfrmConsole* console_ = nullptr;
    TfrmAutoThumbs* autoThumbs_ = nullptr;
    // What a batch run from the dialog starts from and leaves: set on the window's thread before
    // the run, read by the worker's thread while it makes its session.
    struct BatchRunView {
        session::ThumbnailSettings settings;
        std::shared_ptr<const TWatermark> watermark;
        bool deinterlace = true;
        QString lastVideo;
        qint64 lastPositionMs = 0;
        QString lastThumbnail;
        const void* followed = nullptr;  // the session whose video the window shows; compared only
    } batchRun_;
    std::function<void()> beforeBatchSeek_;
    platform::CallQueue batchShown_;  // what a run's session did, shown on this thread

    friend class app::WindowPlayer;

    // The boxes' exit handlers run only while this lives. Declared last, so it goes first when the
    // window is destroyed: the boxes, which outlive the window's members, call no handler then.
    QObject exitHandlers_;
};
