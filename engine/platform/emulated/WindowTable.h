// The window classes and windows of an adapter that emulates the window
// system (headless, sdl, web): class names with their procedures, and the
// adapter's own window records under their handles. Handles are never null
// and never small: the first is 0x1000, each next one four further, so
// that the order of the handles is the order of making. Used with the
// window system's lock held (WindowSystem.h).
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "engine/platform/WindowPort.h"

namespace emulated {

// Record: the adapter's window record, with at least `std::string className`.
template <class Record>
class WindowTable {
 public:
  using Windows = std::map<uintptr_t, Record>;

  static uintptr_t Key(port::WindowHandle window) { return reinterpret_cast<uintptr_t>(window); }
  static port::WindowHandle Handle(uintptr_t key) { return reinterpret_cast<port::WindowHandle>(key); }

  // RegisterClassExA: the class's atom; 0 for a name that is missing,
  // empty or registered already.
  uint16_t RegisterClass(const char* name, port::WindowProcedure procedure) {
    if (name == nullptr || *name == '\0' || classes_.count(name) != 0) return 0;
    classes_[name] = procedure;
    return static_cast<uint16_t>(0xC000 + classes_.size());
  }

  // UnregisterClassA: 1 when the class was registered and no window of it
  // is left (then it is gone), else 0.
  int UnregisterClass(const char* name) {
    if (name == nullptr) return 0;
    for (const auto& [key, w] : windows_)
      if (w.className == name) return 0;
    return classes_.erase(name) != 0 ? 1 : 0;
  }

  // The procedure of the class of that name; null when there is no class.
  const port::WindowProcedure* FindClass(const char* name) const {
    if (name == nullptr) return nullptr;
    auto it = classes_.find(name);
    return it == classes_.end() ? nullptr : &it->second;
  }

  // A window's record under a new handle.
  port::WindowHandle Add(Record record) {
    const uintptr_t key = nextKey_;
    nextKey_ += 4;
    windows_[key] = std::move(record);
    return Handle(key);
  }

  // The window's record; null when there is no such window.
  Record* Find(port::WindowHandle window) {
    auto it = windows_.find(Key(window));
    return it == windows_.end() ? nullptr : &it->second;
  }

  void Remove(port::WindowHandle window) { windows_.erase(Key(window)); }

  // Every window, in the order of making.
  Windows& All() { return windows_; }

 private:
  std::map<std::string, port::WindowProcedure> classes_;
  Windows windows_;
  uintptr_t nextKey_ = 0x1000;
};

}  // namespace emulated
