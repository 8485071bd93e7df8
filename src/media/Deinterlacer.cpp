/*
 * Deinterlaces through a bwdif chain kept in chain_, and reuses the pictures the chain already
 * holds. For B between A and C, a fresh chain is fed A, B and C, and its last output is B. The
 * next call, for C between B and D, finds B and C held and feeds only D.
 */
#include "media/Deinterlacer.h"

extern "C" {
#include <libavutil/frame.h>
}

namespace media {

namespace {

// A neighbour of another size or format (a change of stream format) cannot go into the same chain.
const AVFrame& neighbourOr(const AVFrame* neighbour, const AVFrame& frame)
{
    const bool fits = neighbour && neighbour->width == frame.width && neighbour->height == frame.height &&
                      neighbour->format == frame.format;
    return fits ? *neighbour : frame;
}

}  // namespace

FramePtr Deinterlacer::deinterlace(const AVFrame* previous, const AVFrame& frame, const AVFrame* next, bool topFirst)
{
    const Format format{frame.width, frame.height, frame.format, topFirst};
    if (!prepare(format, frame))
        return nullptr;
    const AVFrame& before = neighbourOr(previous, frame);
    const AVFrame& after = neighbourOr(next, frame);
    // The filter outputs the middle one of the last three pictures fed.
    const bool followsOn = held_ >= 2 && heldBefore_ == before.pts && heldLast_ == frame.pts && before.pts != frame.pts &&
                           frame.pts != AV_NOPTS_VALUE;
    // A neighbour standing in for itself (same pts) or an unknown pts never counts as following
    // on, since the held pictures could not be matched.
    if (!followsOn && !(feed(before) && feed(frame)))
        return nullptr;
    if (!feed(after))
        return nullptr;
    // output_ holds only what the last feed pulled, so a filter that yields nothing for it gives
    // null.
    return std::move(output_);
}

bool Deinterlacer::prepare(const Format& format, const AVFrame& frame)
{
    if (chain_ && format == format_)
        return true;
    // A new chain holds nothing, so the follow-on check must not match.
    held_ = 0;
    format_ = format;
    // send_frame gives one picture per picture fed, deint=all treats every picture as interlaced,
    // and parity sets the field order.
    const std::string filters = std::string("bwdif=mode=send_frame:deint=all:parity=") + (format.topFirst ? "tff" : "bff");
    chain_ = FilterChain::create(frame, frame.sample_aspect_ratio, filters, AV_PIX_FMT_NONE);
    return chain_ != nullptr;
}

bool Deinterlacer::feed(const AVFrame& frame)
{
    output_.reset();
    heldBefore_ = heldLast_;
    heldLast_ = frame.pts;
    ++held_;
    // A failed push drops the chain, so the next call rebuilds it through prepare.
    if (!chain_->push(frame)) {
        chain_.reset();
        return false;
    }
    while (FramePtr out = chain_->pull())
        output_ = std::move(out);
    return true;
}

}  // namespace media
