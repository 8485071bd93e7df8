/*
 * Reads the [Setup] keys into ThumbnailSettings and builds a headless session from the settings
 * file. sessionFromSettings sets up the player before handing it to the session. It then fills in
 * the thumbnail settings and the [Watermark] keys, measuring text only for a text watermark.
 */
#include "session/ThumbnailSettingsFile.h"

#include "core/IniFile.h"
#include "core/uLibPivex.h"
#include "session/HeadlessPlayer.h"
#include "watermark/WatermarkSettings.h"

#include <algorithm>

namespace session {

namespace {

const QString kSetup = QStringLiteral("Setup");

std::optional<int> readNumber(const core::IniFile& ini, const QString& key, const QString& defaultValue)
{
    // The value is read as text and parsed by integerIn. An empty result means no number was
    // given, which boxFor turns into half the video's side.
    return core::integerIn(ini.readString(kSetup, key, defaultValue));
}

// The filter list matches the remembered name whatever its case; a name it lacks selects none, and
// the filter stays at the first.
TResampleFilter readFilter(const core::IniFile& ini)
{
    const QString name = ini.readString(kSetup, QStringLiteral("ResampleFilter"), QStringLiteral("Lanczos3"));
    for (int i = 0; i < ResampleFilterCount; ++i) {
        const auto filter = static_cast<TResampleFilter>(i);
        if (name.compare(QLatin1String(thumbs::resampleFilterName(filter)), Qt::CaseInsensitive) == 0)
            return filter;
    }
    return rfNone;
}

}  // namespace

ThumbnailSettings readThumbnailSettings(const core::IniFile& ini)
{
    ThumbnailSettings settings;
    settings.boxWidth = readNumber(ini, QStringLiteral("ThumbWidth"), QStringLiteral("250"));
    settings.boxHeight = readNumber(ini, QStringLiteral("ThumbHeight"), QStringLiteral("200"));
    settings.filter = readFilter(ini);
    settings.trim = ini.readBool(kSetup, QStringLiteral("Trimthumb"), true);
    settings.crop = ini.readBool(kSetup, QStringLiteral("Cropthumb"), true);
    // The quality slider holds 1 .. 100.
    settings.jpegQuality = std::clamp(ini.readInteger(kSetup, QStringLiteral("JPEGQuality"), 90), 1, 100);
    return settings;
}

bool readDeinterlace(const core::IniFile& ini)
{
    return ini.readBool(kSetup, QStringLiteral("Deinterlace"), true);
}

std::unique_ptr<ThumbnailSession> sessionFromSettings(const core::IniFile& ini)
{
    auto player = std::make_unique<HeadlessPlayer>();
    // Deinterlacing must be set before the player moves into the session, whose Player interface
    // offers no setter for it.
    player->setDeinterlace(readDeinterlace(ini));
    auto session = std::make_unique<ThumbnailSession>(std::move(player));
    session->setSettings(readThumbnailSettings(ini));
    // Reads the watermark keys straight into the session's own TWatermark.
    watermark::readWatermarkKeys(ini, session->watermark());
    if (session->watermark().WatermarkType == TWatermark::TypeText)
        session->watermark().MeasureText();  // loads the fonts: only when there is text to place
    return session;
}

}  // namespace session
