// The main window's frame grab: the frame on screen into FullFrame and its fitted preview.
#include "app/ufrmMain.h"

#include "app/ufrmMainPlayback.h"
#include "core/uLibPivex.h"
#include "thumbs/ImageEnView.h"
#include "thumbs/JpegConv.h"

#include <QSlider>

namespace {

const QString kUnableToGrab = QStringLiteral(
    "Unable to grab a snapshot.\r\n"
    "Try changing the video mode\r\n"
    "Select \"Change Video Mode\" from the tools Menu.\r\n"
    "\r\n"
    "Make sure the video is not corrupt and proper codecs are installed");
const QString kNoVideo = QStringLiteral("Unable to grab a snapshot: the file has no video, only sound.");

}  // namespace

bool TfrmMain::GrabFrame(QImage& bitmap)
{
    try {
        bitmap = QImage();
        bitmap = playback->FrameOnScreen();
        if (bitmap.width() < 1 || bitmap.height() < 1) {
            RouteMessage(openedAudioOnly ? kNoVideo : kUnableToGrab);
            SetSnapshotAvailable(false);
            return false;
        }
        return true;
    } catch (const std::exception& error) {
        RouteMessage(QStringLiteral("Error taking snapshot: ") + QString::fromUtf8(error.what()));
        return false;
    }
}

bool TfrmMain::TakeSnapshot()
{
    if (!GrabFrame(fullFrame))
        return false;
    fullFrame = fullFrame.convertToFormat(QImage::Format_BGR888);
    QImage preview = fullFrame;
    const int height = GetThumbHeight();
    const int width = GetThumbWidth();
    ResampleToFit(preview, width, height, currentResampleFilter);
    ImageSnapshot->Assign(preview);
    SetSnapshotAvailable(true);
    return true;
}

void TfrmMain::btnSnapshotClick()
{
    TakeSnapshot();
    transport.tbVideoSlider->setFocus();
}
