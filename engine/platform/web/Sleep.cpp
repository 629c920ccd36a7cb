// Sleeping in the page. The program's sleeps (std::this_thread::sleep_for,
// which ends in nanosleep) would spin on the page's one thread, keeping the
// browser out and a processor core busy: a game held while its page has
// no focus waits in such sleeps. The link hands every call of nanosleep to
// this one (--wrap), which gives the browser its turn for the time asked
// (ASYNCIFY unwinds the program's stack meanwhile). A sleep of no time
// returns at once, as the refresh wait's does not need a turn.
#include <emscripten.h>

#include <cerrno>
#include <ctime>

extern "C" int __wrap_nanosleep(const struct timespec* wanted, struct timespec* left) {
  if (wanted == nullptr || wanted->tv_sec < 0 || wanted->tv_nsec < 0 || wanted->tv_nsec >= 1000000000L) {
    errno = EINVAL;
    return -1;
  }
  const double milliseconds = double(wanted->tv_sec) * 1000.0 + double(wanted->tv_nsec) / 1e6;
  if (milliseconds > 0) emscripten_sleep(static_cast<unsigned>(milliseconds + 0.5));
  if (left != nullptr) *left = timespec{0, 0};
  return 0;
}
