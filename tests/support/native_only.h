// ORBIT_NATIVE_ONLY("what"): first line of a test that needs what only a native process has
// (fork, FIFOs, device files, signals); under node (the browser build's unit tests) the test
// skips, saying what it needs.
#pragma once

#include <gtest/gtest.h>

#ifdef __EMSCRIPTEN__
#define ORBIT_NATIVE_ONLY(what) GTEST_SKIP() << "needs " what ", which a program under node has not"
#else
#define ORBIT_NATIVE_ONLY(what) static_cast<void>(0)
#endif
