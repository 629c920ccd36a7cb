// The window port of the headless platform: windows are records, their
// geometry follows the platform's default frame sizes, the messages and
// timers are the emulated ones (engine/platform/emulated/), and every call
// a test asserts on is recorded.
#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>

#include "engine/platform/emulated/GdiHandles.h"
#include "engine/platform/emulated/MessageQueue.h"
#include "engine/platform/emulated/WindowGeometry.h"
#include "engine/platform/emulated/WindowSystem.h"
#include "engine/platform/emulated/WindowTable.h"
#include "engine/platform/emulated/WindowTimers.h"
#include "engine/platform/headless/HeadlessWindow.h"

namespace {

// Frame sizes of the styles the engine uses, as the platform's default
// theme draws them.
constexpr int FRAME = 3;
constexpr int CAPTION = 23;
constexpr int CLIENT_EDGE = 2;

// x, y, width and height are the outer rectangle on screen, and the client area is derived from
// them through Frame. needsPaint is set by a showing ShowWindow and cleared only by BeginPaint.
// shownOnce limits the first-show messages to the first showing command.
struct WindowRecord : emulated::WindowBasics {
  std::string className, caption;
  uint32_t style = 0, exStyle = 0;
  int x = 0, y = 0, width = 0, height = 0;
  bool visible = false, minimised = false, topmost = false;
  bool needsPaint = false;
  bool shownOnce = false;
};

using WindowTable = emulated::WindowTable<WindowRecord>;

// Everything ResetWindowScript discards: the test's script, the call log, the window table, the
// ShowCursor count and the window treated as active and foreground.
struct State {
  headless::WindowScript script;
  std::vector<headless::WindowCall> calls;
  WindowTable table;
  int cursorCount = 0;
  port::WindowHandle activeWindow = nullptr;
};

// The lock is shared with the emulated window system and is recursive, since port calls that hold
// it call Record and emulated functions that lock it again.
std::recursive_mutex& Mutex() { return emulated::WindowSystemMutex(); }
State& S() {
  static State state;
  return state;
}
using Lock = std::lock_guard<std::recursive_mutex>;

// Each entry keeps the call's name, one text argument and its numeric arguments in call order;
// tests read them through WindowCalls and WindowCallsNamed.
void Record(const char* name, std::string text, std::vector<long long> args) {
  Lock lock(Mutex());
  S().calls.push_back(headless::WindowCall{name, std::move(text), std::move(args)});
}

constexpr auto Key = &WindowTable::Key;
constexpr auto Handle = &WindowTable::Handle;

WindowRecord* Find(port::WindowHandle window) { return S().table.Find(window); }

// The frame around the client area for a style: left, top, right, bottom.
port::WindowRect Frame(uint32_t style, uint32_t exStyle) {
  port::WindowRect frame{0, 0, 0, 0};
  // WS_CAPTION is tested as all of its bits, so a style with only part of it gets no frame. A
  // captioned window with a client edge has a frame of 5, 28, 5, 5.
  if ((style & port::WS_CAPTION) == port::WS_CAPTION) {
    frame = port::WindowRect{FRAME, FRAME + CAPTION, FRAME, FRAME};
  }
  if (exStyle & port::WS_EX_CLIENTEDGE) {
    frame.left += CLIENT_EDGE;
    frame.top += CLIENT_EDGE;
    frame.right += CLIENT_EDGE;
    frame.bottom += CLIENT_EDGE;
  }
  return frame;
}

// The client rectangle never turns inside out: a window smaller than its frame gets a zero-size
// client. Example: a captioned window at 100,100 sized 640 by 480 has a client of 103,126 to
// 737,577.
port::WindowRect ClientOnScreen(const WindowRecord& w) {
  const port::WindowRect f = Frame(w.style, w.exStyle);
  const int right = std::max(w.x + f.left, w.x + w.width - f.right);
  const int bottom = std::max(w.y + f.top, w.y + w.height - f.bottom);
  return port::WindowRect{w.x + f.left, w.y + f.top, right, bottom};
}

// A pending WM_PAINT of a window of this thread that the filter admits.
bool PaintMessage(port::WindowHandle filter, port::WindowMessage* message) {
  // Paints are never thread messages. They are synthesised, not queued, so the same WM_PAINT comes
  // back on every call until BeginPaint clears needsPaint. The first window in table order that is
  // owned here, visible and needs paint wins, and a non-null filter must name that window.
  if (filter == port::THREAD_MESSAGES_ONLY) return false;
  for (auto& [key, w] : S().table.All()) {
    if (w.owner != std::this_thread::get_id() || !w.needsPaint || !w.visible) continue;
    if (filter != nullptr && Key(filter) != key) continue;
    *message = emulated::MakeMessage(Handle(key), port::WM_PAINT, 0, 0);
    return true;
  }
  return false;
}

}  // namespace

