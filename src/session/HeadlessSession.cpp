/*
 * Builds a headless thumbnail session: a HeadlessPlayer set up for deinterlacing and decoder
 * threads, owned by a ThumbnailSession that then gets the settings and a copy of the watermark.
 */
#include "session/HeadlessSession.h"

#include "session/HeadlessPlayer.h"
#include "watermark/Watermark.h"

namespace session {

std::unique_ptr<ThumbnailSession> headlessSession(const ThumbnailSettings& settings, const TWatermark& watermark,
                                                  bool deinterlace, int decoderThreads)
{
    auto player = std::make_unique<HeadlessPlayer>();
    player->setDeinterlace(deinterlace);
    player->setDecoderThreads(decoderThreads);
    // The player setters run first because ownership of the player moves into the session here.
    auto session = std::make_unique<ThumbnailSession>(std::move(player));
    session->setSettings(settings);
    session->watermark().CopyFrom(watermark);
    session->watermark().View = nullptr;  // a view belongs to the thread that made it
    return session;
}

}  // namespace session
