#pragma once

#include <QString>
#include <QUuid>
#include <cstdint>

namespace platform {

// Interfaces and classes the graphics version probe asks for.
namespace dxguid {
inline const QUuid IID_IDirectDraw2{0xB3A6F3E0, 0x2B43, 0x11CF, 0xA2, 0xDE, 0x00, 0xAA, 0x00, 0xB9, 0x33, 0x56};
inline const QUuid IID_IDirectDrawSurface3{0xDA044E00, 0x69B2, 0x11D0, 0xA1, 0xD5, 0x00, 0xAA, 0x00, 0xB8, 0xDF, 0xBB};
inline const QUuid IID_IDirectDrawSurface4{0x0B2B8630, 0xAD35, 0x11D0, 0x8E, 0xA6, 0x00, 0x60, 0x97, 0x97, 0xEA, 0x5B};
inline const QUuid IID_IDirectDraw7{0x15E65EC0, 0x3B9C, 0x11D2, 0xB9, 0x2F, 0x00, 0x60, 0x97, 0x97, 0xEA, 0x5B};
inline const QUuid CLSID_DirectMusic{0x636B9F10, 0x0C7D, 0x11D1, 0x95, 0xB2, 0x00, 0x20, 0xAF, 0xDC, 0x74, 0x21};
inline const QUuid IID_IDirectMusic{0x6536115A, 0x7B2D, 0x11D2, 0xBA, 0x18, 0x00, 0x00, 0xF8, 0x75, 0xAC, 0x12};
}  // namespace dxguid

// The surface description the version probe hands to CreateSurface, laid out as the platform's.
struct DxSurfaceDesc {
    uint32_t dwSize = 0;
    uint32_t dwFlags = 0;
    uint8_t unused[96] = {};
    uint32_t dwCaps = 0;
};
static_assert(sizeof(DxSurfaceDesc) == 108);

// What the graphics version probe calls: loading libraries by name, looking up their entry points,
// and the few objects it creates, queries and releases. Handles are opaque; null means failure.
class DxRuntime {
public:
    using Library = void*;
    using Proc = void*;
    using Object = void*;

    virtual ~DxRuntime() = default;

    virtual Library loadLibrary(const QString& name) = 0;
    virtual Proc procAddress(Library library, const char* name) = 0;
    virtual void freeLibrary(Library library) = 0;

    // The creation entry points looked up in the drawing library, called with no driver and no outer object.
    virtual Object directDrawCreate(Proc create) = 0;
    virtual Object directDrawCreateEx(Proc create, const QUuid& iid) = 0;
    virtual Object queryInterface(Object object, const QUuid& iid) = 0;
    virtual bool setCooperativeLevel(Object directDraw, uint32_t flags) = 0;  // no window
    virtual Object createSurface(Object directDraw, const DxSurfaceDesc& desc) = 0;
    virtual void release(Object object) = 0;

    virtual void coInitialize() = 0;
    virtual void coUninitialize() = 0;
    virtual Object coCreateInstance(const QUuid& classId, const QUuid& iid) = 0;  // in-process server

    // The debugger output channel.
    virtual void outputDebugString(const QString& text) = 0;
};

// The runtime of this system: each library the probe asks for is the Linux facility that plays
// its role here, loaded and probed for real (see DxRuntime.cpp).
DxRuntime& systemDxRuntime();

}  // namespace platform
