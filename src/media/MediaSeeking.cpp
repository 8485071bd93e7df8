/*
 * Answers seeking calls for one playback session through a weak pointer: each call locks it, and
 * once the session is gone every call fails, reporting false. Positions and durations are read
 * from the session, and moves are passed to it only when it is seekable.
 */
#include "media/MediaSeeking.h"

#include "media/PlaybackSession.h"

namespace media {

bool MediaSeeking::getCapabilities(uint32_t& capabilities) const
{
    const auto session = session_.lock();
    if (!session)
        return false;
    // Position and stop are always readable; the duration only when it is above 0, and seeking
    // only when the session allows it.
    capabilities = CanGetCurrentPos | CanGetStopPos;
    if (session->duration() > 0)
        capabilities |= CanGetDuration;
    if (session->seekable())
        capabilities |= CanSeekAbsolute | CanSeekForwards | CanSeekBackwards;
    return true;
}

bool MediaSeeking::getDuration(MediaTime& duration) const
{
    const auto session = session_.lock();
    if (!session)
        return false;
    duration = session->duration();
    return true;
}

bool MediaSeeking::getPicturesEnd(MediaTime& end) const
{
    const auto session = session_.lock();
    // No session and an end not yet known both give false and leave `end` untouched.
    const std::optional<MediaTime> known = session ? session->picturesEnd() : std::nullopt;
    if (known)
        end = *known;
    return known.has_value();
}

bool MediaSeeking::getStopPosition(MediaTime& stop) const
{
    // The stop position is always the duration.
    return getDuration(stop);
}

bool MediaSeeking::getCurrentPosition(MediaTime& current) const
{
    const auto session = session_.lock();
    if (!session)
        return false;
    current = session->position();
    return true;
}

bool MediaSeeking::getPositions(MediaTime& current, MediaTime& stop) const
{
    // If the current position cannot be read, `stop` is never touched.
    return getCurrentPosition(current) && getStopPosition(stop);
}

bool MediaSeeking::setPositions(MediaTime current, Positioning currentFlags, MediaTime stop, Positioning stopFlags)
{
    const auto session = session_.lock();
    if (!session || !session->seekable())
        return false;
    // The stop must be None, Relative 0, or Absolute exactly the duration; anything else fails
    // before the position moves.
    if (stopFlags == Positioning::Relative && stop != 0)
        return false;
    if (stopFlags == Positioning::Absolute && stop != session->duration())
        return false;
    // With nothing to move, an accepted stop is already success.
    if (currentFlags == Positioning::None)
        return true;
    // A relative move adds to the current position: 50000000 with -10000000 moves to 40000000.
    session->setPosition(currentFlags == Positioning::Relative ? session->position() + current : current);
    return true;
}

bool MediaSeeking::requestPosition(MediaTime current)
{
    const auto session = seekableSession();
    if (session)
        session->requestPosition(current);
    return session != nullptr;
}

bool MediaSeeking::requestKeyframe(MediaTime current)
{
    const auto session = seekableSession();
    if (session)
        session->requestKeyframe(current);
    return session != nullptr;
}

// Null both when the session is gone and when it cannot be sought.
std::shared_ptr<PlaybackSession> MediaSeeking::seekableSession() const
{
    auto session = session_.lock();
    return session && session->seekable() ? session : nullptr;
}

}  // namespace media
