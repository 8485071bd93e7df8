/*
 * Adapts the navigator to an AVIOContext. avio calls read, which hands out the current 2048-byte
 * block and asks the navigator for the next one once it is used up. A still and the end both end
 * the read with AVERROR_EOF; held_ tells them apart, and resume clears avio's end flag so reading
 * goes on.
 */
#include "media/DvdInput.h"

#include "media/MediaError.h"

#include <algorithm>
#include <cstring>

extern "C" {
#include <libavformat/avio.h>
#include <libavutil/error.h>
#include <libavutil/mem.h>
}

namespace media {

namespace {
constexpr int kBufferBlocks = 16;
}

DvdInput::DvdInput(std::shared_ptr<DvdNavigator> navigator) : navigator_(std::move(navigator))
{
    const int size = kBufferBlocks * DvdNavigator::kBlockSize;
    auto* buffer = static_cast<unsigned char*>(av_malloc(size));
    if (buffer)
        context_ = avio_alloc_context(buffer, size, 0, this, &DvdInput::read, nullptr, nullptr);
    if (!context_) {
        av_free(buffer);
        throw EMediaError::fromAv(AVERROR(ENOMEM));
    }
}

DvdInput::~DvdInput()
{
    // Frees the buffer through the context, which may hold another buffer than the one passed in.
    av_freep(&context_->buffer);
    avio_context_free(&context_);
}

int DvdInput::read(void* opaque, uint8_t* buffer, int size)
{
    auto* self = static_cast<DvdInput*>(opaque);
    // offset_ and length_ both start at 0, so the first read fetches a block; after a still or the
    // end, offset_ stays at length_, so the next read asks the navigator again.
    if (self->offset_ >= self->length_) {
        const DvdNavigator::ReadResult result = self->navigator_->readBlock(self->block_);
        self->held_ = result == DvdNavigator::ReadResult::Held;
        if (result != DvdNavigator::ReadResult::Block)
            return AVERROR_EOF;
        self->offset_ = 0;
        self->length_ = DvdNavigator::kBlockSize;
    }
    // At most the rest of one block per call, even when avio asks for more.
    const int count = std::min(size, self->length_ - self->offset_);
    std::memcpy(buffer, self->block_ + self->offset_, count);
    self->offset_ += count;
    return count;
}

std::optional<InputStream::Clock::time_point> DvdInput::heldUntil() const
{
    if (!held_)
        return std::nullopt;
    return navigator_->stillEnd();
}

// The still came between two packs, where the demultiplexer looks for the next one: it reads on from
// there as if the stream had never ended.
void DvdInput::resume()
{
    held_ = false;
    context_->eof_reached = 0;
}

void DvdInput::setHoldEndedCallback(std::function<void()> callback)
{
    navigator_->setStillEndedCallback(std::move(callback));
}

}  // namespace media
