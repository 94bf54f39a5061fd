// A hidden window at the game's size and a renderer drawing into it, for tests that look at
// what the window shows. A test skips where no X server or window can be had (scripts/test
// starts Xvfb, whose software GL serves).
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/window.h"
#include "host/render/scene_renderer.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace test_support {

class RenderedWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X server (DISPLAY is not set); scripts/test starts Xvfb";
#if defined(__SANITIZE_ADDRESS__)
    // Mesa's software GL leaks from modules it unloads at exit, which no suppression can name;
    // the sanitizer still checks every access here, and leaks everywhere else.
    __lsan_disable();
#endif
    std::string error;
    if (!window.Open(true, error)) GTEST_SKIP() << "no window can be opened here: " << error;
    renderer = host::SceneRenderer::Create(error);
    ASSERT_TRUE(renderer) << error;
    window.DrawableSize(width, height);
  }
  /// Whether SetUp skipped or failed: a fixture that sets up more returns then.
  bool NotReady() const { return IsSkipped() || HasFatalFailure(); }

  app::Window window;
  std::unique_ptr<host::SceneRenderer> renderer;  // after the window: goes first
  int width = 0, height = 0;
};

}  // namespace test_support
