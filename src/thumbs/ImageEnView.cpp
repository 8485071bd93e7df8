#include "thumbs/ImageEnView.h"

#include <QAction>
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

bool fitsIn(QSize size, QSize room)
{
    return size.width() <= room.width() && size.height() <= room.height();
}

}  // namespace

thumbs::ImageEnView::ImageEnView(QWidget* parent) : QAbstractScrollArea(parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(kFrame);
    setFocusPolicy(Qt::NoFocus);
}

void thumbs::ImageEnView::Assign(const QImage& picture)
{
    picture_.Assign(picture);
    Refresh();
}

void thumbs::ImageEnView::clear()
{
    picture_.clear();
    cleared_ = true;
    repaintPicture();
}

void thumbs::ImageEnView::loadFromFile(const QString& path)
{
    picture_.loadFromFile(path);
    Refresh();
}

void thumbs::ImageEnView::Refresh()
{
    cleared_ = false;
    repaintPicture();
}

void thumbs::ImageEnView::setActualSize(bool actual)
{
    actualSize_ = actual;
    if (actualSizeItem_)
        actualSizeItem_->setChecked(actual);
    repaintPicture();
}

void thumbs::ImageEnView::addActualSizeItem()
{
    actualSizeItem_ = new QAction(QStringLiteral("Actual Size"), this);
    actualSizeItem_->setCheckable(true);
    actualSizeItem_->setChecked(actualSize_);
    connect(actualSizeItem_, &QAction::toggled, this, &thumbs::ImageEnView::setActualSize);
    addAction(actualSizeItem_);
    setContextMenuPolicy(Qt::ActionsContextMenu);
}

void thumbs::ImageEnView::repaintPicture()
{
    shown_ = QImage();
    updateScrollBars();
    viewport()->update();
}

// Bars only at actual size, for a picture larger than the view. One that fits the view without bars
// gets none, even when bars shown before left too little room for it.
void thumbs::ImageEnView::updateScrollBars()
{
    const QSize size = actualSize_ && !cleared_ ? picture_.bitmap().size() : QSize();
    const QSize whole = maximumViewportSize();
    const QSize room = fitsIn(size, whole) ? whole : viewport()->size();
    fit(horizontalScrollBar(), size.width(), room.width());
    fit(verticalScrollBar(), size.height(), room.height());
}

QImage thumbs::ImageEnView::shownPicture() const
{
    const QImage composed = picture_.composed();
    const QSize room = viewport()->size();
    if (actualSize_ || composed.isNull() || fitsIn(composed.size(), room) || room.isEmpty())
        return composed;
    return composed.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

QPoint thumbs::ImageEnView::pictureOrigin(QSize size) const
{
    const QSize room = viewport()->size();
    return QPoint(origin(size.width(), room.width(), horizontalScrollBar()->value()),
                  origin(size.height(), room.height(), verticalScrollBar()->value()));
}

// The bars come and go with the room they leave, so the ranges follow every change of the view's
// size, and a picture scaled to fit is scaled again.
bool thumbs::ImageEnView::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::Resize) {
        shown_ = QImage();
        updateScrollBars();
    }
    return QAbstractScrollArea::viewportEvent(event);
}

void thumbs::ImageEnView::scrollContentsBy(int, int)
{
    viewport()->update();
}

void thumbs::ImageEnView::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), picture_.background());
    if (cleared_)
        return;
    if (shown_.isNull())
        shown_ = shownPicture();
    if (!shown_.isNull())
        painter.drawImage(pictureOrigin(shown_.size()), shown_);
}

#include "moc_ImageEnView.cpp"
