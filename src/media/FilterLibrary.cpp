/*
 * Loads libavfilter when first needed, by the soname matching the headers' major version, and
 * resolves the entry points FilterLibrary holds. `get` loads it at most once and keeps either the
 * filled struct or the failure for the rest of the program. Every missing library or symbol is
 * logged and leaves `get` returning null.
 */
#include "media/FilterLibrary.h"

#include "platform/DevLog.h"

#include <dlfcn.h>
#include <optional>

extern "C" {
#include <libavfilter/version_major.h>
}

namespace media {

namespace {

// Two macro levels let LIBAVFILTER_VERSION_MAJOR expand before it is stringized. A major of 9
// would give "libavfilter.so.9".
#define SKORREL_TEXT(value) #value
#define SKORREL_SONAME(major) "libavfilter.so." SKORREL_TEXT(major)
// The library the headers belong to.
constexpr const char* kLibraryName = SKORREL_SONAME(LIBAVFILTER_VERSION_MAJOR);

template <class Function>
bool resolve(void* library, const char* name, Function& function)
{
    // dlsym gives a void pointer, which is cast to the exact function pointer type declared in
    // FilterLibrary.
    function = reinterpret_cast<Function>(dlsym(library, name));
    if (!function)
        qCDebug(lcSkorrel) << "Picture filter: no" << name << "in" << kLibraryName;
    return function != nullptr;
}

std::optional<FilterLibrary> load()
{
    // Kept loaded until the program ends: filter graphs may live until then.
    void* library = dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
    // dlerror explains why the load failed.
    if (!library) {
        qCDebug(lcSkorrel) << "Picture filter: cannot load" << kLibraryName << ":" << dlerror();
        return std::nullopt;
    }
    FilterLibrary entry{};
    // The && stops at the first missing symbol, so only that one is logged.
    const bool complete = resolve(library, "avfilter_graph_alloc", entry.graphAlloc) &&
                          resolve(library, "avfilter_graph_free", entry.graphFree) &&
                          resolve(library, "avfilter_get_by_name", entry.getByName) &&
                          resolve(library, "avfilter_graph_create_filter", entry.createFilter) &&
                          resolve(library, "avfilter_graph_config", entry.graphConfig) &&
                          resolve(library, "avfilter_graph_parse_ptr", entry.graphParse) &&
                          resolve(library, "avfilter_inout_alloc", entry.inOutAlloc) &&
                          resolve(library, "avfilter_inout_free", entry.inOutFree) &&
                          resolve(library, "av_buffersrc_add_frame_flags", entry.sourceAddFrame) &&
                          resolve(library, "av_buffersink_get_frame", entry.sinkGetFrame);
    if (!complete)
        return std::nullopt;
    return entry;
}

}  // namespace

const FilterLibrary* FilterLibrary::get()
{
    // The function-local static is initialised once, even with concurrent callers, and a failure
    // is kept, so loading is never retried.
    static const std::optional<FilterLibrary> library = load();
    return library ? &*library : nullptr;
}

}  // namespace media
