// Direct3D 9 where the platform has none (Linux, the web): there is no
// d3d9.dll, so the library never loads and the display set-up takes the
// software renderer. The functions behind it exist for the link and answer
// "not available".
#include "engine/platform/Direct3D9Port.h"

namespace port {

// Always returns a null module handle, so nothing is loaded and nothing later needs freeing.
Direct3D9ModuleHandle LoadDirect3D9Library() { return nullptr; }
void FreeDirect3D9Library(Direct3D9ModuleHandle) {}
// Returns 0 for every handle, reporting the Ex creation entry point as absent.
int HasDirect3DCreate9Ex(Direct3D9ModuleHandle) { return 0; }
// Likewise reports the plain creation entry point as absent, so neither creation path is offered.
int HasDirect3DCreate9(Direct3D9ModuleHandle) { return 0; }
// The handle pointer is written without a check, so it must be valid. It is set to null before the
// failing HRESULT, so a caller that reads the handle rather than the result still finds no object.
HResult Direct3DCreate9Ex(Direct3D9ModuleHandle, uint32_t, Direct3D9Handle* handle) {
  *handle = nullptr;
  return D3DERR_NOTAVAILABLE;
}
// Returns null for any module handle and SDK version, which is how the plain creation call reports
// failure.
Direct3D9Handle Direct3DCreate9(Direct3D9ModuleHandle, uint32_t) { return nullptr; }
// Reports a reference count of 0 and touches nothing, since no interface object ever exists.
uint32_t IDirect3D9_Release(Direct3D9Handle) { return 0; }
// Answers 0, so a handle is never treated as the Ex interface.
int IDirect3D9_IsEx(Direct3D9Handle) { return 0; }
// Fails without writing the display mode, so the caller's structure keeps whatever it held before
// the call.
HResult IDirect3D9_GetAdapterDisplayMode(Direct3D9Handle, uint32_t, D3DDisplayMode*) {
  return D3DERR_NOTAVAILABLE;
}
// A count of 0 means a loop over adapter modes runs no times.
uint32_t IDirect3D9_GetAdapterModeCount(Direct3D9Handle, uint32_t, uint32_t) { return 0; }
// Leaves the identifier structure unwritten; its contents mean something only after a call that
// succeeds.
HResult IDirect3D9_GetAdapterIdentifier(Direct3D9Handle, uint32_t, uint32_t,
                                        D3DAdapterIdentifier*) {
  return D3DERR_NOTAVAILABLE;
}
// The capabilities stay unwritten, so any capability test must check this result first.
HResult IDirect3D9_GetDeviceCaps(Direct3D9Handle, uint32_t, uint32_t, D3DCaps*) {
  return D3DERR_NOTAVAILABLE;
}
// Every format check fails, whatever adapter, device type or format is passed.
HResult IDirect3D9_CheckDeviceFormat(Direct3D9Handle, uint32_t, uint32_t, uint32_t, uint32_t,
                                     uint32_t, uint32_t) {
  return D3DERR_NOTAVAILABLE;
}
HResult IDirect3D9_CheckDepthStencilMatch(Direct3D9Handle, uint32_t, uint32_t, uint32_t, uint32_t,
                                          uint32_t) {
  return D3DERR_NOTAVAILABLE;
}
// The quality-levels output is not written, so a caller's count keeps its earlier value.
HResult IDirect3D9_CheckDeviceMultiSampleType(Direct3D9Handle, uint32_t, uint32_t, uint32_t,
                                              int32_t, uint32_t, uint32_t*) {
  return D3DERR_NOTAVAILABLE;
}
// As with Direct3DCreate9Ex, the device pointer must be valid and is cleared to null before the
// failure is returned.
HResult IDirect3D9_CreateDevice(Direct3D9Handle, uint32_t, uint32_t, WindowHandle, uint32_t,
                                D3DPresentParameters*, Direct3DDevice9Handle* handle) {
  *handle = nullptr;
  return D3DERR_NOTAVAILABLE;
}
// Same contract as CreateDevice; the extended display mode is not written.
HResult IDirect3D9Ex_CreateDeviceEx(Direct3D9Handle, uint32_t, uint32_t, WindowHandle, uint32_t,
                                    D3DPresentParameters*, D3DDisplayModeEx*,
                                    Direct3DDevice9Handle* handle) {
  *handle = nullptr;
  return D3DERR_NOTAVAILABLE;
}
// Returns a count of 0 for any device handle, null included.
uint32_t IDirect3DDevice9_Release(Direct3DDevice9Handle) { return 0; }
// Frame latency fails for any value, since no device is ever created.
HResult IDirect3DDevice9Ex_SetMaximumFrameLatency(Direct3DDevice9Handle, uint32_t) {
  return D3DERR_NOTAVAILABLE;
}
HResult IDirect3DDevice9_GetDeviceCaps(Direct3DDevice9Handle, D3DCaps*) {
  return D3DERR_NOTAVAILABLE;
}
// Beginning and ending a scene both fail, and so does every draw call between them.
HResult IDirect3DDevice9_BeginScene(Direct3DDevice9Handle) { return D3DERR_NOTAVAILABLE; }
HResult IDirect3DDevice9_EndScene(Direct3DDevice9Handle) { return D3DERR_NOTAVAILABLE; }
// Presenting fails whatever rectangles, window or region are given.
HResult IDirect3DDevice9_Present(Direct3DDevice9Handle, const WindowRect*, const WindowRect*,
                                 WindowHandle, const void*) {
  return D3DERR_NOTAVAILABLE;
}
HResult IDirect3DDevice9_Clear(Direct3DDevice9Handle, uint32_t, const D3DRect*, uint32_t, uint32_t,
                               float, uint32_t) {
  return D3DERR_NOTAVAILABLE;
}
// Render, texture-stage and sampler states are all refused with the same failing result.
HResult IDirect3DDevice9_SetRenderState(Direct3DDevice9Handle, uint32_t, uint32_t) {
  return D3DERR_NOTAVAILABLE;
}
HResult IDirect3DDevice9_SetTextureStageState(Direct3DDevice9Handle, uint32_t, uint32_t, uint32_t) {
  return D3DERR_NOTAVAILABLE;
}
HResult IDirect3DDevice9_SetSamplerState(Direct3DDevice9Handle, uint32_t, uint32_t, uint32_t) {
  return D3DERR_NOTAVAILABLE;
}
// Binding a texture fails for any stage, including when the texture is null.
HResult IDirect3DDevice9_SetTexture(Direct3DDevice9Handle, uint32_t, Direct3DTexture9Handle) {
  return D3DERR_NOTAVAILABLE;
}
HResult IDirect3DDevice9_SetFVF(Direct3DDevice9Handle, uint32_t) { return D3DERR_NOTAVAILABLE; }
HResult IDirect3DDevice9_SetVertexShaderNone(Direct3DDevice9Handle) { return D3DERR_NOTAVAILABLE; }
HResult IDirect3DDevice9_SetPixelShaderNone(Direct3DDevice9Handle) { return D3DERR_NOTAVAILABLE; }
HResult IDirect3DDevice9_SetViewport(Direct3DDevice9Handle, const D3DViewport*) {
  return D3DERR_NOTAVAILABLE;
}
// Drawing from user memory reads nothing through the vertex pointer.
HResult IDirect3DDevice9_DrawPrimitiveUP(Direct3DDevice9Handle, uint32_t, uint32_t, const void*,
                                         uint32_t) {
  return D3DERR_NOTAVAILABLE;
}
// The new texture's handle is set to null before the failure. Every creating call in this file
// clears its output the same way.
HResult IDirect3DDevice9_CreateTexture(Direct3DDevice9Handle, uint32_t, uint32_t, uint32_t,
                                       uint32_t, uint32_t, uint32_t,
                                       Direct3DTexture9Handle* handle) {
  *handle = nullptr;
  return D3DERR_NOTAVAILABLE;
}
HResult IDirect3DDevice9_UpdateTexture(Direct3DDevice9Handle, Direct3DTexture9Handle,
                                       Direct3DTexture9Handle) {
  return D3DERR_NOTAVAILABLE;
}
HResult IDirect3DDevice9_ColorFill(Direct3DDevice9Handle, Direct3DSurface9Handle, const WindowRect*,
                                   uint32_t) {
  return D3DERR_NOTAVAILABLE;
}
HResult IDirect3DDevice9_CreateDepthStencilSurface(Direct3DDevice9Handle, uint32_t, uint32_t,
                                                   uint32_t, uint32_t, uint32_t, int32_t,
                                                   Direct3DSurface9Handle* handle) {
  *handle = nullptr;
  return D3DERR_NOTAVAILABLE;
}
HResult IDirect3DDevice9_SetDepthStencilSurface(Direct3DDevice9Handle, Direct3DSurface9Handle) {
  return D3DERR_NOTAVAILABLE;
}
HResult IDirect3DDevice9_CreateRenderTarget(Direct3DDevice9Handle, uint32_t, uint32_t, uint32_t,
                                            uint32_t, uint32_t, int32_t,
                                            Direct3DSurface9Handle* handle) {
  *handle = nullptr;
  return D3DERR_NOTAVAILABLE;
}
HResult IDirect3DDevice9_SetRenderTarget(Direct3DDevice9Handle, uint32_t, Direct3DSurface9Handle) {
  return D3DERR_NOTAVAILABLE;
}
// Getter outputs are cleared too, so the back buffer handle is null after the call.
HResult IDirect3DDevice9_GetBackBuffer(Direct3DDevice9Handle, uint32_t, uint32_t, uint32_t,
                                       Direct3DSurface9Handle* handle) {
  *handle = nullptr;
  return D3DERR_NOTAVAILABLE;
}
// The swap chain handle is likewise cleared to null.
HResult IDirect3DDevice9_GetSwapChain(Direct3DDevice9Handle, uint32_t,
                                      Direct3DSwapChain9Handle* handle) {
  *handle = nullptr;
  return D3DERR_NOTAVAILABLE;
}
HResult IDirect3DDevice9_StretchRect(Direct3DDevice9Handle, Direct3DSurface9Handle,
                                     const WindowRect*, Direct3DSurface9Handle, const WindowRect*,
                                     uint32_t) {
  return D3DERR_NOTAVAILABLE;
}
HResult IDirect3DDevice9_CreateOffscreenPlainSurface(Direct3DDevice9Handle, uint32_t, uint32_t,
                                                     uint32_t, uint32_t,
                                                     Direct3DSurface9Handle* handle) {
  *handle = nullptr;
  return D3DERR_NOTAVAILABLE;
}
HResult IDirect3DDevice9_GetRenderTargetData(Direct3DDevice9Handle, Direct3DSurface9Handle,
                                             Direct3DSurface9Handle) {
  return D3DERR_NOTAVAILABLE;
}
// Swap chains, textures and surfaces all report a count of 0 on release.
uint32_t IDirect3DSwapChain9_Release(Direct3DSwapChain9Handle) { return 0; }
HResult IDirect3DSwapChain9_Present(Direct3DSwapChain9Handle, const WindowRect*, const WindowRect*,
                                    WindowHandle, const void*, uint32_t) {
  return D3DERR_NOTAVAILABLE;
}
HResult IDirect3DSwapChain9_GetRasterStatus(Direct3DSwapChain9Handle, D3DRasterStatus*) {
  return D3DERR_NOTAVAILABLE;
}
uint32_t IDirect3DTexture9_Release(Direct3DTexture9Handle) { return 0; }
// Locking fails and leaves the locked-rectangle structure unwritten, so its bits pointer must not
// be used.
HResult IDirect3DTexture9_LockRect(Direct3DTexture9Handle, uint32_t, D3DLockedRect*,
                                   const WindowRect*, uint32_t) {
  return D3DERR_NOTAVAILABLE;
}
HResult IDirect3DTexture9_UnlockRect(Direct3DTexture9Handle, uint32_t) {
  return D3DERR_NOTAVAILABLE;
}
// The surface-level pointer is cleared to null before the failure.
HResult IDirect3DTexture9_GetSurfaceLevel(Direct3DTexture9Handle, uint32_t,
                                          Direct3DSurface9Handle* handle) {
  *handle = nullptr;
  return D3DERR_NOTAVAILABLE;
}
uint32_t IDirect3DSurface9_Release(Direct3DSurface9Handle) { return 0; }
HResult IDirect3DSurface9_LockRect(Direct3DSurface9Handle, D3DLockedRect*, const WindowRect*,
                                   uint32_t) {
  return D3DERR_NOTAVAILABLE;
}
HResult IDirect3DSurface9_UnlockRect(Direct3DSurface9Handle) { return D3DERR_NOTAVAILABLE; }
HResult IDirect3DSurface9_GetDesc(Direct3DSurface9Handle, D3DSurfaceDesc*) {
  return D3DERR_NOTAVAILABLE;
}

}  // namespace port
