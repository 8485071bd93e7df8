#pragma once

namespace core {
class IniFile;
}
class TWatermark;

namespace watermark {

// The [Watermark] keys of the settings file. Reading follows the file's start-up order: a type-2
// watermark whose picture cannot be loaded (the load error has been shown) becomes type 0.
void readWatermarkKeys(const core::IniFile& ini, TWatermark& watermark);
// Writes every key the watermark has, in the section's order; raises the file's write error.
void writeWatermarkKeys(core::IniFile& ini, const TWatermark& watermark);
// Whether the watermark the settings file describes is text, which needs the fonts to draw.
bool watermarkDrawsText(const core::IniFile& ini);

}  // namespace watermark
