// A browser's pad as the joystick calls show it: the Gamepad API's
// standard layout arranged as the Linux build arranges SDL's controllers,
// and a pad without that layout passed on in its own order.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/platform/web/GamepadLayout.h"

namespace {

// A pad at rest with the standard layout's 4 axes and 17 buttons, or as
// many as asked.
struct Pad {
  // standard selects the standard-layout mapping; the vectors are what the browser reports: axes,
  // and for each button a pressed flag and an analogue value.
  bool standard = true;
  std::vector<double> axes = std::vector<double>(4, 0.0);
  std::vector<int> pressed = std::vector<int>(17, 0);
  std::vector<double> values = std::vector<double>(17, 0.0);

  // The reading points into this Pad's vectors and takes its button count from pressed, so values
  // must be at least as long and the Pad must outlive the reading.
  webpads::GamepadReading Reading() const {
    return webpads::GamepadReading{standard,       int(axes.size()),   axes.data(),
                                   int(pressed.size()), pressed.data(), values.data()};
  }
  // Sets both the flag and the value, as a fully pressed button reads.
  Pad& Press(int button) {
    pressed[button] = 1;
    values[button] = 1;
    return *this;
  }
};

port::JoyInfoEx Position(const Pad& pad) {
  // Zero-initialised with dwSize set before the read, so any field the read leaves alone reads 0.
  port::JoyInfoEx info{};
  info.dwSize = sizeof info;
  webpads::ReadJoystickPosition(pad.Reading(), &info);
  return info;
}

// Each stick axis maps -1..1 onto 0..65535, rounding to nearest: 0 gives 32768, 0.5 gives 49151
// and -0.5 gives 16384. Values past the ends clamp, NaN and infinity read as the centre, and V,
// with no axis behind it, reads 32767.
TEST(GamepadLayout, TheSticksSpanTheWholeRangeAndRestAtTheCentre) {
  struct Case {
    double leftX, leftY, rightX, rightY;
    uint32_t x, y, u, r;
  } cases[] = {
      {0, 0, 0, 0, 32768, 32768, 32768, 32768},
      {-1, -1, 1, 1, 0, 0, 65535, 65535},
      {1, 0.5, -0.5, -1, 65535, 49151, 16384, 0},
      {3.0, -7.0, NAN, INFINITY, 65535, 0, 32768, 32768},  // out of range, not numbers
  };
  for (const Case& c : cases) {
    Pad pad;
    pad.axes = {c.leftX, c.leftY, c.rightX, c.rightY};
    const port::JoyInfoEx info = Position(pad);
    EXPECT_EQ(info.dwXpos, c.x) << c.leftX;
    EXPECT_EQ(info.dwYpos, c.y) << c.leftY;
    EXPECT_EQ(info.dwUpos, c.u) << c.rightX;
    EXPECT_EQ(info.dwRpos, c.r) << c.rightY;
    EXPECT_EQ(info.dwVpos, 32767u);
  }
}

// Buttons 6 and 7 are the analogue triggers. Z starts at 32767, the left trigger adds up to 32767
// and the right subtracts, so 1 and 0 give 65534 and 0.5 gives 49151; the out-of-range -0.5 and
// 2.0 clamp to 0 and 1, giving 0.
TEST(GamepadLayout, TheTriggersShareZTheLeftOneUpwards) {
  struct Case {
    double left, right;
    uint32_t z;
  } cases[] = {{0, 0, 32767}, {1, 0, 65534}, {0, 1, 0}, {1, 1, 32767}, {0.5, 0, 49151}, {-0.5, 2.0, 0}};
  for (const Case& c : cases) {
    Pad pad;
    pad.values[6] = c.left;
    pad.values[7] = c.right;
    EXPECT_EQ(Position(pad).dwZpos, c.z) << c.left << " " << c.right;
  }
}

// Standard buttons 0 to 5 keep their bits, 8 to 11 move down to bits 6 to 9, and 16 becomes bit
// 10; dwButtonNumber counts the set bits.
TEST(GamepadLayout, ButtonsComeInTheLinuxBuildsOrderAndTheTriggersAreNoButtons) {
  struct Case {
    int standardButton;
    uint32_t bits;
  } cases[] = {
      {0, 1u << 0},  {1, 1u << 1},  {2, 1u << 2},  {3, 1u << 3},  {4, 1u << 4},  {5, 1u << 5},
      {6, 0},        {7, 0},        {8, 1u << 6},  {9, 1u << 7},  {10, 1u << 8}, {11, 1u << 9},
      {16, 1u << 10}, {12, 0},      {15, 0},  // the directional pad is the hat
  };
  for (const Case& c : cases) {
    const port::JoyInfoEx info = Position(Pad().Press(c.standardButton));
    EXPECT_EQ(info.dwButtons, c.bits) << c.standardButton;
    EXPECT_EQ(info.dwButtonNumber, c.bits != 0 ? 1u : 0u) << c.standardButton;
  }
  const port::JoyInfoEx several = Position(Pad().Press(0).Press(9).Press(16));
  EXPECT_EQ(several.dwButtons, 1u | 1u << 7 | 1u << 10);
  EXPECT_EQ(several.dwButtonNumber, 3u);
}

// Angles are in hundredths of a degree; up and down together cancel each other, so adding left
// leaves plain 27000.
TEST(GamepadLayout, TheDirectionalPadIsTheHat) {
  constexpr int UP = 12, DOWN = 13, LEFT = 14, RIGHT = 15;
  struct Case {
    std::vector<int> held;
    uint32_t angle;
  } cases[] = {
      {{}, port::JOY_POVCENTERED}, {{UP}, 0},           {{UP, RIGHT}, 4500},  {{RIGHT}, 9000},
      {{DOWN, RIGHT}, 13500},      {{DOWN}, 18000},     {{DOWN, LEFT}, 22500}, {{LEFT}, 27000},
      {{UP, LEFT}, 31500},         {{UP, DOWN}, port::JOY_POVCENTERED}, {{UP, DOWN, LEFT}, 27000},
  };
  for (const Case& c : cases) {
    Pad pad;
    for (int button : c.held) pad.Press(button);
    EXPECT_EQ(Position(pad).dwPOV, c.angle) << c.held.size();
  }
}

// Axes 0 to 3 go to X, Y, U and R in order, each button's index becomes its bit, and button 35 is
// dropped; Z and the hat stay at rest.
TEST(GamepadLayout, APadWithoutTheStandardLayoutComesInItsOwnOrder) {
  Pad pad;
  pad.standard = false;
  pad.axes = {-1, 1, 1, -1, 1, 1};  // axes after the fourth are not read
  pad.pressed.assign(40, 0);
  pad.values.assign(40, 0.0);
  pad.Press(6).Press(12).Press(31).Press(35);
  const port::JoyInfoEx info = Position(pad);
  EXPECT_EQ(info.dwXpos, 0u);
  EXPECT_EQ(info.dwYpos, 65535u);
  EXPECT_EQ(info.dwUpos, 65535u);
  EXPECT_EQ(info.dwRpos, 0u);
  EXPECT_EQ(info.dwZpos, 32767u);
  EXPECT_EQ(info.dwPOV, port::JOY_POVCENTERED);
  EXPECT_EQ(info.dwButtons, 1u << 6 | 1u << 12 | 1u << 31);  // only 32 fit
  EXPECT_EQ(info.dwButtonNumber, 3u);
}

// Axes the pad does not report read at the centre; a standard pad with two buttons reads only
// those two, leaving the triggers and the hat at rest.
TEST(GamepadLayout, APadWithFewerControlsReadsTheMissingOnesAtRest) {
  Pad pad;
  pad.standard = false;
  pad.axes = {1};
  pad.pressed.assign(1, 1);
  pad.values.assign(1, 1.0);
  const port::JoyInfoEx info = Position(pad);
  EXPECT_EQ(info.dwXpos, 65535u);
  EXPECT_EQ(info.dwYpos, 32768u);
  EXPECT_EQ(info.dwUpos, 32768u);
  EXPECT_EQ(info.dwButtons, 1u);

  Pad shortStandard;
  shortStandard.axes.clear();
  shortStandard.pressed.assign(2, 1);
  shortStandard.values.assign(2, 1.0);
  const port::JoyInfoEx standard = Position(shortStandard);
  EXPECT_EQ(standard.dwButtons, 3u);  // A and B; nothing read past the end
  EXPECT_EQ(standard.dwPOV, port::JOY_POVCENTERED);
  EXPECT_EQ(standard.dwZpos, 32767u);
}

// The name is cut to 31 characters. A standard pad reports 11 buttons and 5 axes, a non-standard
// one its own axis count and at most 32 buttons. The same caps are filled twice, so a null name
// has to overwrite the earlier name with an empty one.
TEST(GamepadLayout, CapabilitiesGiveTheRangesTheCountsAndTheName) {
  port::JoyCaps caps{};
  const std::string longName(50, 'p');
  Pad standard;
  webpads::FillJoystickCaps(standard.Reading(), longName.c_str(), &caps);
  EXPECT_EQ(std::string(caps.szPname), longName.substr(0, 31));
  EXPECT_EQ(caps.wXmin, 0u);
  for (uint32_t maximum : {caps.wXmax, caps.wYmax, caps.wZmax, caps.wRmax, caps.wUmax, caps.wVmax})
    EXPECT_EQ(maximum, 65535u);
  EXPECT_EQ(caps.wNumButtons, 11u);
  EXPECT_EQ(caps.wNumAxes, 5u);

  Pad other;
  other.standard = false;
  other.axes.assign(2, 0.0);
  other.pressed.assign(40, 0);
  other.values.assign(40, 0.0);
  webpads::FillJoystickCaps(other.Reading(), nullptr, &caps);
  EXPECT_EQ(std::string(caps.szPname), "");
  EXPECT_EQ(caps.wNumButtons, 32u);
  EXPECT_EQ(caps.wNumAxes, 2u);
}

}  // namespace
