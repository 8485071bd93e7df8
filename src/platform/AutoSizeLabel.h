#pragma once

#include <QPoint>
#include <QString>

class QLabel;
class QWidget;

namespace platform {

// A label that sizes itself to its text, as the design's labels do, with its top-left corner at
// `topLeft`.
QLabel* newAutoSizeLabel(const QString& text, QWidget* parent, QPoint topLeft);

// Gives an auto-sized label a new text: it grows or shrinks with it, and a right-aligned label keeps
// its right edge where a left-aligned one keeps its left edge.
void setLabelText(QLabel* label, const QString& text);

}  // namespace platform
