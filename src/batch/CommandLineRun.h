#pragma once

#include <QStringList>

namespace core {
class IniFile;
}

// The command-line batch over `args` (the arguments without the program path), run on the calling
// thread with no window: one batch over every video before the folder, with the thumbnail settings
// of `settings`. Console lines go to standard output, followed by each video's duration; the
// one-time video mode hint and warnings go to standard error. Returns the exit status: 0 when the
// run reported no error line, 1 when it reported one or left a video out, 2 when no run took place
// (the reason on standard error).
int RunCommandLine(const QStringList& args, core::IniFile& settings);
