// DirectDraw where the platform has none (Linux, the web): the display
// set-up goes without the object. The functions behind it exist for the
// link and answer "not available". The refresh wait is each adapter's own.
#include "engine/platform/DirectDrawPort.h"

namespace port {

int DirectDrawAvailable() { return 0; }

HResult CoCreateDirectDraw7(CoCreateInstanceFunction, uint32_t, DirectDraw7Handle* object) {
  *object = nullptr;
  return int32_t(0x80040154u);  // REGDB_E_CLASSNOTREG
}

HResult IDirectDraw7_Initialize(DirectDraw7Handle, const ComGuid*) { return int32_t(0x80004001u); }
HResult IDirectDraw7_SetCooperativeLevel(DirectDraw7Handle, WindowHandle, uint32_t) {
  return int32_t(0x80004001u);  // E_NOTIMPL
}
HResult IDirectDraw7_WaitForVerticalBlank(DirectDraw7Handle, uint32_t, void*) { return int32_t(0x80004001u); }
uint32_t IDirectDraw7_Release(DirectDraw7Handle) { return 0; }

}  // namespace port
