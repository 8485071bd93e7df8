#pragma once

#include "media/VideoMode.h"

#include <cstdint>

namespace app {

// The main window's video state, which its parts read and only the window changes.
struct MainWindowState {
    bool VideoOpen = false;
    bool DvdMode = false;
    media::VideoMode VideoMode = media::VideoMode::NotChosen;
    bool ShowRenderMessage = true;  // the one-time video mode hint is still to be shown
    int32_t VideoWidth = 0;         // 0 or less: unknown
    int32_t VideoHeight = 0;
};

}  // namespace app
