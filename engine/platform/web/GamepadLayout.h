// A browser's game pad as winmm's joystick calls show it, laid out as the
// Linux build lays out SDL's game controllers (sdl/Joysticks.cpp): X and Y
// the left stick, Z both triggers (the left one towards the maximum), U
// and R the right stick, V unused; buttons A, B, X, Y, the shoulders,
// Back, Start, the stick presses and Guide; the directional pad as the hat.
//
// That holds for a pad the browser maps to the Gamepad API's "standard"
// layout. A pad it does not map is passed on in its own order: its first
// four axes as X, Y, U and R, its buttons as they come, the hat centred.
#pragma once

#include <cstdint>

#include "engine/platform/InputPort.h"

namespace webpads {

// What the Gamepad API tells of one pad: the axes from -1 to 1, and each
// button's pressed state and analogue value from 0 to 1.
struct GamepadReading {
  bool standardLayout;
  int axisCount;
  const double* axes;
  int buttonCount;
  const int* pressed;
  const double* values;
};

// The capabilities: the axes' ranges (0 to 65535), the button and axis
// counts, the name (cut to JOYCAPSA's 31 characters).
void FillJoystickCaps(const GamepadReading& pad, const char* name, port::JoyCaps* caps);

// The position, every field of info but dwSize and dwFlags.
void ReadJoystickPosition(const GamepadReading& pad, port::JoyInfoEx* info);

}  // namespace webpads
