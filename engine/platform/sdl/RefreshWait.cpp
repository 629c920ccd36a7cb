// The frame pacing on Linux (DirectDraw is not available, see unavailable/):
// the wait for the display's refresh is a sleep on a steady clock whose
// period is the current display mode's refresh rate (60 Hz when SDL does not
// say).
#include <SDL.h>

#include <chrono>
#include <thread>

#include "engine/platform/DirectDrawPort.h"

namespace {

std::chrono::nanoseconds RefreshPeriod() {
  SDL_DisplayMode mode;
  int hertz = 60;
  if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_GetCurrentDisplayMode(0, &mode) == 0 &&
      mode.refresh_rate > 0)
    hertz = mode.refresh_rate;
  return std::chrono::nanoseconds(1000000000LL / hertz);
}

}  // namespace

namespace port {

// Sleeps to the next multiple of the refresh period since the clock's epoch,
// so that consecutive waits keep a steady rhythm.
void WaitForDisplayRefresh() {
  using Clock = std::chrono::steady_clock;
  auto period = RefreshPeriod();
  auto now = Clock::now().time_since_epoch();
  auto next = (now / period + 1) * period;
  std::this_thread::sleep_until(Clock::time_point(std::chrono::duration_cast<Clock::duration>(next)));
}

}  // namespace port
