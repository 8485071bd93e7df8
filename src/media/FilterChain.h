#pragma once

#include "media/MediaDecoder.h"

#include <memory>
#include <string>

extern "C" {
#include <libavutil/pixfmt.h>
#include <libavutil/rational.h>
}

struct AVFilterGraph;
struct AVFilterContext;

namespace media {

struct FilterLibrary;

// A libavfilter chain from one video input to one video output, set up for frames of one size and
// pixel format. Frames pushed in are referenced, never changed.
class FilterChain {
public:
    // `filters` in libavfilter's syntax; `output` AV_PIX_FMT_NONE keeps what the chain gives.
    // Null when FFmpeg refuses the chain or libavfilter cannot be loaded (the reason goes to the
    // developer log).
    static std::unique_ptr<FilterChain> create(const AVFrame& format, AVRational sampleAspect,
                                               const std::string& filters, AVPixelFormat output);
    ~FilterChain();
    FilterChain(const FilterChain&) = delete;
    FilterChain& operator=(const FilterChain&) = delete;

    bool push(const AVFrame& frame);
    // The next frame out, or null when none is ready (or on an error, logged).
    FramePtr pull();

private:
    explicit FilterChain(const FilterLibrary& library) : av_(library) {}
    bool build(const AVFrame& format, AVRational sampleAspect, const std::string& filters, AVPixelFormat output);
    bool link(const std::string& filters);

    const FilterLibrary& av_;
    AVFilterGraph* graph_ = nullptr;
    AVFilterContext* source_ = nullptr;
    AVFilterContext* sink_ = nullptr;
};

// Whether libavfilter's return `code` is a real failure, logging it with `what` when it is.
bool filterFailed(int code, const char* what);

}  // namespace media
