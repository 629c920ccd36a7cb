// The page behind the web adapter: one canvas shows the main window's
// picture, and the page's events (keys, focus and visibility, the mouse)
// are gathered here for the window port to turn into messages.
#pragma once

#include <cstdint>

#include "engine/platform/WindowPort.h"
#include "engine/platform/emulated/PictureScaling.h"

namespace webpage {

// Something the page told, waiting for the window port's next pump.
struct PageEvent {
  enum Kind { ACTIVATION, MOUSE, CHARACTER } kind;
  uint32_t message;  // MOUSE: the mouse message
  int x, y;          // MOUSE: the point in the picture's coordinates
  int value;         // ACTIVATION: 1 active, 0 inactive; CHARACTER: the byte
};

// Starts listening to the page, once; later calls do nothing.
void ListenToPage();
// The oldest event not yet taken; false when there is none.
bool TakePageEvent(PageEvent* event);
// Whether the page has the focus and is shown: the main window's activity.
bool PageActive();

// The keys held, 0x80 for each held virtual key.
const uint8_t* HeldVirtualKeys();
// The mouse's last place in the picture's coordinates.
port::Point MouseInPicture();

// Shows a frame of RGBA pixels in the canvas, scaled to the page by the
// same rule as a full-screen picture on the desktop.
void ShowFrame(const uint8_t* rgba, int width, int height);
// The size of the frame shown last (800 x 600 before the first).
emulated::PictureSize ShownPictureSize();

// The page in the browser's full screen (on), or back in its window (off).
// The browser may refuse (it allows it in answer to the player's input).
void RequestFullScreen(bool on);

// The size of the player's screen in pixels.
emulated::PictureSize ScreenSize();

// Gives the browser its turn (its events, its drawing) when the program
// has not given it for a while: a blocking loop must not freeze the page.
void YieldIfDue();
// Waits for the browser's next display refresh (a page not shown gets one
// every tenth of a second, so that the program goes on noticing events).
void WaitForAnimationFrame();

// Writes a text to the browser's console.
void WriteToConsole(const char* utf8);

}  // namespace webpage
