#pragma once

#include "batch/ufrmAutoThumbs.h"
#include "batch/ufrmConsole.h"

class TfrmMain;

namespace app {

// The batch setup dialog and the progress console, created beside the main window and handed to
// it and to each other, as the program runs them. Destroy it before the main window, whose
// children they are; the console goes first, since it waits for a live run whose items the
// dialog owns.
class BatchWindows {
public:
    explicit BatchWindows(TfrmMain& main);
    BatchWindows(const BatchWindows&) = delete;
    BatchWindows& operator=(const BatchWindows&) = delete;

    TfrmAutoThumbs& AutoThumbs() { return autoThumbs_; }
    TfrmConsole& Console() { return console_; }

private:
    TfrmAutoThumbs autoThumbs_;
    TfrmConsole console_;  // declared last: destroyed first
};

}  // namespace app
