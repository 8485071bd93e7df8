// The graphics version probe, step by step over a fake runtime that fails where a case says, and
// once over this system's own runtime.
#include "app/getdxver.h"
#include "platform/DxRuntime.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <link.h>
#include <iostream>
#include <map>
#include <set>

namespace {

using platform::DxRuntime;
using namespace platform::dxguid;

// Each value names one runtime call the fake can make fail; None lets every call succeed. The case
// table below lists them in this same order.
enum class Step {
    LoadDDraw,
    FindDirectDrawCreate,
    CreateDirectDraw,
    QueryDirectDraw2,
    LoadDInput,
    FindDirectInputCreate,
    SetCooperativeLevel,
    CreateSurface,
    QuerySurface3,
    QuerySurface4,
    CreateDirectMusic,
    FindDirectDrawCreateEx,
    CreateDirectDraw7,
    LoadD3D8,
    None,
};

// Libraries and objects are numbered handles; the runtime checks how the probe treats them.
class FakeDxRuntime : public DxRuntime {
public:
    // Only the call belonging to `failing` fails; every other call succeeds.
    explicit FakeDxRuntime(Step failing) : failing_(failing) {}

    Library loadLibrary(const QString& name) override
    {
        // Names are matched exactly, so any library outside these three also gives null.
        const std::map<QString, Step> steps = {{"DDRAW.DLL", Step::LoadDDraw}, {"DINPUT.DLL", Step::LoadDInput},
                                               {"D3D8.DLL", Step::LoadD3D8}};
        if (!steps.count(name) || failing_ == steps.at(name))
            return nullptr;
        // Every handle is a fresh counter value. Recording the library lets freeLibrary catch a
        // second free or a free of one never loaded.
        Library library = handle();
        libraries_[library] = name;
        return library;
    }

    Proc procAddress(Library library, const char* name) override
    {
        const std::map<QString, Step> steps = {{"DirectDrawCreate", Step::FindDirectDrawCreate},
                                               {"DirectInputCreateA", Step::FindDirectInputCreate},
                                               {"DirectDrawCreateEx", Step::FindDirectDrawCreateEx}};
        // An entry point resolves only in a library still loaded and only for these three names.
        // It records its library, so objects made through it are tied to that library.
        if (!libraries_.count(library) || !steps.count(name) || failing_ == steps.at(name))
            return nullptr;
        Proc proc = handle();
        procs_[proc] = library;
        return proc;
    }

    void freeLibrary(Library library) override
    {
        // A fatal assertion returns from this function early, so a bad free leaves the maps as
        // they were. A good free first checks that no live object was made from the library.
        ASSERT_TRUE(libraries_.count(library)) << "freed a library twice or one never loaded";
        for (const auto& [object, from] : objects_)
            EXPECT_NE(from, library) << "a library was freed while an object it made was alive";
        libraries_.erase(library);
    }

    // The new object is recorded with the library that gave the create entry point. A null entry
    // point or the chosen failure gives null.
    Object directDrawCreate(Proc create) override { return create && failing_ != Step::CreateDirectDraw ? object(procs_.at(create)) : nullptr; }

    Object directDrawCreateEx(Proc create, const QUuid& iid) override
    {
        EXPECT_EQ(iid, IID_IDirectDraw7);
        return create && failing_ != Step::CreateDirectDraw7 ? object(procs_.at(create)) : nullptr;
    }

    Object queryInterface(Object source, const QUuid& iid) override
    {
        const std::map<QUuid, Step> steps = {{IID_IDirectDraw2, Step::QueryDirectDraw2},
                                             {IID_IDirectDrawSurface3, Step::QuerySurface3},
                                             {IID_IDirectDrawSurface4, Step::QuerySurface4}};
        // Asking a released object for an interface is reported and also returns null. A new
        // interface is tied to the same library as its source.
        EXPECT_TRUE(objects_.count(source)) << "an interface asked of a released object";
        if (!objects_.count(source) || !steps.count(iid) || failing_ == steps.at(iid))
            return nullptr;
        return object(objects_.at(source));
    }

    bool setCooperativeLevel(Object directDraw, uint32_t flags) override
    {
        EXPECT_TRUE(objects_.count(directDraw));
        // The probe must pass exactly these values; any other flags are reported, though the call
        // still succeeds unless this step is the one failing.
        EXPECT_EQ(flags, 8u);
        return failing_ != Step::SetCooperativeLevel;
    }

    Object createSurface(Object directDraw, const platform::DxSurfaceDesc& desc) override
    {
        EXPECT_EQ(desc.dwSize, 108u);
        EXPECT_EQ(desc.dwFlags, 1u);
        EXPECT_EQ(desc.dwCaps, 0x200u);
        // Every byte of the unused area must be zero, which holds when the set of its byte values
        // is exactly {0}.
        EXPECT_EQ(std::set<uint8_t>(std::begin(desc.unused), std::end(desc.unused)), std::set<uint8_t>{0});
        return failing_ != Step::CreateSurface ? object(objects_.at(directDraw)) : nullptr;
    }

