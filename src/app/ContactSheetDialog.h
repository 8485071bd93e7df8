#pragma once

#include "session/ThumbnailSettings.h"
#include "thumbs/ContactSheet.h"

#include <QDialog>
#include <QImage>
#include <QStringList>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QSpinBox;
class QThread;
class TWatermark;

namespace app {

class GatheredMessages;

// What a sheet of the window's video is made with: the window's thumbnail settings and watermark
// as they stand when the dialog opens.
struct SheetSource {
    QString video;
    session::ThumbnailSettings settings;
    std::shared_ptr<const TWatermark> watermark;
    bool deinterlace = true;
    thumbs::SheetStyle style;
};

// Tools > Contact Sheet...: columns, rows, evenly or at scene changes, and the file to write; "Make
// Sheet" makes it in a session of its own on another thread, so the window stays live, and then
// shows the written sheet. An existing file is replaced only when the user says so.
class ContactSheetDialog : public QDialog {
    Q_OBJECT
public:
    explicit ContactSheetDialog(QWidget* parent = nullptr);
    ~ContactSheetDialog() override;

    // Shows the dialog modally for `source`'s video; the file name starts as <video>_sheet.jpg.
    void run(const SheetSource& source);

    // The sheet last shown; null before one was made.
    const QImage& shownSheet() const { return shownSheet_; }

public slots:
    void reject() override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void createControls();
    void browse();
    void make();
    void sheetMade();
    void setBusy(bool busy);
    void showSheet(const QImage& sheet);
    void fitSheet();
    // What the worker's thread does: open, place, make, save. Its messages are gathered.
    void makeOnWorker(const QString& fileName, int columns, int rows, bool sceneChanges);

    QSpinBox* columns_ = nullptr;
    QSpinBox* rows_ = nullptr;
    QRadioButton* evenly_ = nullptr;
    QRadioButton* sceneChanges_ = nullptr;
    QLineEdit* fileName_ = nullptr;
    QPushButton* browse_ = nullptr;
    QPushButton* make_ = nullptr;
    QPushButton* close_ = nullptr;
    QLabel* status_ = nullptr;
    QScrollArea* sheetArea_ = nullptr;
    QLabel* sheet_ = nullptr;

    SheetSource source_;
    QThread* worker_ = nullptr;
    // The message route while the worker runs: what it reports is shown once it has finished.
    std::unique_ptr<GatheredMessages> workerMessages_;
    QString savedFile_;  // written by the worker, read once it has finished
    QImage shownSheet_;
};

}  // namespace app
