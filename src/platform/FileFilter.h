#pragma once

#include <QString>

namespace platform {

// Converts a filter of the "Label|*.a;*.b|Label|*.*" form into Qt's "Label (*.a *.b);;Label (*)".
// A label's own trailing "(...)" is replaced by the patterns, so they are not shown twice.
QString toQtNameFilter(const QString& filter);

// The open dialogs' filter for videos: the five classic video types first, then the containers
// FFmpeg plays here as well; then every file.
QString movieFilesFilter();

}  // namespace platform
