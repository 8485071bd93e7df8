/*
 * Widget that shows presented frames and reports mouse moves and releases as signals. Frames are
 * copied into its image and painted scaled over the whole widget. The graph link is kept in step
 * through setFilterGraph. The mixing renderer's availability is a process-wide answer that tests
 * can replace.
 */
#include "media/VideoWindow.h"

#include "media/FilterGraph.h"

#include <QMouseEvent>
#include <QPainter>

namespace media {

namespace {
// Unset means no test has replaced the answer, so value_or gives true.
std::optional<bool> mixingRendererOverride;
}

VideoWindow::VideoWindow(QWidget* parent) : QWidget(parent)
{
    // Each paint covers the whole rect, with black or the image, so Qt need not erase the
    // background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Move events arrive even with no button held, so mouseMoved follows the pointer.
    setMouseTracking(true);
}

VideoWindow::~VideoWindow()
{
    // Detaches through setFilterGraph so any attached graph hears of it before the window goes.
    setFilterGraph(nullptr);
}

void VideoWindow::setFilterGraph(FilterGraph* graph)
{
    // Setting the same graph again would otherwise detach and reattach it.
    if (graph_ == graph)
        return;
    if (graph_)
        graph_->detachVideoWindow(this);
    graph_ = graph;
    if (graph_)
        graph_->attachVideoWindow(this);
}

void VideoWindow::present(const QImage& frame)
{
    image_ = frame;
    update();
}

void VideoWindow::clearImage()
{
    image_ = QImage();
    update();
}

QImage VideoWindow::currentImage() const
{
    // In Normal mode the presented frame is still painted, but none is handed out.
    return mode_ == Mode::VMR ? image_ : QImage();
}

QSize VideoWindow::nativeVideoSize() const
{
    return image_.size();
}

bool VideoWindow::mixingRendererAvailable()
{
    // The mixing renderer is our own widget, so it is there unless a test says otherwise.
    return mixingRendererOverride.value_or(true);
}

void VideoWindow::setMixingRendererAvailableForTesting(std::optional<bool> available)
{
    mixingRendererOverride = available;
}

void VideoWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (image_.isNull())
        painter.fillRect(rect(), Qt::black);
    else
        painter.drawImage(rect(), image_);
}

void VideoWindow::mouseMoveEvent(QMouseEvent* event)
{
    emit mouseMoved(event->position().toPoint());
}

void VideoWindow::mouseReleaseEvent(QMouseEvent* event)
{
    emit mouseReleased(event->position().toPoint());
}

}  // namespace media

#include "moc_VideoWindow.cpp"
