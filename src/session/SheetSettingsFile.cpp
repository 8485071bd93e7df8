/*
 * Reads the contact sheet's look from the [Sheet] section. It starts from a default SheetStyle and
 * replaces each field the file holds: colours are parsed and checked, and pixel sizes are clamped
 * into fixed ranges.
 */
#include "session/SheetSettingsFile.h"

#include "core/IniFile.h"

#include <algorithm>

namespace session {

namespace {

const QString kSheet = QStringLiteral("Sheet");

QColor readColour(const core::IniFile& ini, const QString& key, const QColor& defaultColour)
{
    // The default is handed to the file as its name, so a missing key parses back to the default.
    // A value QColor cannot parse also falls back to the default.
    const QColor colour = QColor::fromString(ini.readString(kSheet, key, defaultColour.name()));
    return colour.isValid() ? colour : defaultColour;
}

// Sizes the sheet cannot be drawn with (none, or larger than the tiles) keep within bounds.
int readPixels(const core::IniFile& ini, const QString& key, int defaultPixels, int least, int most)
{
    // An out-of-range number is pulled to the nearest bound rather than rejected: a HeaderFontSize
    // of 200 becomes 96, and a Margin of -5 becomes 0.
    return std::clamp(ini.readInteger(kSheet, key, defaultPixels), least, most);
}

}  // namespace

thumbs::SheetStyle readSheetStyle(const core::IniFile& ini)
{
    thumbs::SheetStyle style;
    // The font family is taken as written, with no check.
    style.fontFamily = ini.readString(kSheet, QStringLiteral("FontName"), style.fontFamily);
    style.headerPixels = readPixels(ini, QStringLiteral("HeaderFontSize"), style.headerPixels, 6, 96);
    style.timePixels = readPixels(ini, QStringLiteral("TimeFontSize"), style.timePixels, 6, 96);
    style.background = readColour(ini, QStringLiteral("Background"), style.background);
    style.headerColour = readColour(ini, QStringLiteral("HeaderColor"), style.headerColour);
    style.timeColour = readColour(ini, QStringLiteral("TimeColor"), style.timeColour);
    style.outlineColour = readColour(ini, QStringLiteral("OutlineColor"), style.outlineColour);
    style.margin = readPixels(ini, QStringLiteral("Margin"), style.margin, 0, 200);
    style.gap = readPixels(ini, QStringLiteral("Gap"), style.gap, 0, 200);
    return style;
}

}  // namespace session
