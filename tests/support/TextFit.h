#pragma once

#include <QStringList>

class QWidget;

namespace testsupport {

// The texts of `window`'s visible labels, buttons, group boxes and read-only memos that would not show
// whole at their font: each as "<class> <object name> \"<text>\"". A label counts as cut when it
// grew past its parent's edge or a later sibling covers it.
QStringList CutTexts(const QWidget* window);

}  // namespace testsupport
