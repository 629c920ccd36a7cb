// The processor time this process has used, in seconds, for benchmarks
// that compare a WebAssembly build with the native one. Google Benchmark
// times by the wall clock under emscripten, which has no processor-time
// clock of its own; under node the process's count (process.cpuUsage())
// stands in for it (every thread of node's: after the first iterations
// the compiler's threads are idle). In a browser the wall clock is all
// there is.
#pragma once

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>

EM_JS(double, vexlo_processor_seconds, (), {
  if (typeof process == 'object' && process.cpuUsage) {
    var used = process.cpuUsage();
    return (used.user + used.system) / 1e6;
  }
  return performance.now() / 1e3;
});

inline double ProcessorSeconds() { return vexlo_processor_seconds(); }
#else
#include <ctime>

inline double ProcessorSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}
#endif
