#pragma once

#include <QString>

// Whether writing a file under `target` would replace `source` or the file it links to: the entry
// at `target` is the same file (same device and inode). A link at `target` is not followed, since
// a write replaces the link itself. False when either name does not exist.
bool WouldReplace(const QString& target, const QString& source);
