#pragma once

#include <chrono>
#include <functional>
#include <optional>

struct AVIOContext;

namespace media {

// A byte stream the demultiplexer reads instead of a file (a DVD's navigator), with the name of the
// container format it carries. It outlives the decoder that reads it.
//
// Such a stream can hold for a while (a DVD's still picture): its reads then end as the end of the
// stream would, so that the demultiplexer and the decoders give out the pictures they hold back, and
// reading goes on with resume() once the hold is over.
class InputStream {
public:
    using Clock = std::chrono::steady_clock;

    virtual ~InputStream() = default;
    virtual AVIOContext* context() = 0;
    virtual const char* formatName() const = 0;

    // Until when the hold that ended the last read lasts (a time passed once it is over; max() while
    // it lasts for ever); none when the last read ended for good or did not end.
    virtual std::optional<Clock::time_point> heldUntil() const { return std::nullopt; }
    // Reads on after a hold.
    virtual void resume() {}
    // `callback` is called, from any thread, when a hold ends before its time.
    virtual void setHoldEndedCallback(std::function<void()> callback) { (void)callback; }
};

}  // namespace media