namespace emulated {

// Hooks the emulated layer calls to reach records and client areas owned by this port.
WindowBasics* FindWindowBasics(port::WindowHandle window) { return Find(window); }

bool ClientAreaOnScreen(port::WindowHandle window, port::WindowRect* client) {
  WindowRecord* w = Find(window);
  if (w == nullptr) return false;
  *client = ClientOnScreen(*w);
  return true;
}

}  // namespace emulated

namespace headless {

WindowScript& Window() { return S().script; }

const std::vector<WindowCall>& WindowCalls() { return S().calls; }

std::vector<WindowCall> WindowCallsNamed(const std::string& name) {
  Lock lock(Mutex());
  std::vector<WindowCall> named;
  for (const WindowCall& call : S().calls) {
    if (call.name == name) named.push_back(call);
  }
  return named;
}

void ClearWindowCalls() {
  Lock lock(Mutex());
  S().calls = std::vector<headless::WindowCall>();  // the memory too: a long run clears it often
}

// An unknown handle gives a default view with exists false. rect is the outer rectangle in
// right/bottom form; client is the derived client area on screen.
WindowView InspectWindow(port::WindowHandle window) {
  Lock lock(Mutex());
  WindowView view;
  WindowRecord* w = Find(window);
  if (w == nullptr) return view;
  view.exists = true;
  view.className = w->className;
  view.caption = w->caption;
  view.style = w->style;
  view.exStyle = w->exStyle;
  view.rect = port::WindowRect{w->x, w->y, w->x + w->width, w->y + w->height};
  view.client = ClientOnScreen(*w);
  view.visible = w->visible;
  view.minimised = w->minimised;
  view.topmost = w->topmost;
  return view;
}

int CursorDisplayCount() { return S().cursorCount; }

// Both messages under one lock, so that the pump sees them together.
void LoseFocus(port::WindowHandle window) {
  Lock lock(Mutex());
  emulated::PostToWindow(window, port::WM_ACTIVATEAPP, 0, 0);
  emulated::PostToWindow(window, port::WM_ACTIVATE, port::WA_INACTIVE, 0);
}

// Same two messages as LoseFocus with activation values, posted under one lock.
void RegainFocus(port::WindowHandle window) {
  Lock lock(Mutex());
  emulated::PostToWindow(window, port::WM_ACTIVATEAPP, 1, 0);
  emulated::PostToWindow(window, port::WM_ACTIVATE, port::WA_ACTIVE, 0);
}

// Posted, so the close request arrives through the window thread's message pump.
void ClickCloseBox(port::WindowHandle window) {
  emulated::PostToWindow(window, port::WM_SYSCOMMAND, port::SC_CLOSE, 0);
}

// WM_QUIT goes to the owning thread's queue with no window, so GetMessageA there returns 0. An
// unknown window posts nothing.
void PostQuitToWindowThread(port::WindowHandle window) {
  Lock lock(Mutex());
  WindowRecord* w = Find(window);
  if (w == nullptr) return;
  emulated::PostToThread(w->owner, emulated::MakeMessage(nullptr, port::WM_QUIT, 0, 0));
}

int PendingMessageCount(port::WindowHandle window) {
  Lock lock(Mutex());
  WindowRecord* w = Find(window);
  if (w == nullptr) return 0;
  return emulated::QueuedMessageCount(w->owner);
}

// Message queues and timers live in the emulated layer and are reset under the same lock as the
// state.
void ResetWindowScript() {
  Lock lock(Mutex());
  S() = State{};
  emulated::ResetMessageQueues();
  emulated::ResetWindowTimers();
}

}  // namespace headless

