#pragma once

#include "thumbs/ContactSheet.h"

namespace core {
class IniFile;
}

namespace session {

// How contact sheets look, from the settings file's [Sheet] section: FontName, HeaderFontSize and
// TimeFontSize (pixels), Background, HeaderColor, TimeColor and OutlineColor (#rrggbb or a colour
// name), Margin and Gap (pixels). A missing or unusable value keeps its default.
thumbs::SheetStyle readSheetStyle(const core::IniFile& ini);

}  // namespace session
