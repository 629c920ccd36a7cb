// The page's events, gathered for the window port (WebPage.h): keys from
// KeyboardEvent.code (the key's place, as SDL's scancodes on Linux) mapped
// to the virtual keys of the same table, the page's focus and visibility
// as the main window's activity, and the mouse over the canvas in the
// picture's coordinates.
#include <emscripten/html5.h>

#include <cstring>
#include <deque>

#include "engine/platform/InputPort.h"
#include "engine/platform/web/WebKeys.h"
#include "engine/platform/web/WebPage.h"

namespace {

constexpr const char* CANVAS = "#screen";

struct PageState {
  bool listening = false;
  bool focused = true;
  bool hidden = false;
  bool reportedActive = true;
  uint8_t keys[256] = {};
  port::Point mouse{0, 0};
  std::deque<webpage::PageEvent> events;
};

PageState& P() {
  static PageState state;
  return state;
}

// Activity changes are told once each; keys held when the page goes
// inactive are let go, since their release goes to another window.
void NoteActivity() {
  const bool active = P().focused && !P().hidden;
  if (active == P().reportedActive) return;
  P().reportedActive = active;
  if (!active) std::memset(P().keys, 0, sizeof P().keys);
  P().events.push_back({webpage::PageEvent::ACTIVATION, 0, 0, 0, active ? 1 : 0});
}

void SetKey(uint8_t virtualKey, bool down) {
  if (down)
    P().keys[virtualKey] |= 0x80;
  else
    P().keys[virtualKey] &= 0x7F;
  // The side-less modifier keys are held while either side is.
  for (const webkeys::EitherSide& key : webkeys::EITHER_SIDE)
    P().keys[key.virtualKey] = uint8_t((P().keys[key.left] | P().keys[key.right]) & 0x80);
}

// The page's own action for a key the game reads (scrolling with the
// arrows and the space bar, going back with Backspace) is suppressed; the
// function keys keep the browser's.
EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* event, void*) {
  const int virtualKey = webkeys::VirtualKeyOfCode(event->code);
  if (virtualKey < 0) return EM_FALSE;
  const bool down = type == EMSCRIPTEN_EVENT_KEYDOWN;
  if (P().focused && !P().hidden) SetKey(uint8_t(virtualKey), down);
  if (down && !event->repeat && virtualKey == webkeys::FULL_SCREEN_KEY) webkeys::ToggleFullScreen();
  if (down && std::strlen(event->key) == 1 && static_cast<unsigned char>(event->key[0]) < 0x80 &&
      !event->ctrlKey && !event->altKey && !event->metaKey)
    P().events.push_back({webpage::PageEvent::CHARACTER, 0, 0, 0, event->key[0]});
  return webkeys::IsFunctionKey(virtualKey) ? EM_FALSE : EM_TRUE;
}

EM_BOOL OnFocus(int type, const EmscriptenFocusEvent*, void*) {
  P().focused = type == EMSCRIPTEN_EVENT_FOCUS;
  NoteActivity();
  return EM_FALSE;
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void*) {
  P().hidden = event->hidden != 0;
  NoteActivity();
  return EM_FALSE;
}

// A point on the canvas (CSS pixels from its corner) in the picture's
// coordinates: the canvas shows the whole picture, scaled.
port::Point InPicture(long x, long y) {
  const emulated::PictureSize picture = webpage::ShownPictureSize();
  double width = 0, height = 0;
  if (emscripten_get_element_css_size(CANVAS, &width, &height) != EMSCRIPTEN_RESULT_SUCCESS || width <= 0 ||
      height <= 0)
    return port::Point{int(x), int(y)};
  const auto clamp = [](double v, int limit) { return v < 0 ? 0 : v >= limit ? limit - 1 : int(v); };
  return port::Point{clamp(x * picture.width / width, picture.width),
                     clamp(y * picture.height / height, picture.height)};
}

uint32_t ButtonMessage(unsigned short button, bool down) {
  switch (button) {
    case 0: return down ? port::WM_LBUTTONDOWN : port::WM_LBUTTONUP;
    case 1: return down ? port::WM_MBUTTONDOWN : port::WM_MBUTTONUP;
    case 2: return down ? port::WM_RBUTTONDOWN : port::WM_RBUTTONUP;
    default: return 0;
  }
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* event, void*) {
  P().mouse = InPicture(event->targetX, event->targetY);
  uint32_t message = port::WM_MOUSEMOVE;
  if (type == EMSCRIPTEN_EVENT_MOUSEDOWN || type == EMSCRIPTEN_EVENT_MOUSEUP)
    message = ButtonMessage(event->button, type == EMSCRIPTEN_EVENT_MOUSEDOWN);
  if (message != 0) P().events.push_back({webpage::PageEvent::MOUSE, message, P().mouse.x, P().mouse.y, 0});
  return EM_FALSE;
}

}  // namespace

namespace webpage {

void ListenToPage() {
  if (P().listening) return;
  P().listening = true;
  const char* window = EMSCRIPTEN_EVENT_TARGET_WINDOW;
  emscripten_set_keydown_callback(window, nullptr, EM_FALSE, OnKey);
  emscripten_set_keyup_callback(window, nullptr, EM_FALSE, OnKey);
  emscripten_set_focus_callback(window, nullptr, EM_FALSE, OnFocus);
  emscripten_set_blur_callback(window, nullptr, EM_FALSE, OnFocus);
  emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibility);
  emscripten_set_mousemove_callback(CANVAS, nullptr, EM_FALSE, OnMouse);
  emscripten_set_mousedown_callback(CANVAS, nullptr, EM_FALSE, OnMouse);
  emscripten_set_mouseup_callback(CANVAS, nullptr, EM_FALSE, OnMouse);
  EmscriptenVisibilityChangeEvent visibility{};
  if (emscripten_get_visibility_status(&visibility) == EMSCRIPTEN_RESULT_SUCCESS) P().hidden = visibility.hidden != 0;
  P().reportedActive = P().focused && !P().hidden;
}

bool TakePageEvent(PageEvent* event) {
  if (P().events.empty()) return false;
  *event = P().events.front();
  P().events.pop_front();
  return true;
}

bool PageActive() { return P().reportedActive; }

const uint8_t* HeldVirtualKeys() { return P().keys; }

port::Point MouseInPicture() { return P().mouse; }

}  // namespace webpage
