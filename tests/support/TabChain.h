#pragma once

#include <QList>

class QWidget;

namespace testsupport {

// The widgets Tab visits in turn, from `start` (which takes the focus first; its window must be the
// active one) until the focus comes back to it.
QList<QWidget*> TabChain(QWidget* start);

}  // namespace testsupport
