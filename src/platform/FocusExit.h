#pragma once

#include <functional>

class QLineEdit;
class QObject;

namespace platform {

// Runs `handler` whenever the focus leaves the box for another control, whether its text changed or
// not (Qt's editingFinished skips an unchanged text), and when Return is pressed in it. A pop-up menu
// or another window taking the focus leaves the box the window's focused control, so it does not
// count. The handler runs only while `context` exists.
void connectExitHandler(QLineEdit* box, QObject* context, std::function<void()> handler);

}  // namespace platform
