#pragma once

#include <QFont>
#include <memory>

class QFontDialog;
class QWidget;

namespace platform {

// Qt's font dialog offering only what a font is chosen by here: face, style and size. Its effects
// (strikeout, underline) and its list of writing systems are left out.
std::unique_ptr<QFontDialog> newFontDialog(const QFont& initial, QWidget* parent);

}  // namespace platform
