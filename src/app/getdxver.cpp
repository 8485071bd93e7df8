/*
 * Finds which graphics runtime release is installed by trying ever newer libraries, entry points
 * and interfaces in turn, and returns the release of the last step that succeeded. DxProbe holds
 * what the walk has loaded or created, and frees it on every exit through finish or its
 * destructor. The ddraw library and the first DirectDraw object stay held across steps, since
 * later steps use them. All system calls go through a DxRuntime, the system one unless another is
 * passed in.
 */
#include "app/getdxver.h"

#include "platform/DxRuntime.h"

#include <QUuid>

namespace {

using platform::DxRuntime;

using namespace platform::dxguid;

constexpr uint32_t DDSCL_NORMAL = 8;
constexpr uint32_t DDSD_CAPS = 1;
constexpr uint32_t DDSCAPS_PRIMARYSURFACE = 0x200;

// One walk of the probe: the libraries and objects it holds, released in the order the steps need.
class DxProbe {
public:
    explicit DxProbe(DxRuntime& runtime) : rt(runtime) {}
    ~DxProbe() { releaseAll(); }
    DxProbe(const DxProbe&) = delete;
    DxProbe& operator=(const DxProbe&) = delete;

    app::DxVersion run();

private:
    // Releases everything held, sends the debug text if any, and ends the walk with `code`.
    app::DxVersion finish(app::DxVersion code, const char* debugText = nullptr)
    {
        releaseAll();
        debug(debugText);
        return code;
    }
    void debug(const char* text)
    {
        if (text != nullptr)
            rt.outputDebugString(QString::fromLatin1(text) + QStringLiteral("\r\n"));
    }
    // Nulls the slot, so releasing twice does nothing.
    void release(DxRuntime::Object& object)
    {
        if (object != nullptr)
            rt.release(object);
        object = nullptr;
    }
    void unload(DxRuntime::Library& library)
    {
        if (library != nullptr)
            rt.freeLibrary(library);
        library = nullptr;
    }
    // Surfaces go before the object they came from, and objects before the libraries; each slot
    // ends null, so finish followed by the destructor frees nothing twice.
    void releaseAll()
    {
        release(surface4);
        release(surface3);
        release(surface);
        release(directDraw2);
        release(directDraw);
        unload(dinput);
        unload(ddraw);
    }
    app::DxVersion probeInput();
    app::DxVersion probeSurfaces();
    app::DxVersion probeLaterReleases();

    DxRuntime& rt;
    DxRuntime::Library ddraw = nullptr;
    DxRuntime::Library dinput = nullptr;
    DxRuntime::Object directDraw = nullptr;
    DxRuntime::Object directDraw2 = nullptr;
    DxRuntime::Object surface = nullptr;
    DxRuntime::Object surface3 = nullptr;
    DxRuntime::Object surface4 = nullptr;
};

app::DxVersion DxProbe::run()
{
    ddraw = rt.loadLibrary(QStringLiteral("DDRAW.DLL"));
    // No library at all gives DxNone with no debug text.
    if (ddraw == nullptr)
        return app::DxNone;
    DxRuntime::Proc create = rt.procAddress(ddraw, "DirectDrawCreate");
    if (create == nullptr)
        return finish(app::DxNone, "Couldn't LoadLibrary DDraw");
    directDraw = rt.directDrawCreate(create);
    if (directDraw == nullptr)
        return finish(app::DxNone, "Couldn't create DDraw");
    directDraw2 = rt.queryInterface(directDraw, IID_IDirectDraw2);
    // DirectDraw present without the second interface means the first release.
    if (directDraw2 == nullptr)
        return finish(app::Dx1, "Couldn't QI DDraw2");
    release(directDraw2);
    return probeInput();
}

// Releases 2 and 3 differ by the input library's entry point.
app::DxVersion DxProbe::probeInput()
{
    dinput = rt.loadLibrary(QStringLiteral("DINPUT.DLL"));
    if (dinput == nullptr) {
        debug("Couldn't LoadLibrary DInput");
        // The text goes out before anything is released; the result is the same release as the
        // finish(code, text) form would give.
        return finish(app::Dx2);
    }
    if (rt.procAddress(dinput, "DirectInputCreateA") == nullptr)
        return finish(app::Dx2, "Couldn't GetProcAddress DInputCreate");
    unload(dinput);
    return probeSurfaces();
}

// Releases 3, 5 and 6 differ by the interfaces of the primary surface. A failure to set up the
// surface itself gives 0, not the release found so far, as the probe always has.
app::DxVersion DxProbe::probeSurfaces()
{
    if (!rt.setCooperativeLevel(directDraw, DDSCL_NORMAL))
        return finish(app::DxNone, "Couldn't Set coop level");
    platform::DxSurfaceDesc desc;
    // The descriptor carries its own size, as DirectDraw descriptors require.
    desc.dwSize = sizeof(desc);
    desc.dwFlags = DDSD_CAPS;
    desc.dwCaps = DDSCAPS_PRIMARYSURFACE;
    surface = rt.createSurface(directDraw, desc);
    if (surface == nullptr)
        return finish(app::DxNone, "Couldn't CreateSurface");
    surface3 = rt.queryInterface(surface, IID_IDirectDrawSurface3);
    // A surface without the third interface means release 3; one without the fourth means release
    // 5.
    if (surface3 == nullptr)
        return finish(app::Dx3);
    surface4 = rt.queryInterface(surface, IID_IDirectDrawSurface4);
    if (surface4 == nullptr)
        return finish(app::Dx5);
    release(surface4);
    release(surface3);
    release(surface);
    // The first DirectDraw object is no longer needed, since the later step makes its own through
    // the Ex entry point; the ddraw library stays loaded for that lookup.
    release(directDraw);
    return probeLaterReleases();
}

app::DxVersion DxProbe::probeLaterReleases()
{
    // COM is uninitialised on both paths before the walk goes on.
    rt.coInitialize();
    DxRuntime::Object music = rt.coCreateInstance(CLSID_DirectMusic, IID_IDirectMusic);
    if (music == nullptr) {
        debug("Couldn't create CLSID_DirectMusic");
        rt.coUninitialize();
        return finish(app::Dx6);
    }
    release(music);
    rt.coUninitialize();
    DxRuntime::Proc createEx = rt.procAddress(ddraw, "DirectDrawCreateEx");
    // A missing Ex entry point, or a failed create through it, both mean 6.1.
    if (createEx == nullptr)
        return finish(app::Dx6_1);
    DxRuntime::Object directDraw7 = rt.directDrawCreateEx(createEx, IID_IDirectDraw7);
    if (directDraw7 == nullptr)
        return finish(app::Dx6_1);
    release(directDraw7);
    // D3D8 loading means Dx8; the library is only checked for and is unloaded at once.
    DxRuntime::Library d3d8 = rt.loadLibrary(QStringLiteral("D3D8.DLL"));
    if (d3d8 == nullptr)
        return finish(app::Dx7);
    unload(d3d8);
    return finish(app::Dx8);
}

}  // namespace

app::DxVersion GetDXVersion(platform::DxRuntime& runtime)
{
    // A temporary probe; its destructor runs releaseAll again after finish, which finds every slot
    // already null.
    return DxProbe(runtime).run();
}

app::DxVersion GetDXVersion()
{
    return GetDXVersion(platform::systemDxRuntime());
}
