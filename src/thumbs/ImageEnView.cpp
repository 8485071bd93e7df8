#include "thumbs/ImageEnView.h"

#include <QPainter>
#include <qdrawutil.h>

#include <algorithm>

namespace {
constexpr int kFrame = 2;  // sunken frame drawn around the picture
}

TImageEnView::TImageEnView(QWidget* parent) : QWidget(parent) {}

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

void TImageEnView::Update() { update(); }

QPoint TImageEnView::pictureOrigin(QSize size) const
{
    return QPoint(std::max(kFrame, (width() - size.width()) / 2), std::max(kFrame, (height() - size.height()) / 2));
}

void TImageEnView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), picture_.Background());
    qDrawShadePanel(&painter, rect(), palette(), true, kFrame);
    const QImage shown = picture_.Composed();
    if (!shown.isNull())
        painter.drawImage(pictureOrigin(shown.size()), shown);
}
