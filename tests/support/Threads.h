// Tests of what the engine does between threads need threads to start.
// WebAssembly without shared memory has none (the web build's tests run so
// under node, as its page runs): there such a test is skipped, and says so.
#pragma once

#include <gtest/gtest.h>

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
#define VEXLO_SKIP_WITHOUT_THREADS() GTEST_SKIP() << "this build has no threads"
#else
#define VEXLO_SKIP_WITHOUT_THREADS() static_cast<void>(0)
#endif
