#include "thumbs/ImageEnView.h"

#include <QEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace {

constexpr int kFrame = 2;  // sunken frame drawn around the picture

// Scroll range and page of one direction for a picture `length` long in a view `room` long.
void fit(QScrollBar* bar, int length, int room)
{
    bar->setRange(0, std::max(0, length - room));
    bar->setPageStep(room);
    bar->setSingleStep(std::max(1, room / 10));
}

// Where a picture `length` long starts in a view `room` long scrolled to `scrolled`.
int origin(int length, int room, int scrolled)
{
    return length <= room ? (room - length) / 2 : -scrolled;
}

}  // namespace

TImageEnView::TImageEnView(QWidget* parent) : QAbstractScrollArea(parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(kFrame);
}

void TImageEnView::Assign(const QImage& picture)
{
    picture_.Assign(picture);
    Update();
}

void TImageEnView::Clear()
{
    picture_.Clear();
    Update();
}

void TImageEnView::LoadFromFile(const QString& path)
{
    picture_.LoadFromFile(path);
    Update();
}

void TImageEnView::Update()
{
    updateScrollBars();
    viewport()->update();
}

// A picture that fits the view without bars gets none, even when bars shown before left too little
// room for it.
void TImageEnView::updateScrollBars()
{
    const QSize size = picture_.Bitmap().size();
    const QSize whole = maximumViewportSize();
    const QSize room = size.width() <= whole.width() && size.height() <= whole.height() ? whole : viewport()->size();
    fit(horizontalScrollBar(), size.width(), room.width());
    fit(verticalScrollBar(), size.height(), room.height());
}

QPoint TImageEnView::pictureOrigin(QSize size) const
{
    const QSize room = viewport()->size();
    return QPoint(origin(size.width(), room.width(), horizontalScrollBar()->value()),
                  origin(size.height(), room.height(), verticalScrollBar()->value()));
}

// The bars come and go with the room they leave, so the ranges follow every change of the view's size.
bool TImageEnView::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::Resize)
        updateScrollBars();
    return QAbstractScrollArea::viewportEvent(event);
}

void TImageEnView::scrollContentsBy(int, int)
{
    viewport()->update();
}

void TImageEnView::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), picture_.Background());
    const QImage shown = picture_.Composed();
    if (!shown.isNull())
        painter.drawImage(pictureOrigin(shown.size()), shown);
}

#include "moc_ImageEnView.cpp"
