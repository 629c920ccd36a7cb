// The system keyboard in the page: the keys held, kept from the page's key
// events (PageEvents.cpp) in virtual-key codes. The joysticks are the
// browser's game pads (Gamepads.cpp).
#include <cstring>

#include "engine/platform/InputPort.h"
#include "engine/platform/web/WebPage.h"

namespace port {

int GetKeyboardState(uint8_t keys[256]) {
  std::memcpy(keys, webpage::HeldVirtualKeys(), 256);
  return 1;
}

}  // namespace port
