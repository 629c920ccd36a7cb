// The window port in the page: windows are records of the emulated window
// system, and the page's canvas shows the main window's picture (there is
// one page, so every window draws into it). The page's events become the
// messages the engine's window procedure handles: its focus and
// visibility are the window's activation, the canvas's mouse events are
// mouse messages in the picture's coordinates. A page holds one instance
// of the program: another instance's window is never found.
//
// The program's loop blocks, as on the desktop: the pump lets the browser
// in (WebPage.h's YieldIfDue) whenever the program has kept it waiting.
#include <string>
#include <thread>

#include "engine/platform/WindowPort.h"
#include "engine/platform/emulated/GdiHandles.h"
#include "engine/platform/emulated/MessageQueue.h"
#include "engine/platform/emulated/WindowGeometry.h"
#include "engine/platform/emulated/WindowSystem.h"
#include "engine/platform/emulated/WindowTable.h"
#include "engine/platform/emulated/WindowTimers.h"
#include "engine/platform/web/WebPage.h"
#include "engine/platform/web/WebWindows.h"

namespace {

struct WindowRecord : emulated::WindowBasics {
  std::string className, title;
  uint32_t style = 0, exStyle = 0;
  port::WindowRect rect{};
  bool visible = false;
  bool shownOnce = false;
  bool needsPaint = false;
  bool minimized = false;
};

using WindowTable = emulated::WindowTable<WindowRecord>;

struct State {
  WindowTable table;
  int cursorCount = 0;
  bool displayModeSet = false;
  emulated::PictureSize displayMode{0, 0};
};

std::recursive_mutex& Mutex() { return emulated::WindowSystemMutex(); }
State& S() {
  static State state;
  return state;
}
using Lock = std::lock_guard<std::recursive_mutex>;

constexpr auto Key = &WindowTable::Key;
constexpr auto Handle = &WindowTable::Handle;

WindowRecord* Find(port::WindowHandle window) { return S().table.Find(window); }

// The window the page's events go to: the first visible one.
port::WindowHandle PageWindow() {
  for (auto& [key, w] : S().table.All())
    if (w.visible) return Handle(key);
  return nullptr;
}

void PostActivation(port::WindowHandle window, bool active) {
  emulated::PostToWindow(window, port::WM_ACTIVATEAPP, active ? 1 : 0, 0);
  emulated::PostToWindow(window, port::WM_ACTIVATE, active ? port::WA_ACTIVE : port::WA_INACTIVE, 0);
}

// The page's events of the last turn become posted messages.
void TranslatePageEvents() {
  webpage::PageEvent event;
  while (webpage::TakePageEvent(&event)) {
    const port::WindowHandle window = PageWindow();
    if (window == nullptr) continue;
    switch (event.kind) {
      case webpage::PageEvent::ACTIVATION:
        PostActivation(window, event.value != 0);
        break;
      case webpage::PageEvent::MOUSE:
        emulated::PostToWindow(window, event.message, 0, port::MakeLParam(event.x, event.y));
        break;
      case webpage::PageEvent::CHARACTER:
        emulated::PostToWindow(window, port::WM_CHAR, static_cast<port::WParam>(event.value & 0xFF), 0);
        break;
    }
  }
}

bool PaintMessage(port::WindowHandle filter, port::WindowMessage* message) {
  if (filter == port::THREAD_MESSAGES_ONLY) return false;
  for (auto& [key, w] : S().table.All()) {
    if (!w.needsPaint) continue;
    if (filter != nullptr && Key(filter) != key) continue;
    *message = emulated::MakeMessage(Handle(key), port::WM_PAINT, 0, 0);
    return true;
  }
  return false;
}

}  // namespace

namespace emulated {

WindowBasics* FindWindowBasics(port::WindowHandle window) { return Find(window); }

bool ClientAreaOnScreen(port::WindowHandle window, port::WindowRect* client) {
  WindowRecord* w = Find(window);
  if (w == nullptr) return false;
  *client = w->rect;
  return true;
}

}  // namespace emulated

namespace webwindows {

void SetDisplayMode(const emulated::PictureSize* mode) {
  Lock lock(Mutex());
  S().displayModeSet = mode != nullptr;
  if (mode != nullptr) S().displayMode = *mode;
}

port::Point ClientOrigin() {
  Lock lock(Mutex());
  const port::WindowHandle window = PageWindow();
  WindowRecord* w = window != nullptr ? Find(window) : nullptr;
  return w != nullptr ? port::Point{w->rect.left, w->rect.top} : port::Point{0, 0};
}

}  // namespace webwindows

