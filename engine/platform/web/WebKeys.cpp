// The key table of the page (WebKeys.h).
#include "engine/platform/web/WebKeys.h"

#include <cstring>

#include "engine/platform/InputPort.h"

namespace webkeys {

namespace {

// A row of the key table: a KeyboardEvent.code string and the virtual key reported for that place.
struct CodeKey {
  const char* code;
  uint8_t virtualKey;
};

// VirtualKeyOfCode searches the rows in order. Some codes share a virtual key (Enter and
// NumpadEnter, IntlRo and IntlBackslash), so the program cannot tell those keys apart. The
// comments on the punctuation rows give the character a Japanese layout prints at that US place.
constexpr CodeKey CODE_KEYS[] = {
    {"KeyA", 0x41}, {"KeyB", 0x42}, {"KeyC", 0x43}, {"KeyD", 0x44}, {"KeyE", 0x45}, {"KeyF", 0x46},
    {"KeyG", 0x47}, {"KeyH", 0x48}, {"KeyI", 0x49}, {"KeyJ", 0x4A}, {"KeyK", 0x4B}, {"KeyL", 0x4C},
    {"KeyM", 0x4D}, {"KeyN", 0x4E}, {"KeyO", 0x4F}, {"KeyP", 0x50}, {"KeyQ", 0x51}, {"KeyR", 0x52},
    {"KeyS", 0x53}, {"KeyT", 0x54}, {"KeyU", 0x55}, {"KeyV", 0x56}, {"KeyW", 0x57}, {"KeyX", 0x58},
    {"KeyY", 0x59}, {"KeyZ", 0x5A},
    {"Digit1", 0x31}, {"Digit2", 0x32}, {"Digit3", 0x33}, {"Digit4", 0x34}, {"Digit5", 0x35},
    {"Digit6", 0x36}, {"Digit7", 0x37}, {"Digit8", 0x38}, {"Digit9", 0x39}, {"Digit0", 0x30},
    {"Enter", port::VK_RETURN}, {"Escape", port::VK_ESCAPE}, {"Backspace", port::VK_BACK},
    {"Tab", port::VK_TAB}, {"Space", port::VK_SPACE},
    {"Minus", port::VK_OEM_MINUS},
    {"Equal", 0xDE},                       // "^", VK_OEM_7
    {"BracketLeft", port::VK_OEM_3},       // "@"
    {"BracketRight", port::VK_OEM_4},      // "["
    {"Backslash", port::VK_OEM_6},         // "]"
    {"Semicolon", port::VK_OEM_PLUS},      // ";"
    {"Quote", port::VK_OEM_1},             // ":"
    {"Comma", port::VK_OEM_COMMA}, {"Period", port::VK_OEM_PERIOD}, {"Slash", port::VK_OEM_2},
    {"IntlRo", port::VK_OEM_102},          // "\" and "_"
    {"IntlBackslash", port::VK_OEM_102},
    {"IntlYen", port::VK_OEM_5},
    {"CapsLock", port::VK_CAPITAL},
    {"F1", 0x70}, {"F2", 0x71}, {"F3", 0x72}, {"F4", 0x73}, {"F5", 0x74}, {"F6", 0x75},
    {"F7", 0x76}, {"F8", 0x77}, {"F9", 0x78}, {"F10", 0x79}, {"F11", 0x7A}, {"F12", 0x7B},
    {"ScrollLock", port::VK_SCROLL}, {"Pause", port::VK_PAUSE},
    {"Insert", port::VK_INSERT}, {"Home", port::VK_HOME}, {"PageUp", port::VK_PRIOR},
    {"Delete", port::VK_DELETE}, {"End", port::VK_END}, {"PageDown", port::VK_NEXT},
    {"ArrowRight", port::VK_RIGHT}, {"ArrowLeft", port::VK_LEFT},
    {"ArrowDown", port::VK_DOWN}, {"ArrowUp", port::VK_UP},
    {"NumLock", 0x90},
    {"NumpadDivide", port::VK_DIVIDE}, {"NumpadMultiply", port::VK_MULTIPLY},
    {"NumpadSubtract", port::VK_SUBTRACT}, {"NumpadAdd", port::VK_ADD},
    {"NumpadEnter", port::VK_RETURN},
    {"Numpad1", 0x61}, {"Numpad2", 0x62}, {"Numpad3", 0x63}, {"Numpad4", 0x64}, {"Numpad5", 0x65},
    {"Numpad6", 0x66}, {"Numpad7", 0x67}, {"Numpad8", 0x68}, {"Numpad9", 0x69},
    {"Numpad0", port::VK_NUMPAD0}, {"NumpadDecimal", port::VK_DECIMAL},
    {"ControlLeft", port::VK_LCONTROL}, {"ControlRight", port::VK_RCONTROL},
    {"ShiftLeft", port::VK_LSHIFT}, {"ShiftRight", port::VK_RSHIFT},
    {"AltLeft", port::VK_LMENU}, {"AltRight", port::VK_RMENU},
    {"MetaLeft", 0x5B}, {"MetaRight", 0x5C},
};

}  // namespace

// Each row holds a side-less modifier's virtual key, then its left and right keys. After every key
// change SetKey ORs their held bits into it, so letting go of one side while the other is still
// down keeps the modifier held.
const EitherSide EITHER_SIDE[3] = {
    {0x10, port::VK_LSHIFT, port::VK_RSHIFT},      // VK_SHIFT
    {0x11, port::VK_LCONTROL, port::VK_RCONTROL},  // VK_CONTROL
    {0x12, port::VK_LMENU, port::VK_RMENU},        // VK_MENU
};

// A linear search by strcmp, which needs a non-null, terminated code. No match gives -1, and OnKey
// then leaves the event to the browser.
int VirtualKeyOfCode(const char* code) {
  for (const CodeKey& key : CODE_KEYS)
    if (std::strcmp(key.code, code) == 0) return key.virtualKey;
  return -1;
}

// The F1 to F12 rows of the table, 0x70 to 0x7B. OnKey reports these as unhandled, and
// FULL_SCREEN_KEY lies in this range, so the browser still gets that key after the toggle.
bool IsFunctionKey(int virtualKey) { return virtualKey >= 0x70 && virtualKey <= 0x7B; }

}  // namespace webkeys
