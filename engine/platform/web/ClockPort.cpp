// The clock port in the page: both clocks come from the browser's
// monotonic clock (performance.now(), in milliseconds with a fraction),
// which never steps back. There is no timer period to request.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <ctime>

#include "engine/platform/ClockPort.h"

namespace {

constexpr int64_t COUNTS_PER_SECOND = 1000000;  // microseconds

int64_t NowMicroseconds() { return static_cast<int64_t>(emscripten_get_now() * 1000.0); }

}  // namespace

namespace port {

uint32_t timeGetTime() { return static_cast<uint32_t>(NowMicroseconds() / 1000); }

uint32_t timeGetDevCaps(TimeCaps* caps, uint32_t size) {
  if (caps == nullptr || size < TIMECAPS_SIZE) return TIMERR_NOCANDO;
  *caps = TimeCaps{1, 1000000};
  return TIMERR_NOERROR;
}

uint32_t timeBeginPeriod(uint32_t) { return TIMERR_NOERROR; }
uint32_t timeEndPeriod(uint32_t) { return TIMERR_NOERROR; }

int QueryPerformanceFrequency(int64_t* frequency) {
  if (frequency == nullptr) return 0;
  *frequency = COUNTS_PER_SECOND;
  return 1;
}

int QueryPerformanceCounter(int64_t* count) {
  if (count == nullptr) return 0;
  *count = NowMicroseconds();
  return 1;
}

void GetLocalTime(SystemTime* time) {
  if (time == nullptr) return;
  const double now = emscripten_date_now();
  const std::time_t seconds = static_cast<std::time_t>(now / 1000);
  std::tm local{};
  localtime_r(&seconds, &local);
  *time = SystemTime{static_cast<uint16_t>(local.tm_year + 1900), static_cast<uint16_t>(local.tm_mon + 1),
                     static_cast<uint16_t>(local.tm_wday),        static_cast<uint16_t>(local.tm_mday),
                     static_cast<uint16_t>(local.tm_hour),        static_cast<uint16_t>(local.tm_min),
                     static_cast<uint16_t>(local.tm_sec),
                     static_cast<uint16_t>(static_cast<int64_t>(now) % 1000)};
}

}  // namespace port