namespace port {

uint16_t RegisterClassExA(const WindowClassEx* windowClass) {
  Lock lock(Mutex());
  return S().table.RegisterClass(windowClass->className, windowClass->procedure);
}

int UnregisterClassA(const char* className, InstanceHandle) {
  Lock lock(Mutex());
  return S().table.UnregisterClass(className);
}

WindowHandle CreateWindowExA(uint32_t exStyle, const char* className, const char* windowName,
                             uint32_t style, int x, int y, int width, int height, WindowHandle,
                             void*, InstanceHandle, void*) {
  Lock lock(Mutex());
  const WindowProcedure* procedure = S().table.FindClass(className);
  if (procedure == nullptr) return nullptr;
  webpage::ListenToPage();
  WindowRecord w;
  w.className = className;
  w.title = windowName != nullptr ? windowName : "";
  w.procedure = *procedure;
  w.owner = std::this_thread::get_id();
  w.style = style;
  w.exStyle = exStyle;
  w.rect = WindowRect{x, y, x + width, y + height};
  w.visible = (style & WS_VISIBLE) != 0;
  return S().table.Add(w);
}

int DestroyWindow(WindowHandle window) {
  return emulated::DestroyEmulatedWindow(window, [](WindowHandle gone) { S().table.Remove(gone); });
}

WindowHandle FindWindowA(const char* className, const char* windowName) {
  Lock lock(Mutex());
  if (className == nullptr) return nullptr;
  for (const auto& [key, w] : S().table.All()) {
    if (w.className != className) continue;
    if (windowName != nullptr && w.title != windowName) continue;
    return Handle(key);
  }
  return nullptr;
}

// The first showing activates the window when the page has the focus, as
// a new window on the desktop gets it.
int ShowWindow(WindowHandle window, int command) {
  bool firstShow = false;
  {
    Lock lock(Mutex());
    WindowRecord* w = Find(window);
    if (w == nullptr) return 0;
    if (command == SW_HIDE) {
      w->visible = false;
    } else if (command == SW_MINIMIZE) {
      w->minimized = true;
    } else {
      w->visible = true;
      w->minimized = false;
      w->needsPaint = true;
      firstShow = !w->shownOnce;
      w->shownOnce = true;
      if (firstShow && webpage::PageActive()) PostActivation(window, true);
    }
  }
  if (firstShow) emulated::SendFirstShow(window);
  return 1;
}

int UpdateWindow(WindowHandle window) {
  bool paint = false;
  {
    Lock lock(Mutex());
    WindowRecord* w = Find(window);
    if (w == nullptr) return 0;
    paint = w->needsPaint;
  }
  if (paint) emulated::SendToWindow(window, WM_PAINT, 0, 0);
  return 1;
}

int IsIconic(WindowHandle window) {
  Lock lock(Mutex());
  WindowRecord* w = Find(window);
  return w != nullptr && w->minimized ? 1 : 0;
}

int SetWindowPos(WindowHandle window, WindowHandle, int x, int y, int width, int height, uint32_t flags) {
  bool sized = false, moved = false;
  {
    Lock lock(Mutex());
    WindowRecord* w = Find(window);
    if (w == nullptr) return 0;
    const WindowRect rect = w->rect;
    moved = !(flags & SWP_NOMOVE) && (rect.left != x || rect.top != y);
    sized = !(flags & SWP_NOSIZE) && (rect.right - rect.left != width || rect.bottom - rect.top != height);
    if (moved) w->rect = WindowRect{x, y, x + rect.right - rect.left, y + rect.bottom - rect.top};
    if (sized) {
      w->rect.right = w->rect.left + width;
      w->rect.bottom = w->rect.top + height;
    }
  }
  emulated::SendGeometryChange(window, sized, moved);
  return 1;
}

int MoveWindow(WindowHandle window, int x, int y, int width, int height, int) {
  return SetWindowPos(window, nullptr, x, y, width, height, SWP_NOZORDER);
}

int32_t SetWindowLongA(WindowHandle window, int index, int32_t value) {
  Lock lock(Mutex());
  WindowRecord* w = Find(window);
  if (w == nullptr) return 0;
  uint32_t* field = index == GWL_STYLE ? &w->style : index == GWL_EXSTYLE ? &w->exStyle : nullptr;
  if (field == nullptr) return 0;
  const uint32_t previous = *field;
  *field = static_cast<uint32_t>(value);
  if (index == GWL_STYLE && (*field & WS_VISIBLE)) w->visible = true;
  return static_cast<int32_t>(previous);
}

// The page draws no frame: the window's rectangle is its client area.
int AdjustWindowRectEx(WindowRect*, uint32_t, int, uint32_t) { return 1; }

int GetWindowRect(WindowHandle window, WindowRect* rect) {
  Lock lock(Mutex());
  WindowRecord* w = Find(window);
  if (w == nullptr) return 0;
  *rect = w->rect;
  return 1;
}

int BringWindowToTop(WindowHandle window) {
  Lock lock(Mutex());
  return Find(window) != nullptr ? 1 : 0;
}

WindowHandle SetActiveWindow(WindowHandle window) {
  BringWindowToTop(window);
  return window;
}

int SetForegroundWindow(WindowHandle window) { return BringWindowToTop(window); }

WindowHandle GetForegroundWindow() {
  Lock lock(Mutex());
  return webpage::PageActive() ? PageWindow() : nullptr;
}

uint32_t GetWindowThreadProcessId(WindowHandle window, uint32_t* processId) {
  Lock lock(Mutex());
  if (processId != nullptr) *processId = 1;
  WindowRecord* w = Find(window);
  if (w == nullptr) return 0;
  return static_cast<uint32_t>(std::hash<std::thread::id>()(w->owner) | 1);
}

int AttachThreadInput(uint32_t, uint32_t, int) { return 1; }

// The player's screen; while a display mode is set, the mode's size.
int GetSystemMetrics(int index) {
  Lock lock(Mutex());
  const emulated::PictureSize screen = S().displayModeSet ? S().displayMode : webpage::ScreenSize();
  if (index == SM_CXSCREEN) return screen.width;
  if (index == SM_CYSCREEN) return screen.height;
  return 0;
}

int SystemParametersInfoA(uint32_t action, uint32_t, void* pvParam, uint32_t) {
  if (action == SPI_GETFOREGROUNDLOCKTIMEOUT && pvParam != nullptr) *static_cast<uint32_t*>(pvParam) = 0;
  return 1;
}

int PeekMessageA(WindowMessage* message, WindowHandle window, uint32_t, uint32_t, uint32_t removal) {
  // The browser's turn comes first, with no lock held: its events are
  // gathered while the program waits.
  webpage::YieldIfDue();
  Lock lock(Mutex());
  TranslatePageEvents();
  const bool remove = (removal & PM_REMOVE) != 0;
  if (emulated::TakeQueuedMessage(window, remove, message)) return 1;
  if (PaintMessage(window, message)) return 1;
  return emulated::TakeDueTimerMessage(window, remove, message) ? 1 : 0;
}

int GetMessageA(WindowMessage* message, WindowHandle window, uint32_t filterMin, uint32_t filterMax) {
  while (!PeekMessageA(message, window, filterMin, filterMax, PM_REMOVE)) webpage::WaitForAnimationFrame();
  return message->message == WM_QUIT ? 0 : 1;
}

LResult DefWindowProcA(WindowHandle window, uint32_t message, WParam wParam, LParam) {
  emulated::DefaultWindowAction(window, message, wParam);
  return 0;
}

DeviceContext BeginPaint(WindowHandle window, PaintStruct* paint) {
  Lock lock(Mutex());
  WindowRecord* w = Find(window);
  if (w == nullptr) return nullptr;
  w->needsPaint = false;
  paint->deviceContext = emulated::DeviceContextOf(window);
  paint->erase = 0;
  paint->paintArea = WindowRect{0, 0, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top};
  return paint->deviceContext;
}

// Black is the only brush the engine fills with: the canvas's own colour
// until the first frame.
int FillRect(DeviceContext deviceContext, const WindowRect*, GdiObject) {
  return emulated::WindowOfDeviceContext(deviceContext) != nullptr ? 1 : 0;
}

// A page's pixels are 32 bits.
int GetDeviceCaps(DeviceContext, int index) {
  if (index == PLANES) return 1;
  if (index == BITSPIXEL) return 32;
  return 0;
}

// The page keeps its own pointer: the program's cursor is not drawn.
CursorHandle SetCursor(CursorHandle) { return nullptr; }

int ShowCursor(int show) {
  Lock lock(Mutex());
  S().cursorCount += show ? 1 : -1;
  return S().cursorCount;
}

// The mouse over the canvas, in the picture's coordinates, on the screen
// the engine sees: from the main window's client area.
int GetCursorPos(Point* point) {
  const Point inPicture = webpage::MouseInPicture();
  const Point origin = webwindows::ClientOrigin();
  *point = Point{origin.x + inPicture.x, origin.y + inPicture.y};
  return 1;
}

uintptr_t SetTimer(WindowHandle window, uintptr_t id, uint32_t milliseconds, TimerProcedure procedure) {
  Lock lock(Mutex());
  if (Find(window) == nullptr) return 0;
  return emulated::StartWindowTimer(window, id, milliseconds, procedure);
}

int KillTimer(WindowHandle window, uintptr_t id) { return emulated::StopWindowTimer(window, id) ? 1 : 0; }

// A page has no message box: the start-up question is answered No (the
// page starts in its window and offers full screen itself), and every
// other message goes to the console.
int MessageBoxA(WindowHandle, const char* text, const char* caption, unsigned style) {
  webwindows::TellInConsole(caption, text);
  constexpr int ID_OK = 1;
  return (style & 0xF) == MB_YESNO ? IDNO : ID_OK;
}

}  // namespace port
