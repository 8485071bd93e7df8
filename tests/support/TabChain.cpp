/*
 * Focuses `start`, then records each focused widget and presses Tab on it, until focus returns to
 * the first recorded, no widget has focus, or 200 are recorded.
 */
#include "support/TabChain.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

namespace testsupport {

QList<QWidget*> TabChain(QWidget* start)
{
    constexpr int kMaxStops = 200;
    QList<QWidget*> chain;
    start->setFocus(Qt::TabFocusReason);
    QWidget* current = QApplication::focusWidget();
    while (current != nullptr && chain.size() < kMaxStops) {
        chain << current;
        QTest::keyClick(current, Qt::Key_Tab);
        current = QApplication::focusWidget();
        if (current == chain.front())
            break;
    }
    return chain;
}

}  // namespace testsupport