    void release(Object released) override
    {
        // Erasing on release makes a second release of the same object find nothing and be
        // reported.
        EXPECT_TRUE(objects_.count(released)) << "an object released twice";
        objects_.erase(released);
    }

    // comDepth rises and falls with each set-up and tear-down. Creation requires exactly one
    // level, and the test requires zero at the end.
    void coInitialize() override { ++comDepth; }
    void coUninitialize() override { --comDepth; }

    Object coCreateInstance(const QUuid& classId, const QUuid& iid) override
    {
        EXPECT_EQ(classId, CLSID_DirectMusic);
        EXPECT_EQ(iid, IID_IDirectMusic);
        EXPECT_EQ(comDepth, 1) << "created without the thread's component set-up";
        // The DirectMusic object is tied to no library, so freeing a library never conflicts with
        // it.
        return failing_ != Step::CreateDirectMusic ? object(nullptr) : nullptr;
    }

    void outputDebugString(const QString& text) override { debugTexts << text; }

    size_t librariesLoaded() const { return libraries_.size(); }
    size_t objectsAlive() const { return objects_.size(); }
    int comDepth = 0;
    QStringList debugTexts;

private:
    // The counter is incremented before use, so no handle is null. Libraries, entry points and
    // objects share this one counter, so no two handles of any kind are equal.
    void* handle() { return reinterpret_cast<void*>(++next_); }
    Object object(Library from)
    {
        Object made = handle();
        objects_[made] = from;
        return made;
    }

    Step failing_;
    uintptr_t next_ = 0;
    std::map<Library, QString> libraries_;
    std::map<Proc, Library> procs_;
    std::map<Object, Library> objects_;  // with the library that made it (none for DirectMusic)
};

struct ProbeCase {
    Step failing;
    app::DxVersion code;
    const char* debugText;  // null: none is sent
};

class DxVersionProbe : public ::testing::TestWithParam<ProbeCase> {};

// Whatever step fails, the probe must leave no library loaded, no object alive and the component
// set-up balanced.
TEST_P(DxVersionProbe, ReturnsTheCodeOfTheStepThatFailsSendsItsTextAndReleasesEverything)
{
    const ProbeCase& c = GetParam();
    FakeDxRuntime runtime(c.failing);
    EXPECT_EQ(GetDXVersion(runtime), c.code);
    // Exactly one message is expected when the case gives text: that text with CR LF appended.
    // Otherwise no message is expected.
    EXPECT_EQ(runtime.debugTexts, c.debugText ? QStringList{QString::fromLatin1(c.debugText) + "\r\n"} : QStringList());
    EXPECT_EQ(runtime.librariesLoaded(), 0u);
    EXPECT_EQ(runtime.objectsAlive(), 0u);
    EXPECT_EQ(runtime.comDepth, 0);
}

// Each case makes one step fail and expects the code and debug text shown. The last case, where
// nothing fails, must give Dx8.
INSTANTIATE_TEST_SUITE_P(EveryStep, DxVersionProbe, ::testing::Values(
    ProbeCase{Step::LoadDDraw, app::DxNone, nullptr},
    ProbeCase{Step::FindDirectDrawCreate, app::DxNone, "Couldn't LoadLibrary DDraw"},
    ProbeCase{Step::CreateDirectDraw, app::DxNone, "Couldn't create DDraw"},
    ProbeCase{Step::QueryDirectDraw2, app::Dx1, "Couldn't QI DDraw2"},
    ProbeCase{Step::LoadDInput, app::Dx2, "Couldn't LoadLibrary DInput"},
    ProbeCase{Step::FindDirectInputCreate, app::Dx2, "Couldn't GetProcAddress DInputCreate"},
    // The surface set-up failing gives 0 although release 3 was already found.
    ProbeCase{Step::SetCooperativeLevel, app::DxNone, "Couldn't Set coop level"},
    ProbeCase{Step::CreateSurface, app::DxNone, "Couldn't CreateSurface"},
    ProbeCase{Step::QuerySurface3, app::Dx3, nullptr},
    ProbeCase{Step::QuerySurface4, app::Dx5, nullptr},
    ProbeCase{Step::CreateDirectMusic, app::Dx6, "Couldn't create CLSID_DirectMusic"},
    ProbeCase{Step::FindDirectDrawCreateEx, app::Dx6_1, nullptr},
    ProbeCase{Step::CreateDirectDraw7, app::Dx6_1, nullptr},
    ProbeCase{Step::LoadD3D8, app::Dx7, nullptr},
    ProbeCase{Step::None, app::Dx8, nullptr}));

// Counts what the system's runtime hands the probe and what the probe gives back.
class CountingRuntime : public DxRuntime {
public:
    // Every call is passed to the system runtime. Counts rise for each non-null library or object
    // handed out and fall on each free or release, so zeros at the end mean everything was handed
    // back. Entry points are not counted.
    DxRuntime& real = platform::systemDxRuntime();
    int libraries = 0;
    int objects = 0;

