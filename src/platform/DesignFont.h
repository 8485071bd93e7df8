#pragma once

#include <QFont>

namespace platform {

// The font every window is laid out for. The design font is the 8-point "MS Sans Serif" at 11
// pixels; Liberation Sans (fonts-liberation) at the same pixel size has the closest widths.
QFont DesignFont();

// Makes the design font the application's font, so every window, dialog and message box uses it.
void useDesignFont();

}  // namespace platform
