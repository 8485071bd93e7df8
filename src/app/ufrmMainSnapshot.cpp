// The main window's frame grab: the session's grab of the frame on screen, and its fitted preview.
#include "app/ufrmMain.h"

#include "app/ufrmMainPlayback.h"
#include "thumbs/ImageEnView.h"
#include "thumbs/JpegConv.h"

#include <QSlider>

bool TfrmMain::GrabFrame(QImage& bitmap)
{
    if (session_->grabFrame(bitmap))
        return true;
    SetSnapshotAvailable(false);
    return false;
}

bool TfrmMain::TakeSnapshot()
{
    if (session_->TakeSnapshot())
        return true;  // shown by showSnapshot
    SetSnapshotAvailable(false);
    return false;
}

// The frame fitted into the box, as the thumbnail will be.
void TfrmMain::showSnapshot(const QImage& fullFrame)
{
    session_->setFullFrame(fullFrame);
    QImage preview = fullFrame;
    const int height = GetThumbHeight();
    const int width = GetThumbWidth();
    ResampleToFit(preview, width, height, CurrentResampleFilter());
    ImageSnapshot->Assign(preview);
    SetSnapshotAvailable(true);
}

void TfrmMain::btnSnapshotClick()
{
    TakeSnapshot();
    transport_.tbVideoSlider->setFocus();
}
