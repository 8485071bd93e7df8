#pragma once

#include "media/DvdNavigator.h"
#include "media/InputStream.h"

#include <memory>

namespace media {

// The navigator's MPEG program stream as the demultiplexer's input: an unseekable byte stream that
// ends when the navigator stops, and holds at the navigator's still pictures.
class DvdInput : public InputStream {
public:
    explicit DvdInput(std::shared_ptr<DvdNavigator> navigator);  // throws EMediaError
    ~DvdInput() override;
    DvdInput(const DvdInput&) = delete;
    DvdInput& operator=(const DvdInput&) = delete;

    AVIOContext* context() override { return context_; }
    const char* formatName() const override { return "mpeg"; }
    std::optional<Clock::time_point> heldUntil() const override;
    void resume() override;
    void setHoldEndedCallback(std::function<void()> callback) override;

private:
    static int read(void* opaque, uint8_t* buffer, int size);

    std::shared_ptr<DvdNavigator> navigator_;
    AVIOContext* context_ = nullptr;
    uint8_t block_[DvdNavigator::kBlockSize];
    int offset_ = 0;  // of the next unread byte in block_
    int length_ = 0;
    bool held_ = false;  // the last read ended at a still picture
};

}  // namespace media
