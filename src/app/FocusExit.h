#pragma once

#include <functional>

class QLineEdit;

// Runs `handler` whenever the box loses the focus, whether its text changed or not (Qt's
// editingFinished skips an unchanged text), and when Return is pressed in it.
void ConnectExitHandler(QLineEdit* box, std::function<void()> handler);
