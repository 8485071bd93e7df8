#pragma once

#include "session/ThumbnailSession.h"
#include "session/ThumbnailSettings.h"

#include <memory>

namespace core {
class IniFile;
}

namespace session {

// The thumbnail settings kept in the settings file's [Setup] section, read as the main window reads
// them into its controls.
ThumbnailSettings readThumbnailSettings(const core::IniFile& ini);

// Whether interlaced pictures are deinterlaced ([Setup] Deinterlace, on by default).
bool readDeinterlace(const core::IniFile& ini);

// A headless session set up as the settings file says: thumbnail settings, watermark ([Watermark];
// a picture that cannot be loaded is reported and leaves no watermark) and deinterlacing.
std::unique_ptr<ThumbnailSession> sessionFromSettings(const core::IniFile& ini);

}  // namespace session
