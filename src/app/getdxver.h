#pragma once

#include <cstdint>

namespace platform {
class DxRuntime;
}

namespace app {

// Graphics release codes: major version in bits 8 to 15, minor in bits 0 to 7.
enum DxVersion : uint32_t {
    DxNone = 0x000,
    Dx1 = 0x100,
    Dx2 = 0x200,
    Dx3 = 0x300,
    Dx5 = 0x500,
    Dx6 = 0x600,
    Dx6_1 = 0x601,
    Dx7 = 0x700,
    Dx8 = 0x800,  // 8 or later
};

}  // namespace app

// Which graphics release is installed, found by loading its libraries and asking for interfaces
// only newer releases offer; stops at the first thing missing. Leaves no library loaded and no
// object alive.
app::DxVersion GetDXVersion();
app::DxVersion GetDXVersion(platform::DxRuntime& runtime);
