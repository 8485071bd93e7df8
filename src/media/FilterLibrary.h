#pragma once

#include <cstdint>  // before FFmpeg's headers, which need its constant macros

extern "C" {
#include <libavfilter/avfilter.h>
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
}

namespace media {

// libavfilter's entry points, loaded the first time a picture needs a filter (deinterlacing, tone
// mapping). The library brings in dozens of others that a progressive SDR picture never uses;
// linked, every start of the program would load them all.
struct FilterLibrary {
    decltype(&avfilter_graph_alloc) graphAlloc;
    decltype(&avfilter_graph_free) graphFree;
    decltype(&avfilter_get_by_name) getByName;
    decltype(&avfilter_graph_create_filter) createFilter;
    decltype(&avfilter_graph_config) graphConfig;
    decltype(&avfilter_graph_parse_ptr) graphParse;
    decltype(&avfilter_inout_alloc) inOutAlloc;
    decltype(&avfilter_inout_free) inOutFree;
    decltype(&av_buffersrc_add_frame_flags) sourceAddFrame;
    decltype(&av_buffersink_get_frame) sinkGetFrame;

    // The loaded library; null when it cannot be loaded (the reason goes to the developer log).
    static const FilterLibrary* get();
};

}  // namespace media
