// What the web adapter's parts share of its windows.
#pragma once

#include "engine/platform/WindowPort.h"
#include "engine/platform/emulated/PictureScaling.h"

namespace webwindows {

// The display mode set by ChangeDisplaySettingsA, or none (null): the
// screen the engine sees has its size meanwhile.
void SetDisplayMode(const emulated::PictureSize* mode);

// The main window's client area's corner on the screen the engine sees.
port::Point ClientOrigin();

// A caption and a text of code page 932 in the browser's console
// (SystemPort.cpp, with the debugger output).
void TellInConsole(const char* caption, const char* text);

}  // namespace webwindows
