// The keys of the page: KeyboardEvent.code names a key by its place on a
// US keyboard, as SDL's scancodes do, and each place has the virtual key a
// Windows system with a Japanese keyboard layout reports for it: the same
// table as the Linux build's (sdl/InputPort.cpp).
#pragma once

#include <cstdint>

namespace webkeys {

// The virtual key of a KeyboardEvent.code, or -1 for a key not in the table.
int VirtualKeyOfCode(const char* code);

// The side-less modifier keys are held when either side is.
struct EitherSide {
  uint8_t virtualKey, left, right;
};
extern const EitherSide EITHER_SIDE[3];

// F1 to F12: the browser keeps its own actions for them.
bool IsFunctionKey(int virtualKey);

// The key the page names for full screen (F2): it switches the page in and
// out of the browser's full screen, as the page's button does.
constexpr int FULL_SCREEN_KEY = 0x71;
void ToggleFullScreen();  // DisplayModes.cpp

}  // namespace webkeys
