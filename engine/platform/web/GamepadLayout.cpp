/*
 * Turns one browser gamepad reading into the capabilities and position of the Windows joystick
 * structures. Stick axes run from -1 to 1 in the reading and are spread over 0 to 65535, and
 * pressed buttons become bits in a fixed order. A standard-layout pad gets eleven buttons, with
 * its triggers folded into Z and its d-pad into a POV hat. Any other pad passes up to 32 buttons
 * as numbered and reports up to four axes. Missing or non-finite values read as neutral.
 */
#include "engine/platform/web/GamepadLayout.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr uint32_t AXIS_MAXIMUM = 65535;
constexpr uint32_t AXIS_CENTRE = 32767;
constexpr uint32_t MAX_BUTTONS = 32;

// The Gamepad API's standard layout: its button numbers.
enum StandardButton {
  A = 0, B = 1, X = 2, Y = 3, LEFT_SHOULDER = 4, RIGHT_SHOULDER = 5, LEFT_TRIGGER = 6, RIGHT_TRIGGER = 7,
  BACK = 8, START = 9, LEFT_STICK = 10, RIGHT_STICK = 11, DPAD_UP = 12, DPAD_DOWN = 13, DPAD_LEFT = 14,
  DPAD_RIGHT = 15, GUIDE = 16,
};
// Its axes: the left stick's x and y, then the right stick's.
enum StandardAxis { LEFT_X = 0, LEFT_Y = 1, RIGHT_X = 2, RIGHT_Y = 3 };

// Bit i of dwButtons is the standard button at index i here. The triggers and d-pad are left out
// because they feed Z and the hat.
constexpr StandardButton BUTTON_ORDER[] = {A,     B,          X,           Y,    LEFT_SHOULDER, RIGHT_SHOULDER,
                                           BACK, START, LEFT_STICK, RIGHT_STICK, GUIDE};
constexpr uint32_t STANDARD_BUTTON_COUNT = sizeof BUTTON_ORDER / sizeof BUTTON_ORDER[0];

double AxisValue(const webpads::GamepadReading& pad, int axis) {
  if (axis >= pad.axisCount) return 0;
  const double value = pad.axes[axis];
  return std::isfinite(value) ? value : 0;
}

double ButtonValue(const webpads::GamepadReading& pad, int button) {
  if (button >= pad.buttonCount) return 0;
  const double value = pad.values[button];
  // Clamped to the range 0 to 1; a NaN or negative value reads as 0.
  return std::isfinite(value) && value > 0 ? (value < 1 ? value : 1) : 0;
}

bool Pressed(const webpads::GamepadReading& pad, int button) {
  return button < pad.buttonCount && pad.pressed[button] != 0;
}

// -1 ... 1 as 0 ... 65535, the centre at 32768 as SDL's axes give it.
uint32_t Axis(const webpads::GamepadReading& pad, int axis) {
  const double value = AxisValue(pad, axis);
  const double clamped = value < -1 ? -1 : value > 1 ? 1 : value;
  // An input of -1 gives lround(0) = 0, and 1 gives lround(65535) = 65535. An input of 0 gives
  // 32767.5, which rounds away from zero to 32768.
  return uint32_t(std::lround((clamped + 1) * 32767.5));
}

// The hat's angle in hundredths of a degree; opposite directions cancel.
uint32_t HatAngle(bool up, bool right, bool down, bool left) {
  const int vertical = int(down) - int(up);
  const int horizontal = int(right) - int(left);
  static const uint32_t angles[3][3] = {
      {31500, 0, 4500},
      {27000, port::JOY_POVCENTERED, 9000},
      {22500, 18000, 13500},
  };
  // Up with right gives vertical -1 and horizontal 1, so row 0, column 2: 4500, which is 45
  // degrees. Up with down gives row 1, so only left or right then count.
  return angles[vertical + 1][horizontal + 1];
}

uint32_t ButtonCount(const webpads::GamepadReading& pad) {
  if (pad.standardLayout) return STANDARD_BUTTON_COUNT;
  // Negative counts become 0, and counts above 32 become 32, the width of the dwButtons mask.
  return pad.buttonCount < 0 ? 0 : uint32_t(pad.buttonCount) < MAX_BUTTONS ? uint32_t(pad.buttonCount) : MAX_BUTTONS;
}

void ReadButtons(const webpads::GamepadReading& pad, port::JoyInfoEx* info) {
  info->dwButtons = 0;
  info->dwButtonNumber = 0;
  for (uint32_t i = 0; i < ButtonCount(pad); ++i) {
    const int button = pad.standardLayout ? BUTTON_ORDER[i] : int(i);
    if (!Pressed(pad, button)) continue;
    info->dwButtons |= 1u << i;
    info->dwButtonNumber += 1;
  }
}

}  // namespace

namespace webpads {

void FillJoystickCaps(const GamepadReading& pad, const char* name, port::JoyCaps* caps) {
  *caps = port::JoyCaps{};
  // snprintf truncates a long name to fit and terminates it; a null name gives an empty string.
  std::snprintf(caps->szPname, sizeof caps->szPname, "%s", name != nullptr ? name : "");
  caps->wXmax = caps->wYmax = caps->wZmax = AXIS_MAXIMUM;
  caps->wRmax = caps->wUmax = caps->wVmax = AXIS_MAXIMUM;
  caps->wNumButtons = caps->wMaxButtons = ButtonCount(pad);
  caps->wNumAxes = caps->wMaxAxes = pad.standardLayout ? 5 : uint32_t(pad.axisCount < 4 ? pad.axisCount : 4);
}

void ReadJoystickPosition(const GamepadReading& pad, port::JoyInfoEx* info) {
  info->dwXpos = Axis(pad, LEFT_X);
  info->dwYpos = Axis(pad, LEFT_Y);
  info->dwUpos = Axis(pad, RIGHT_X);
  info->dwRpos = Axis(pad, RIGHT_Y);
  info->dwVpos = AXIS_CENTRE;
  info->dwZpos = AXIS_CENTRE;
  info->dwPOV = port::JOY_POVCENTERED;
  ReadButtons(pad, info);
  // Without the standard layout, Z and the hat stay centred. With it, a left trigger at 1 and a
  // right at 0 give 32767 + 32767 = 65534, and both at 1 give 32767.
  if (!pad.standardLayout) return;
  // The triggers, 0 to 1 each, move Z from the centre: the left one up.
  info->dwZpos = uint32_t(std::lround(AXIS_CENTRE + (ButtonValue(pad, LEFT_TRIGGER) - ButtonValue(pad, RIGHT_TRIGGER)) *
                                                         AXIS_CENTRE));
  info->dwPOV = HatAngle(Pressed(pad, DPAD_UP), Pressed(pad, DPAD_RIGHT), Pressed(pad, DPAD_DOWN),
                         Pressed(pad, DPAD_LEFT));
}

}  // namespace webpads