    Library loadLibrary(const QString& name) override { return count(libraries, real.loadLibrary(name)); }
    Proc procAddress(Library library, const char* name) override { return real.procAddress(library, name); }
    void freeLibrary(Library library) override { --libraries; real.freeLibrary(library); }
    Object directDrawCreate(Proc create) override { return count(objects, real.directDrawCreate(create)); }
    Object directDrawCreateEx(Proc create, const QUuid& iid) override { return count(objects, real.directDrawCreateEx(create, iid)); }
    Object queryInterface(Object object, const QUuid& iid) override { return count(objects, real.queryInterface(object, iid)); }
    bool setCooperativeLevel(Object directDraw, uint32_t flags) override { return real.setCooperativeLevel(directDraw, flags); }
    Object createSurface(Object directDraw, const platform::DxSurfaceDesc& desc) override { return count(objects, real.createSurface(directDraw, desc)); }
    void release(Object object) override { --objects; real.release(object); }
    void coInitialize() override { real.coInitialize(); }
    void coUninitialize() override { real.coUninitialize(); }
    Object coCreateInstance(const QUuid& classId, const QUuid& iid) override { return count(objects, real.coCreateInstance(classId, iid)); }
    void outputDebugString(const QString& text) override { real.outputDebugString(text); }

private:
    static void* count(int& counter, void* handle)
    {
        if (handle != nullptr)
            ++counter;
        return handle;
    }
};

TEST(DxVersionOnThisSystem, TheSystemsRuntimeGivesACodeOfTheTableAndGetsEverythingBack)
{
    CountingRuntime runtime;
    const app::DxVersion code = GetDXVersion(runtime);
    // The code is printed in hex only for reading in the test log.
    std::cout << "graphics version code on this system: 0x" << std::hex << code << std::dec << std::endl;
    const std::set<uint32_t> table = {app::DxNone, app::Dx1, app::Dx2, app::Dx3, app::Dx5, app::Dx6, app::Dx6_1, app::Dx7, app::Dx8};
    EXPECT_TRUE(table.count(code));
    EXPECT_EQ(runtime.libraries, 0);
    EXPECT_EQ(runtime.objects, 0);
    // A second run through the default runtime must agree with the counted run.
    EXPECT_EQ(GetDXVersion(), code) << "the probe keeps no state between calls";
}

// The shared objects in the process now.
std::set<std::string> loadedObjects()
{
    std::set<std::string> objects;
    // dl_iterate_phdr calls the lambda once for each loaded object; returning 0 keeps the walk
    // going to the end.
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* found) {
            static_cast<std::set<std::string>*>(found)->insert(info->dlpi_name);
            return 0;
        },
        &objects);
    return objects;
}

// Notes what is in the process after each library and object the probe asks for.
class WatchingRuntime : public CountingRuntime {
public:
    // Only library loads and component creation are watched, the two calls that name something to
    // be loaded.
    Library loadLibrary(const QString& name) override { return noted(CountingRuntime::loadLibrary(name)); }
    Object coCreateInstance(const QUuid& classId, const QUuid& iid) override
    {
        return noted(CountingRuntime::coCreateInstance(classId, iid));
    }

    std::set<std::string> seen;

private:
    void* noted(void* handle)
    {
        // merge adds this snapshot to seen, so seen ends as the union of the objects present after
        // every watched call.
        seen.merge(loadedObjects());
        return handle;
    }
};

// The test links what the window program links. Every library the probe asks for being in the
// process already, a machine that can run the program has them all: no warning there.
TEST(DxVersionOnThisSystem, TheProbeFindsTheHighestCodeInLibrariesTheProgramHasLoadedAlready)
{
    // The snapshot is taken before the probe runs, so anything in seen but not in before was
    // brought in by the probe.
    const std::set<std::string> before = loadedObjects();
    WatchingRuntime runtime;
    // Dx8 is the highest code in the table, so every step must succeed on this system.
    EXPECT_EQ(GetDXVersion(runtime), app::Dx8);
    for (const std::string& object : runtime.seen)
        EXPECT_TRUE(before.count(object)) << object << " was loaded by the probe";
    EXPECT_EQ(runtime.libraries, 0);
    EXPECT_EQ(runtime.objects, 0);
}

TEST(DxVersionOnThisSystem, LibrariesTheRuntimeDoesNotKnowDoNotLoad)
{
    DxRuntime& runtime = platform::systemDxRuntime();
    // Both an unknown graphics library and a real system library give null: only names this
    // runtime knows load.
    EXPECT_EQ(runtime.loadLibrary("D3D9.DLL"), nullptr);
    EXPECT_EQ(runtime.loadLibrary("libc.so.6"), nullptr);
    // The name is lower case here, while the fake above matched exact upper-case names.
    DxRuntime::Library ddraw = runtime.loadLibrary("ddraw.dll");
    ASSERT_NE(ddraw, nullptr) << "library names compare without regard to case";
    EXPECT_EQ(runtime.procAddress(ddraw, "sws_alloc_context"), nullptr) << "only the probe's own entry points resolve";
    runtime.freeLibrary(ddraw);
}

}  // namespace
