/*
 * Reads and writes a watermark's settings as integer, string and boolean keys of one INI section,
 * and tells whether the stored watermark is text. Reading fills a TWatermark field by field and
 * uses a default for each missing key. For an image watermark it then tries to load the picture
 * and falls back to no watermark if the load fails. It turns the escaped text into lines and reads
 * the font last through readFont. Writing stores the same keys with the reverse conversions:
 * colours go back to the 0x00BBGGRR integer and the lines are joined with CRLF and escaped.
 */
#include "watermark/WatermarkSettings.h"

#include "core/IniFile.h"
#include "core/uLibPivex.h"
#include "watermark/Watermark.h"

#include <algorithm>

namespace {

// Every key lives in this one section; the editor in ufrmWatermark.cpp keeps its ShowAnchors key
// under the same section name.
const QString kSection = QStringLiteral("Watermark");
constexpr int kMaxFontPoints = 1638;  // the largest size a font dialog offers

// Key names are ASCII literals, so converting them from Latin-1 leaves them unchanged.
QString key(const char* name)
{
    return QString::fromLatin1(name);
}

// Windows colour values are 0x00BBGGRR.
QColor colorFromWindows(int value)
{
    // Bits above the low 24 are dropped. For example the default 255 gives red 255, green 0, blue
    // 0, and 0x00FF8000 gives red 0, green 128, blue 255.
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

int colorToWindows(const QColor& color)
{
    // Alpha is not stored, so a colour read back through colorFromWindows is always opaque.
    return color.red() | (color.green() << 8) | (color.blue() << 16);
}

uint8_t readByte(const core::IniFile& ini, const char* name, int defaultValue)
{
    // Only the low byte is kept: a stored 258 reads as 2 and -1 reads as 255.
    return static_cast<uint8_t>(ini.readInteger(kSection, key(name), defaultValue) & 0xFF);
}

int readInt(const core::IniFile& ini, const char* name, int defaultValue)
{
    return ini.readInteger(kSection, key(name), defaultValue);
}

void readFont(const core::IniFile& ini, TWatermark& watermark)
{
    watermark.Font.setFamily(ini.readString(kSection, key("WatermarkFontName"), QStringLiteral("MS Sans Serif")));
    watermark.FontColor = colorFromWindows(readInt(ini, "WatermarkFontColor", 255));
    // The size is clamped to 1..kMaxFontPoints, so a stored 0 or a negative size reads as 1 and
    // 5000 reads as 1638.
    watermark.Font.setPointSize(std::clamp(readInt(ini, "WatermarkFontSize", 24), 1, kMaxFontPoints));
    watermark.Font.setBold(ini.readBool(kSection, key("WatermarkFontBold"), false));
    watermark.Font.setItalic(ini.readBool(kSection, key("WatermarkFontItalic"), false));
    watermark.Font.setUnderline(ini.readBool(kSection, key("WatermarkFontUnderline"), false));
    watermark.Font.setStrikeOut(ini.readBool(kSection, key("WatermarkFontStrikeout"), false));
}

}  // namespace

void watermark::readWatermarkKeys(const core::IniFile& ini, TWatermark& watermark)
{
    // The type is read first so that the image check below sees the stored type.
    watermark.WatermarkType = readByte(ini, "WatermarkType", TWatermark::TypeNone);
    watermark.OffsetX = readInt(ini, "WatermarkOffsetX", 0);
    watermark.OffsetY = readInt(ini, "WatermarkOffsetY", 0);
    watermark.Transparency = readInt(ini, "WatermarkTransparency", 200);
    watermark.ShadowRadius = readInt(ini, "WatermarkShadowRadius", 0);
    watermark.ShadowOffsetX = readInt(ini, "WatermarkShadowOffsetX", 3);
    watermark.ShadowOffsetY = readInt(ini, "WatermarkShadowOffsetY", 3);
    watermark.ImageFileName = ini.readString(kSection, key("WatermarkImageFileName"), QString());
    // An image watermark whose picture fails to load becomes TypeNone. An empty file name skips
    // the load and keeps the stored type.
    if (watermark.WatermarkType == TWatermark::TypeImage && !watermark.ImageFileName.isEmpty()
        && !watermark.LoadImage(watermark.ImageFileName))
        watermark.WatermarkType = TWatermark::TypeNone;
    // The text is stored escaped on one line; UnescapeLineBreaks restores the breaks before
    // linesFromText turns it into the Lines list.
    watermark.Lines = watermark::linesFromText(
        UnescapeLineBreaks(ini.readString(kSection, key("WatermarkText"), QStringLiteral("Sample Text"))));
    watermark.OffsetTypeX = readByte(ini, "WatermarkOffsetTypeX", TWatermark::AnchorFar);
    watermark.OffsetTypeY = readByte(ini, "WatermarkOffsetTypeY", TWatermark::AnchorFar);
    // The font keys are read last, after the type and text keys.
    readFont(ini, watermark);
}

void watermark::writeWatermarkKeys(core::IniFile& ini, const TWatermark& watermark)
{
    ini.writeInteger(kSection, key("WatermarkType"), watermark.WatermarkType);
    ini.writeInteger(kSection, key("WatermarkOffsetX"), watermark.OffsetX);
    ini.writeInteger(kSection, key("WatermarkOffsetY"), watermark.OffsetY);
    ini.writeInteger(kSection, key("WatermarkTransparency"), watermark.Transparency);
    ini.writeInteger(kSection, key("WatermarkShadowRadius"), watermark.ShadowRadius);
    ini.writeInteger(kSection, key("WatermarkShadowOffsetX"), watermark.ShadowOffsetX);
    ini.writeInteger(kSection, key("WatermarkShadowOffsetY"), watermark.ShadowOffsetY);
    ini.writeString(kSection, key("WatermarkImageFileName"), watermark.ImageFileName);
    // The lines are joined with CRLF and escaped so that multi-line text fits in one INI value;
    // readWatermarkKeys reverses both steps.
    ini.writeString(kSection, key("WatermarkText"), EscapeLineBreaks(watermark.Lines.join(QStringLiteral("\r\n"))));
    ini.writeInteger(kSection, key("WatermarkOffsetTypeX"), watermark.OffsetTypeX);
    ini.writeInteger(kSection, key("WatermarkOffsetTypeY"), watermark.OffsetTypeY);
    ini.writeString(kSection, key("WatermarkFontName"), watermark.Font.family());
    ini.writeInteger(kSection, key("WatermarkFontColor"), colorToWindows(watermark.FontColor));
    // QFont::pointSize() returns -1 for a font sized in pixels; such a value reads back as 1
    // through the clamp in readFont.
    ini.writeInteger(kSection, key("WatermarkFontSize"), watermark.Font.pointSize());
    ini.writeBool(kSection, key("WatermarkFontBold"), watermark.Font.bold());
    ini.writeBool(kSection, key("WatermarkFontItalic"), watermark.Font.italic());
    ini.writeBool(kSection, key("WatermarkFontUnderline"), watermark.Font.underline());
    ini.writeBool(kSection, key("WatermarkFontStrikeout"), watermark.Font.strikeOut());
}

bool watermark::watermarkDrawsText(const core::IniFile& ini)
{
    // Reads only the type key, with the same low-byte masking and TypeNone default as
    // readWatermarkKeys, and loads no image.
    return readByte(ini, "WatermarkType", TWatermark::TypeNone) == TWatermark::TypeText;
}
