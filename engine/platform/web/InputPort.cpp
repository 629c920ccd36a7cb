// The system keyboard in the page: the keys held, kept from the page's key
// events (PageEvents.cpp) in virtual-key codes; and the joysticks: the
// browser's game pads, as far as emscripten's Gamepad API shows them,
// answer winmm's joyGetDevCapsA, so that the engine's count of the
// system's pads sees the pads the browser knows.
#include <emscripten/html5.h>

#include <cstdio>
#include <cstring>

#include "engine/platform/InputPort.h"
#include "engine/platform/web/WebPage.h"

namespace {

constexpr size_t NAME_OFFSET = 4;
constexpr size_t NAME_SIZE = 32;

// The browser's connected pad of the given rank, or false.
bool ConnectedPad(uintptr_t id, EmscriptenGamepadEvent* pad) {
  if (emscripten_sample_gamepad_data() != EMSCRIPTEN_RESULT_SUCCESS) return false;
  uintptr_t seen = 0;
  const int count = emscripten_get_num_gamepads();
  for (int index = 0; index < count; ++index) {
    if (emscripten_get_gamepad_status(index, pad) != EMSCRIPTEN_RESULT_SUCCESS || !pad->connected) continue;
    if (seen++ == id) return true;
  }
  return false;
}

}  // namespace

namespace port {

int GetKeyboardState(uint8_t keys[256]) {
  std::memcpy(keys, webpage::HeldVirtualKeys(), 256);
  return 1;
}

uint32_t joyGetDevCapsA(uintptr_t joystickId, void* caps, uint32_t size) {
  if (caps == nullptr || size < JOYCAPSA_SIZE) return JOYERR_PARMS;
  EmscriptenGamepadEvent pad{};
  if (!ConnectedPad(joystickId, &pad)) return JOYERR_UNPLUGGED;
  auto* bytes = static_cast<uint8_t*>(caps);
  std::memset(bytes, 0, JOYCAPSA_SIZE);
  std::snprintf(reinterpret_cast<char*>(bytes + NAME_OFFSET), NAME_SIZE, "%s", pad.id);
  return JOYERR_NOERROR;
}

}  // namespace port
