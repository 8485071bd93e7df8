/*
 * Builds a libavfilter graph that runs from a buffer source, through a caller-given filter string,
 * into a buffer sink, calling libavfilter only through the pointers FilterLibrary loads at run
 * time. `create` allocates and builds the graph and returns null if any step fails. `push` hands
 * the source a new reference to a frame, and `pull` takes the next filtered frame from the sink.
 * `filterFailed` turns FFmpeg's negative return codes into logged failures. The destructor frees
 * the graph, which owns the source and sink contexts.
 */
#include "media/FilterChain.h"

#include "media/FilterLibrary.h"
#include "platform/DevLog.h"

extern "C" {
#include <libavutil/error.h>
#include <libavutil/frame.h>
#include <libavutil/opt.h>
}

namespace media {

// FFmpeg reports errors as negative codes. The zeroed buffer keeps the message terminated.
bool filterFailed(int code, const char* what)
{
    if (code >= 0)
        return false;
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    qCDebug(lcSkorrel) << "Picture filter:" << what << "failed:" << text;
    return true;
}

std::unique_ptr<FilterChain> FilterChain::create(const AVFrame& format, AVRational sampleAspect,
                                                 const std::string& filters, AVPixelFormat output)
{
    // When libavfilter cannot be loaded, no chain can exist.
    const FilterLibrary* library = FilterLibrary::get();
    if (!library)
        return nullptr;
    // If build fails partway, the unique_ptr destroys the chain, and the destructor frees whatever
    // graph was allocated.
    std::unique_ptr<FilterChain> chain(new FilterChain(*library));
    if (!chain->build(format, sampleAspect, filters, output))
        return nullptr;
    return chain;
}

FilterChain::~FilterChain()
{
    // Freeing the graph also frees `source_` and `sink_`, which belong to it.
    av_.graphFree(&graph_);
}

bool FilterChain::build(const AVFrame& format, AVRational sampleAspect, const std::string& filters, AVPixelFormat output)
{
    graph_ = av_.graphAlloc();
    if (!graph_)
        return false;
    // An unknown or invalid aspect, such as 0/1, becomes square pixels.
    if (sampleAspect.num <= 0 || sampleAspect.den <= 0)
        sampleAspect = AVRational{1, 1};
    // The buffer source's argument string: a 1920x1080 frame gives
    // "video_size=1920x1080:pix_fmt=<the format's enum value>:time_base=1/1:pixel_aspect=1/1".
    const std::string source = "video_size=" + std::to_string(format.width) + "x" + std::to_string(format.height) +
                               ":pix_fmt=" + std::to_string(format.format) + ":time_base=1/1" +
                               ":pixel_aspect=" + std::to_string(sampleAspect.num) + "/" + std::to_string(sampleAspect.den);
    // The || short-circuits, so the sink is created only after the source succeeds.
    if (filterFailed(av_.createFilter(&source_, av_.getByName("buffer"), "in", source.c_str(), nullptr, graph_),
                     "buffer source") ||
        filterFailed(av_.createFilter(&sink_, av_.getByName("buffersink"), "out", nullptr, nullptr, graph_),
                     "buffer sink"))
        return false;
    if (output != AV_PIX_FMT_NONE) {
        // pix_fmts takes a list ended by AV_PIX_FMT_NONE. Restricting the sink to one format makes
        // the configured graph deliver only that format.
        const AVPixelFormat formats[] = {output, AV_PIX_FMT_NONE};
        if (filterFailed(av_opt_set_int_list(sink_, "pix_fmts", formats, AV_PIX_FMT_NONE, AV_OPT_SEARCH_CHILDREN), "output format"))
            return false;
    }
    // An empty filter string becomes the pass-through "null" filter. Configuration runs only after
    // linking succeeds.
    return link(filters.empty() ? std::string("null") : filters) && !filterFailed(av_.graphConfig(graph_, nullptr), filters.c_str());
}

bool FilterChain::link(const std::string& filters)
{
    // `outputs` names the source's open output "in", and `inputs` names the sink's open input
    // "out", so parsing joins the filter string's unlabelled ends to them. The names are
    // av_strdup'd because inOutFree frees them.
    AVFilterInOut* outputs = av_.inOutAlloc();
    AVFilterInOut* inputs = av_.inOutAlloc();
    bool linked = false;
    if (outputs && inputs) {
        outputs->name = av_strdup("in");
        outputs->filter_ctx = source_;
        inputs->name = av_strdup("out");
        inputs->filter_ctx = sink_;
        linked = !filterFailed(av_.graphParse(graph_, filters.c_str(), &inputs, &outputs, nullptr), filters.c_str());
    }
    // Both lists are freed whether or not allocation or parsing succeeded.
    av_.inOutFree(&inputs);
    av_.inOutFree(&outputs);
    return linked;
}

bool FilterChain::push(const AVFrame& frame)
{
    // av_frame_clone adds a reference to the same buffers, so the caller's frame is left as it
    // was. With flags 0 the source takes that reference, and FramePtr frees only the emptied
    // shell.
    FramePtr reference(av_frame_clone(&frame));
    if (!reference)
        return false;
    return !filterFailed(av_.sourceAddFrame(source_, reference.get(), 0), "frame input");
}

FramePtr FilterChain::pull()
{
    FramePtr frame(av_frame_alloc());
    if (!frame)
        return nullptr;
    const int code = av_.sinkGetFrame(sink_, frame.get());
    // EAGAIN (more input needed) and EOF are normal and also give null, but without a log entry.
    if (code == AVERROR(EAGAIN) || code == AVERROR_EOF || filterFailed(code, "frame output"))
        return nullptr;
    return frame;
}

}  // namespace media