namespace port {

// Recorded before the scripted failure is checked, so a failed registration still appears in the
// log.
uint16_t RegisterClassExA(const WindowClassEx* windowClass) {
  Lock lock(Mutex());
  const std::string name = windowClass->className != nullptr ? windowClass->className : "";
  Record("RegisterClassExA", name, {windowClass->style});
  if (S().script.registerClassFails) return 0;
  return S().table.RegisterClass(windowClass->className, windowClass->procedure);
}

int UnregisterClassA(const char* className, InstanceHandle) {
  Lock lock(Mutex());
  const std::string name = className != nullptr ? className : "";
  Record("UnregisterClassA", name, {});
  return S().table.UnregisterClass(className);
}

// Logged as class|caption with the numeric arguments before any check, so failed creations appear
// too. Creation fails when scripted or when the class is unregistered. The window takes the
// class's procedure, belongs to the calling thread, and is visible or topmost from its styles;
// parent, menu, instance and creation parameter are ignored.
WindowHandle CreateWindowExA(uint32_t exStyle, const char* className, const char* windowName,
                             uint32_t style, int x, int y, int width, int height, WindowHandle,
                             void*, InstanceHandle, void*) {
  Lock lock(Mutex());
  const std::string name = className != nullptr ? className : "";
  const std::string caption = windowName != nullptr ? windowName : "";
  Record("CreateWindowExA", name + "|" + caption, {exStyle, style, x, y, width, height});
  const WindowProcedure* procedure = S().table.FindClass(className);
  if (S().script.createWindowFails || procedure == nullptr) return nullptr;
  WindowRecord w;
  w.className = name;
  w.caption = caption;
  w.style = style;
  w.exStyle = exStyle;
  w.x = x;
  w.y = y;
  w.width = width;
  w.height = height;
  w.procedure = *procedure;
  w.owner = std::this_thread::get_id();
  w.visible = (style & WS_VISIBLE) != 0;
  w.topmost = (exStyle & WS_EX_TOPMOST) != 0;
  return S().table.Add(w);
}

// The emulated layer drives the destruction; the callback drops the record, clearing the active
// window first if it is this one.
int DestroyWindow(WindowHandle window) {
  Record("DestroyWindow", "", {});
  return emulated::DestroyEmulatedWindow(window, [](WindowHandle gone) {
    if (S().activeWindow == gone) S().activeWindow = nullptr;
    S().table.Remove(gone);
  });
}

// Matches the exact class name, and the caption only when one is given. If nothing matches and the
// class equals the script's otherInstanceClass, a fixed handle is returned instead of null; an
// empty class name never takes this path.
WindowHandle FindWindowA(const char* className, const char* windowName) {
  Lock lock(Mutex());
  const std::string name = className != nullptr ? className : "";
  Record("FindWindowA", name, {});
  for (const auto& [key, w] : S().table.All()) {
    if (w.className != name) continue;
    if (windowName != nullptr && w.caption != windowName) continue;
    return Handle(key);
  }
  if (!name.empty() && name == S().script.otherInstanceClass) return Handle(0xFFFF0);
  return nullptr;
}

// SW_HIDE hides, and SW_MINIMIZE only marks the window minimised and leaves visibility alone.
// Every other command shows, restores and requests a paint. A window turning visible becomes
// active. First-show messages are sent outside the locked block, and only for the first showing
// command. Returns 1 for any known window, 0 otherwise.
int ShowWindow(WindowHandle window, int command) {
  bool firstShow = false;
  {
    Lock lock(Mutex());
    Record("ShowWindow", "", {command});
    WindowRecord* w = Find(window);
    if (w == nullptr) return 0;
    const bool wasVisible = w->visible;
    if (command == SW_HIDE) {
      w->visible = false;
    } else if (command == SW_MINIMIZE) {
      w->minimised = true;
    } else {
      w->visible = true;
      w->minimised = false;
      w->needsPaint = true;
      firstShow = !w->shownOnce;
      w->shownOnce = true;
    }
    if (!wasVisible && w->visible) S().activeWindow = window;
  }
  if (firstShow) emulated::SendFirstShow(window);
  return 1;
}

// Sends WM_PAINT directly only when a paint is pending and the window is visible; needsPaint is
// left for BeginPaint to clear.
int UpdateWindow(WindowHandle window) {
  bool paint = false;
  {
    Lock lock(Mutex());
    WindowRecord* w = Find(window);
    if (w == nullptr) return 0;
    paint = w->needsPaint && w->visible;
  }
  if (paint) emulated::SendToWindow(window, WM_PAINT, 0, 0);
  return 1;
}

int IsIconic(WindowHandle window) {
  Lock lock(Mutex());
  WindowRecord* w = Find(window);
  return w != nullptr && w->minimised ? 1 : 0;
}

// Z-order changes only without SWP_NOZORDER, and only to or from topmost; other insert-after
// handles are recorded but change nothing. moved and sized are true only when a value really
// changes. For example, the same x,y with a new width reports sized only.
int SetWindowPos(WindowHandle window, WindowHandle insertAfter, int x, int y, int width, int height,
                 uint32_t flags) {
  bool sized = false;
  bool moved = false;
  {
    Lock lock(Mutex());
    Record("SetWindowPos", "", {static_cast<long long>(reinterpret_cast<intptr_t>(insertAfter)), x, y,
                                width, height, flags});
    WindowRecord* w = Find(window);
    if (w == nullptr) return 0;
    if (!(flags & SWP_NOZORDER)) {
      if (insertAfter == HWND_TOPMOST) w->topmost = true;
      if (insertAfter == HWND_NOTOPMOST) w->topmost = false;
    }
    if (!(flags & SWP_NOMOVE)) {
      moved = w->x != x || w->y != y;
      w->x = x;
      w->y = y;
    }
    if (!(flags & SWP_NOSIZE)) {
      sized = w->width != width || w->height != height;
      w->width = width;
      w->height = height;
    }
  }
  emulated::SendGeometryChange(window, sized, moved);
  return 1;
}

// Like SetWindowPos with no flags but never touches z-order; the repaint argument is ignored.
int MoveWindow(WindowHandle window, int x, int y, int width, int height, int) {
  bool sized = false;
  bool moved = false;
  {
    Lock lock(Mutex());
    Record("MoveWindow", "", {x, y, width, height});
    WindowRecord* w = Find(window);
    if (w == nullptr) return 0;
    moved = w->x != x || w->y != y;
    sized = w->width != width || w->height != height;
    w->x = x;
    w->y = y;
    w->width = width;
    w->height = height;
  }
  emulated::SendGeometryChange(window, sized, moved);
  return 1;
}

// Only GWL_STYLE and GWL_EXSTYLE are kept; other indexes return 0 and change nothing. Setting
// WS_VISIBLE shows the window, but clearing it leaves a visible window visible, and topmost is not
// rederived from a new exStyle. Returns the previous value.
int32_t SetWindowLongA(WindowHandle window, int index, int32_t value) {
  Lock lock(Mutex());
  Record("SetWindowLongA", "", {index, static_cast<uint32_t>(value)});
  WindowRecord* w = Find(window);
  if (w == nullptr) return 0;
  uint32_t* field = index == GWL_STYLE ? &w->style : index == GWL_EXSTYLE ? &w->exStyle : nullptr;
  if (field == nullptr) return 0;
  const uint32_t previous = *field;
  *field = static_cast<uint32_t>(value);
  if (index == GWL_STYLE) w->visible = (*field & WS_VISIBLE) != 0 || w->visible;
  return static_cast<int32_t>(previous);
}

// Grows a client rectangle to the outer one using the same Frame as ClientOnScreen, so the two
// agree: 0,0,640,480 with a caption becomes -3,-26,643,483. The menu flag is ignored.
int AdjustWindowRectEx(WindowRect* rect, uint32_t style, int, uint32_t exStyle) {
  const WindowRect f = Frame(style, exStyle);
  rect->left -= f.left;
  rect->top -= f.top;
  rect->right += f.right;
  rect->bottom += f.bottom;
  return 1;
}

int GetWindowRect(WindowHandle window, WindowRect* rect) {
  Lock lock(Mutex());
  WindowRecord* w = Find(window);
  if (w == nullptr) return 0;
  *rect = WindowRect{w->x, w->y, w->x + w->width, w->y + w->height};
  return 1;
}

int BringWindowToTop(WindowHandle window) {
  Record("BringWindowToTop", "", {});
  return Find(window) != nullptr ? 1 : 0;
}

// An unknown window leaves the active window unchanged but still returns the previous one.
WindowHandle SetActiveWindow(WindowHandle window) {
  Lock lock(Mutex());
  Record("SetActiveWindow", "", {});
  WindowHandle previous = S().activeWindow;
  if (Find(window) != nullptr) S().activeWindow = window;
  return previous;
}

int SetForegroundWindow(WindowHandle window) {
  Lock lock(Mutex());
  Record("SetForegroundWindow", "", {});
  if (Find(window) == nullptr) return 0;
  S().activeWindow = window;
  return 1;
}

WindowHandle GetForegroundWindow() {
  Lock lock(Mutex());
  return S().activeWindow;
}

// Every window reports process id 1. The thread id is a hash of the owning thread with the low bit
// forced, so it is never 0, which AttachThreadInput rejects.
uint32_t GetWindowThreadProcessId(WindowHandle window, uint32_t* processId) {
  Lock lock(Mutex());
  if (processId != nullptr) *processId = 1;
  WindowRecord* w = Find(window);
  if (w == nullptr) return 0;
  return static_cast<uint32_t>(std::hash<std::thread::id>()(w->owner) | 1);
}

int AttachThreadInput(uint32_t attachingThread, uint32_t attachedToThread, int attach) {
  Record("AttachThreadInput", "", {attachingThread, attachedToThread, attach});
  return attachingThread != 0 && attachedToThread != 0 ? 1 : 0;
}

// Only screen width and height are scripted; every other metric is 0.
int GetSystemMetrics(int index) {
  Lock lock(Mutex());
  if (index == SM_CXSCREEN) return S().script.desktopWidth;
  if (index == SM_CYSCREEN) return S().script.desktopHeight;
  return 0;
}

// Only SPI_GETFOREGROUNDLOCKTIMEOUT writes a value, 200000; every action reports success.
int SystemParametersInfoA(uint32_t action, uint32_t uiParam, void* pvParam, uint32_t winIni) {
  Record("SystemParametersInfoA", "",
         {action, uiParam, static_cast<long long>(reinterpret_cast<uintptr_t>(pvParam)), winIni});
  if (action == SPI_GETFOREGROUNDLOCKTIMEOUT && pvParam != nullptr) {
    *static_cast<uint32_t*>(pvParam) = 200000;
  }
  return 1;
}

// Sources are tried in order: queued messages, then synthesised paints, then due timers. Message
// range filters are ignored, and PM_REMOVE never removes a paint.
int PeekMessageA(WindowMessage* message, WindowHandle window, uint32_t, uint32_t, uint32_t removal) {
  Lock lock(Mutex());
  const bool remove = (removal & PM_REMOVE) != 0;
  if (emulated::TakeQueuedMessage(window, remove, message)) return 1;
  if (PaintMessage(window, message)) return 1;
  return emulated::TakeDueTimerMessage(window, remove, message) ? 1 : 0;
}

// Polls every millisecond, so it blocks until a message is queued, a paint is pending or a timer
// is due. Returns 0 only for WM_QUIT.
int GetMessageA(WindowMessage* message, WindowHandle window, uint32_t filterMin, uint32_t filterMax) {
  while (!PeekMessageA(message, window, filterMin, filterMax, PM_REMOVE)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return message->message == WM_QUIT ? 0 : 1;
}

// Default handling is left to the emulated layer; the result is always 0.
LResult DefWindowProcA(WindowHandle window, uint32_t message, WParam wParam, LParam) {
  emulated::DefaultWindowAction(window, message, wParam);
  return 0;
}

// Clears the pending paint, so PeekMessageA stops producing WM_PAINT for this window. The paint
// area is the whole client in client coordinates, 634 by 451 for a captioned 640 by 480 window.
DeviceContext BeginPaint(WindowHandle window, PaintStruct* paint) {
  Lock lock(Mutex());
  WindowRecord* w = Find(window);
  if (w == nullptr) return nullptr;
  w->needsPaint = false;
  const WindowRect client = ClientOnScreen(*w);
  paint->deviceContext = emulated::DeviceContextOf(window);
  paint->erase = 0;
  paint->paintArea = WindowRect{0, 0, client.right - client.left, client.bottom - client.top};
  return paint->deviceContext;
}

// Draws nothing; the rectangle and brush are recorded for tests to check.
int FillRect(DeviceContext, const WindowRect* rect, GdiObject brush) {
  Record("FillRect", "", {rect->left, rect->top, rect->right, rect->bottom,
                          static_cast<long long>(reinterpret_cast<uintptr_t>(brush))});
  return 1;
}

int GetDeviceCaps(DeviceContext, int index) {
  Lock lock(Mutex());
  if (index == BITSPIXEL) return S().script.desktopBitsPerPixel;
  if (index == PLANES) return S().script.desktopPlanes;
  return 0;
}

CursorHandle SetCursor(CursorHandle cursor) {
  Record("SetCursor", "", {static_cast<long long>(reinterpret_cast<uintptr_t>(cursor))});
  return nullptr;
}

// Each show adds 1 and each hide subtracts 1, and the new count is returned; CursorDisplayCount
// reads the same counter.
int ShowCursor(int show) {
  Lock lock(Mutex());
  S().cursorCount += show ? 1 : -1;
  return S().cursorCount;
}

int GetCursorPos(Point* point) {
  Lock lock(Mutex());
  *point = S().script.cursorPosition;
  return 1;
}

// An unknown window is recorded and then fails with 0; other windows get emulated timers, which
// PeekMessageA polls.
uintptr_t SetTimer(WindowHandle window, uintptr_t id, uint32_t milliseconds, TimerProcedure procedure) {
  Lock lock(Mutex());
  Record("SetTimer", "", {static_cast<long long>(id), milliseconds});
  if (Find(window) == nullptr) return 0;
  return emulated::StartWindowTimer(window, id, milliseconds, procedure);
}

int KillTimer(WindowHandle window, uintptr_t id) {
  Lock lock(Mutex());
  Record("KillTimer", "", {static_cast<long long>(id)});
  return emulated::StopWindowTimer(window, id) ? 1 : 0;
}

// Never blocks: the text is recorded as text|caption and the scripted answer returned.
int MessageBoxA(WindowHandle, const char* text, const char* caption, unsigned style) {
  Lock lock(Mutex());
  Record("MessageBoxA", std::string(text != nullptr ? text : "") + "|" + (caption != nullptr ? caption : ""),
         {style});
  return S().script.messageBoxAnswer;
}

}  // namespace port
