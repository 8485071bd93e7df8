/*
 * Opens a DVD from its IFO file, renders it into a FilterGraph, and paints the navigator's
 * selected menu button over each presented frame. `render` maps each navigator open result to a
 * Problem and renders a DvdInput built on the navigator. It then installs a frame overlay and only
 * then creates the DvdPlayback. The navigator is shared by the overlay closure and the playback
 * object, so it stays alive while either does. The playback forwards the navigator's time-code
 * signal and turns window points into coded-picture points for selecting and activating buttons.
 */
#include "media/DvdPlayback.h"

#include "media/DvdInput.h"
#include "media/FilterGraph.h"
#include "media/MediaError.h"
#include "platform/DevLog.h"

#include <QFileInfo>
#include <QPainter>

namespace media {

namespace {

// The selected button over a picture whose coded size is `videoSize`.
void paintHighlight(QImage& frame, const DvdHighlight& highlight, QSize videoSize)
{
    // A missing coded size would divide by zero below, and a fully transparent colour would paint
    // nothing.
    if (videoSize.isEmpty() || highlight.colour.alpha() == 0)
        return;
    // The scale factors map coded pixels to frame pixels. For example, 720x576 coded onto a
    // 1024x576 frame gives scaleX ≈ 1.422 and scaleY 1.0, so a button at x=100 with width 50 lands
    // at x≈142.2 with width ≈71.1.
    const double scaleX = static_cast<double>(frame.width()) / videoSize.width();
    const double scaleY = static_cast<double>(frame.height()) / videoSize.height();
    const QRectF area(highlight.area.x() * scaleX, highlight.area.y() * scaleY, highlight.area.width() * scaleX,
                      highlight.area.height() * scaleY);
    QPainter painter(&frame);
    painter.fillRect(area, highlight.colour);
}

}  // namespace

std::vector<DvdPlayback::Problem> DvdPlayback::render(FilterGraph& graph, const QString& ifoPath,
                                                       std::unique_ptr<DvdPlayback>& playback)
{
    // Resetting first leaves `playback` null on every early return below.
    playback.reset();
    DvdNavigator::OpenResult opened;
    std::shared_ptr<DvdNavigator> navigator = DvdNavigator::open(ifoPath, opened);
    // Each outcome other than Opened returns at once with its single Problem, before anything is
    // rendered.
    switch (opened) {
    case DvdNavigator::OpenResult::NotAFile: return {Problem::InvalidArgument};
    case DvdNavigator::OpenResult::VolumeMissing: return {Problem::VolumeInvalid};
    case DvdNavigator::OpenResult::NotADvd: return {Problem::VolumeUnknown};
    case DvdNavigator::OpenResult::Damaged: return {Problem::RenderFailed};
    case DvdNavigator::OpenResult::Opened: break;
    }
    try {
        // renderInput clears whatever the graph held before it builds the new one.
        graph.renderInput(std::make_shared<DvdInput>(navigator), QStringLiteral("DVD Navigator (%1)").arg(QFileInfo(ifoPath).fileName()),
                          ifoPath);
    } catch (const EMediaError& error) {
        qCDebug(lcSkorrel) << "DVD render:" << error.message();
        // The graph is cleared on failure so no half-built graph is left behind.
        graph.clearGraph();
        // No decoder for the pictures: the graph could be built with one.
        return {error.code() == VFW_E_CANNOT_RENDER ? Problem::DecodersMissing : Problem::RenderFailed};
    }
    // The coded size is taken once, after rendering, because button areas are given in it.
    const QSize videoSize = graph.codedVideoSize();
    // The closure holds its own copy of the shared navigator and the size. It paints only while
    // the navigator reports a highlight.
    graph.setFrameOverlay([navigator, videoSize](QImage& frame) {
        if (const std::optional<DvdHighlight> highlight = navigator->highlight())
            paintHighlight(frame, *highlight, videoSize);
    });
    // The constructor is private, so make_unique cannot reach it. The navigator is moved only
    // after the closure has copied it.
    playback.reset(new DvdPlayback(graph, std::move(navigator), videoSize));
    // A partial render still sets `playback`, so the caller gets a playing DVD together with
    // StreamsFailed.
    if (graph.streamLeftOut())
        return {Problem::StreamsFailed};
    return {};
}

DvdPlayback::DvdPlayback(FilterGraph& graph, std::shared_ptr<DvdNavigator> navigator, QSize videoSize)
    : graph_(graph), navigator_(std::move(navigator)), videoSize_(videoSize)
{
    // The connection uses `this` as context, so it ends when the playback is destroyed.
    connect(navigator_.get(), &DvdNavigator::timeCodeChanged, this, &DvdPlayback::timeCodeChanged);
}

// The window shows the whole picture scaled to its size.
QPoint DvdPlayback::toVideo(QPoint windowPoint, QSize windowSize) const
{
    // With either size empty the point is passed through unchanged, which also avoids dividing by
    // zero.
    if (windowSize.isEmpty() || videoSize_.isEmpty())
        return windowPoint;
    // Integer arithmetic truncates. For example, window 1440x1152 and video 720x576 map (301,201)
    // to (150,100).
    return QPoint(windowPoint.x() * videoSize_.width() / windowSize.width(),
                  windowPoint.y() * videoSize_.height() / windowSize.height());
}

// Over a still picture no new frame would show the newly selected button.
bool DvdPlayback::selectButtonAt(QPoint windowPoint, QSize windowSize)
{
    // The highlight is taken before and after the selection, so the picture is repainted only when
    // the selection actually changes.
    const std::optional<DvdHighlight> before = navigator_->highlight();
    const bool selected = navigator_->selectButtonAt(toVideo(windowPoint, windowSize));
    if (navigator_->highlight() != before)
        graph_.refreshOverlay();
    return selected;
}

bool DvdPlayback::activateButtonAt(QPoint windowPoint, QSize windowSize)
{
    // Activation does not refresh the overlay, unlike selection.
    return navigator_->activateButtonAt(toVideo(windowPoint, windowSize));
}

}  // namespace media

#include "moc_DvdPlayback.cpp"
