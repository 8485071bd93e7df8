#include "platform/DxRuntime.h"

#include "platform/DevLog.h"

#include <dlfcn.h>
#include <memory>

extern "C" {
#include <libavutil/pixfmt.h>
#include <libswscale/version.h>
}

namespace platform {

namespace {

using namespace dxguid;

// The libraries the probe asks for, by the role they play here; each one the window program loads
// at every start, so wherever it runs the probe finds them all:
// - DDRAW.DLL, pictures into display surfaces: libswscale, which turns every decoded picture into
//   the renderer's RGB surface; its objects are scaling contexts.
// - DINPUT.DLL, keyboard input: libxkbcommon, which the windows read keys through.
// - DirectMusic, sound: libpulse, the sound server's client below Qt's audio sink.
// - D3D8.DLL, 3-D rendering: libOpenGL, the OpenGL entry points of Qt's drawing.
// An interface only a later release offers is an entry point only a later release exports.
#define SKORREL_STR2(x) #x
#define SKORREL_STR(x) SKORREL_STR2(x)
constexpr const char* kScaleLibrary = "libswscale.so." SKORREL_STR(LIBSWSCALE_VERSION_MAJOR);
#undef SKORREL_STR
#undef SKORREL_STR2

struct Mapping {
    const char* from;
    const char* to;
};

constexpr Mapping kLibraries[] = {
    {"DDRAW.DLL", kScaleLibrary},
    {"DINPUT.DLL", "libxkbcommon.so.0"},
    {"D3D8.DLL", "libOpenGL.so.0"},
};

constexpr Mapping kEntryPoints[] = {
    {"DirectDrawCreate", "sws_alloc_context"},
    {"DirectDrawCreateEx", "sws_getContext"},
    {"DirectInputCreateA", "xkb_context_new"},
};


struct InterfaceMarker {
    QUuid iid;
    const char* entryPoint;
};

const InterfaceMarker kInterfaces[] = {
    {IID_IDirectDraw2, "sws_init_context"},
    {IID_IDirectDrawSurface3, "sws_scale"},
    {IID_IDirectDrawSurface4, "sws_scale_frame"},
    {IID_IDirectDraw7, "sws_send_slice"},
};

const char* mapped(const Mapping* begin, const Mapping* end, const QByteArray& name)
{
    for (const Mapping* m = begin; m != end; ++m) {
        if (name.compare(m->from, Qt::CaseInsensitive) == 0)
            return m->to;
    }
    return nullptr;
}

// An interface reference: every reference to one object shares its native part, which is freed
// with the last one.
struct Reference {
    std::shared_ptr<void> native;
    void* library;  // the library the object came from, for its interfaces
};

using SwsFree = void (*)(void*);
using SwsGetContext = void* (*)(int, int, int, int, int, int, int, void*, void*, const double*);

// A scaling context freed by the library's own sws_freeContext.
DxRuntime::Object wrapScaler(void* library, void* context)
{
    auto freeContext = reinterpret_cast<SwsFree>(dlsym(library, "sws_freeContext"));
    if (context == nullptr || freeContext == nullptr)
        return nullptr;
    return new Reference{std::shared_ptr<void>(context, freeContext), library};
}

bool offers(void* library, const QUuid& iid)
{
    for (const InterfaceMarker& marker : kInterfaces) {
        if (marker.iid == iid)
            return dlsym(library, marker.entryPoint) != nullptr;
    }
    return false;
}

// A small picture conversion, as a surface the scaling library can draw into.
DxRuntime::Object createScaler(void* library, void* getContext)
{
    constexpr int kSide = 16;
    constexpr int kBilinear = 2;
    void* context = reinterpret_cast<SwsGetContext>(getContext)(kSide, kSide, AV_PIX_FMT_YUV420P, kSide, kSide,
                                                                AV_PIX_FMT_BGRA, kBilinear, nullptr, nullptr, nullptr);
    return wrapScaler(library, context);
}

// A property list of the sound server's client, as a stream is described to it, holding the library
// while it lives. It needs no server.
DxRuntime::Object createSoundObject()
{
    void* library = dlopen("libpulse.so.0", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr)
        return nullptr;
    using Create = void* (*)();
    using Free = void (*)(void*);
    auto create = reinterpret_cast<Create>(dlsym(library, "pa_proplist_new"));
    auto free = reinterpret_cast<Free>(dlsym(library, "pa_proplist_free"));
    void* properties = create != nullptr && free != nullptr ? create() : nullptr;
    if (properties == nullptr) {
        dlclose(library);
        return nullptr;
    }
    auto release = [library, free](void* object) {
        free(object);
        dlclose(library);
    };
    return new Reference{std::shared_ptr<void>(properties, release), nullptr};
}

// The handle of the loaded library an entry point lies in; the probe holds that library meanwhile.
void* libraryOf(const void* entryPoint)
{
    Dl_info info{};
    if (entryPoint == nullptr || dladdr(entryPoint, &info) == 0)
        return nullptr;
    void* library = dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD);
    if (library != nullptr)
        dlclose(library);  // only the handle is wanted: this lookup holds nothing
    return library;
}

class SystemDxRuntime : public DxRuntime {
public:
    Library loadLibrary(const QString& name) override
    {
        const char* library = mapped(std::begin(kLibraries), std::end(kLibraries), name.toLatin1());
        return library ? dlopen(library, RTLD_NOW | RTLD_LOCAL) : nullptr;
    }

