/*
 * Creates labels sized to their text and resizes them when the text changes, keeping the edge
 * their alignment anchors.
 */
#include "platform/AutoSizeLabel.h"

#include <QLabel>

namespace platform {

QLabel* newAutoSizeLabel(const QString& text, QWidget* parent, QPoint topLeft)
{
    auto* label = new QLabel(text, parent);
    label->move(topLeft);
    label->adjustSize();
    return label;
}

void setLabelText(QLabel* label, const QString& text)
{
    // Read before the resize: right() is x + width − 1, so a label at x 100 and width 50 has right
    // 149; shrunk to width 30 it moves to 149 − 30 + 1 = 120.
    const int right = label->geometry().right();
    label->setText(text);
    label->adjustSize();
    if (label->alignment() & Qt::AlignRight)
        label->move(right - label->width() + 1, label->y());
}

}  // namespace platform
