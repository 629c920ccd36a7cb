// The joysticks in the page: the browser's game pads, as emscripten's
// Gamepad API shows them, answer winmm's joyGetDevCapsA and joyGetPosEx in
// the order the browser lists the connected ones, laid out as the Linux
// build lays out its game controllers (GamepadLayout.h). A browser shows a
// pad only after a button of it has been pressed while the page is open.
#include <emscripten/html5.h>

#include <cstring>

#include "engine/platform/InputPort.h"
#include "engine/platform/web/GamepadLayout.h"

namespace {

// The browser's connected pad of the given rank, read afresh, or false.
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

webpads::GamepadReading ReadingOf(const EmscriptenGamepadEvent& pad) {
  return webpads::GamepadReading{std::strcmp(pad.mapping, "standard") == 0,
                                 pad.numAxes < 64 ? pad.numAxes : 64,
                                 pad.axis,
                                 pad.numButtons < 64 ? pad.numButtons : 64,
                                 pad.digitalButton,
                                 pad.analogButton};
}

}  // namespace

namespace port {

uint32_t joyGetDevCapsA(uintptr_t joystickId, void* caps, uint32_t size) {
  if (caps == nullptr || size < JOYCAPSA_SIZE) return JOYERR_PARMS;
  EmscriptenGamepadEvent pad{};
  if (!ConnectedPad(joystickId, &pad)) return JOYERR_UNPLUGGED;
  JoyCaps filled;
  webpads::FillJoystickCaps(ReadingOf(pad), pad.id, &filled);
  static_assert(sizeof(JoyCaps) == JOYCAPSA_SIZE, "JOYCAPSA");
  std::memcpy(caps, &filled, sizeof filled);
  return JOYERR_NOERROR;
}

uint32_t joyGetPosEx(uint32_t joystickId, JoyInfoEx* info) {
  if (info == nullptr || info->dwSize != sizeof(JoyInfoEx)) return JOYERR_PARMS;
  EmscriptenGamepadEvent pad{};
  if (!ConnectedPad(joystickId, &pad)) return JOYERR_UNPLUGGED;
  webpads::ReadJoystickPosition(ReadingOf(pad), info);
  return JOYERR_NOERROR;
}

}  // namespace port
