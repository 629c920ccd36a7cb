// Display modes in the page: the screen keeps its mode, and a full-screen
// mode is the page in the browser's full screen, its picture scaled by the
// same rule as a full-screen picture on the Linux desktop. The page's own
// full-screen button and key go through the same ChangeDisplaySettingsA.
//
// The modes offered are 640 x 480, 800 x 600 and the screen's own size,
// each in 16 and 32 bits, at 60 Hz.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <vector>

#include "engine/platform/PresentPort.h"
#include "engine/platform/web/WebKeys.h"
#include "engine/platform/web/WebPage.h"
#include "engine/platform/web/WebWindows.h"

namespace {

constexpr uint32_t MODE_BITS[] = {16, 32};
constexpr uint32_t REFRESH_RATE = 60;
bool fullScreen = false;

std::vector<emulated::PictureSize> OfferedSizes() {
  std::vector<emulated::PictureSize> sizes{{640, 480}, {800, 600}};
  const emulated::PictureSize screen = webpage::ScreenSize();
  if (!(screen.width == 640 && screen.height == 480) && !(screen.width == 800 && screen.height == 600))
    sizes.push_back(screen);
  return sizes;
}

// The browser leaves full screen by itself too (Escape, another tab): the
// page is then back in its window.
EM_BOOL OnFullScreenChange(int, const EmscriptenFullscreenChangeEvent* event, void*) {
  if (!event->isFullscreen && fullScreen) {
    fullScreen = false;
    webwindows::SetDisplayMode(nullptr);
  }
  return EM_FALSE;
}

void ListenToFullScreenChanges() {
  static bool listening = false;
  if (listening) return;
  listening = true;
  emscripten_set_fullscreenchange_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_FALSE,
                                           OnFullScreenChange);
}

bool Offered(int width, int height) {
  for (const emulated::PictureSize& size : OfferedSizes())
    if (size.width == width && size.height == height) return true;
  return false;
}

}  // namespace

namespace webkeys {

void ToggleFullScreen() {
  if (fullScreen) {
    port::ChangeDisplaySettingsA(nullptr, 0);
    return;
  }
  port::DisplaySettings mode{};
  mode.dmSize = port::DEVMODE_SIZE;
  mode.dmFields = port::DM_PELSWIDTH | port::DM_PELSHEIGHT;
  mode.dmPelsWidth = 800;
  mode.dmPelsHeight = 600;
  port::ChangeDisplaySettingsA(&mode, port::CDS_FULLSCREEN);
}

}  // namespace webkeys

// The page's full-screen button.
extern "C" EMSCRIPTEN_KEEPALIVE void vexlo_toggle_full_screen() { webkeys::ToggleFullScreen(); }

namespace port {

int EnumDisplaySettingsA(const char*, uint32_t modeNumber, DisplaySettings* mode) {
  const std::vector<emulated::PictureSize> sizes = OfferedSizes();
  const size_t bitsCount = std::size(MODE_BITS);
  if (modeNumber >= sizes.size() * bitsCount) return 0;
  const emulated::PictureSize& size = sizes[modeNumber / bitsCount];
  mode->dmSize = DEVMODE_SIZE;
  mode->dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT | DM_DISPLAYFREQUENCY;
  mode->dmBitsPerPel = MODE_BITS[modeNumber % bitsCount];
  mode->dmPelsWidth = uint32_t(size.width);
  mode->dmPelsHeight = uint32_t(size.height);
  mode->dmDisplayFrequency = REFRESH_RATE;
  return 1;
}

// A mode is set when it is one of the modes offered; it lasts until a null
// mode puts the page back in its window.
long ChangeDisplaySettingsA(const DisplaySettings* mode, uint32_t) {
  if (mode == nullptr) {
    fullScreen = false;
    webwindows::SetDisplayMode(nullptr);
    webpage::RequestFullScreen(false);
    return DISP_CHANGE_SUCCESSFUL;
  }
  const uint32_t sized = DM_PELSWIDTH | DM_PELSHEIGHT;
  if ((mode->dmFields & sized) != sized || !Offered(int(mode->dmPelsWidth), int(mode->dmPelsHeight)))
    return DISP_CHANGE_FAILED;
  if ((mode->dmFields & DM_BITSPERPEL) && mode->dmBitsPerPel != 16 && mode->dmBitsPerPel != 32)
    return DISP_CHANGE_FAILED;
  if ((mode->dmFields & DM_DISPLAYFREQUENCY) && mode->dmDisplayFrequency != 0 &&
      mode->dmDisplayFrequency != REFRESH_RATE)
    return DISP_CHANGE_FAILED;
  const emulated::PictureSize picture{int(mode->dmPelsWidth), int(mode->dmPelsHeight)};
  ListenToFullScreenChanges();
  fullScreen = true;
  webwindows::SetDisplayMode(&picture);
  webpage::RequestFullScreen(true);
  return DISP_CHANGE_SUCCESSFUL;
}

}  // namespace port