    Proc procAddress(Library library, const char* name) override
    {
        const char* entryPoint = mapped(std::begin(kEntryPoints), std::end(kEntryPoints), QByteArray(name));
        return entryPoint ? dlsym(library, entryPoint) : nullptr;
    }

    void freeLibrary(Library library) override { dlclose(library); }

    Object directDrawCreate(Proc create) override
    {
        void* library = libraryOf(create);
        return library ? wrapScaler(library, reinterpret_cast<void* (*)()>(create)()) : nullptr;
    }

    Object directDrawCreateEx(Proc create, const QUuid& iid) override
    {
        void* library = libraryOf(create);
        return library && offers(library, iid) ? createScaler(library, create) : nullptr;
    }

    Object queryInterface(Object object, const QUuid& iid) override
    {
        auto* reference = static_cast<Reference*>(object);
        if (reference == nullptr || reference->library == nullptr || !offers(reference->library, iid))
            return nullptr;
        return new Reference(*reference);
    }

    // Normal co-operation needs no window here: it holds when the library can draw into RGB surfaces.
    bool setCooperativeLevel(Object directDraw, uint32_t flags) override
    {
        constexpr uint32_t kNormal = 8;
        auto* reference = static_cast<Reference*>(directDraw);
        if (reference == nullptr || reference->library == nullptr || flags != kNormal)
            return false;
        using Supported = int (*)(int);
        auto supported = reinterpret_cast<Supported>(dlsym(reference->library, "sws_isSupportedOutput"));
        return supported != nullptr && supported(AV_PIX_FMT_BGRA) > 0;
    }

    Object createSurface(Object directDraw, const DxSurfaceDesc& desc) override
    {
        constexpr uint32_t kCapsValid = 1;
        constexpr uint32_t kPrimarySurface = 0x200;
        auto* reference = static_cast<Reference*>(directDraw);
        if (reference == nullptr || reference->library == nullptr || desc.dwSize != sizeof(DxSurfaceDesc) ||
            desc.dwFlags != kCapsValid || desc.dwCaps != kPrimarySurface)
            return nullptr;
        void* getContext = dlsym(reference->library, "sws_getContext");
        return getContext ? createScaler(reference->library, getContext) : nullptr;
    }

    void release(Object object) override { delete static_cast<Reference*>(object); }

    // Component objects here need no per-thread set-up.
    void coInitialize() override {}
    void coUninitialize() override {}

    Object coCreateInstance(const QUuid& classId, const QUuid&) override
    {
        return classId == CLSID_DirectMusic ? createSoundObject() : nullptr;
    }

    void outputDebugString(const QString& text) override { qCDebug(lcSkorrel).noquote() << text; }
};

}  // namespace

DxRuntime& systemDxRuntime()
{
    static SystemDxRuntime runtime;
    return runtime;
}

}  // namespace platform
