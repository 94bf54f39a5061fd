/*
 * Fixes the global state a test depends on, then turns frame counts or seconds into fixed-length
 * scene steps.
 */
#include "tests/support/headless_scene.h"

#include <cassert>
#include <cmath>

#include "host/core/random.h"
#include "host/platform/preferences.h"

namespace test_support {

HeadlessScene::HeadlessScene(float frameSeconds, std::uint64_t seed) : frameSeconds_(frameSeconds) {
  assert(frameSeconds > 0.0f && "a headless frame must move time on");
  host::Preferences::UseMemory();
  host::Random::Seed(seed);
}

void HeadlessScene::Step(int frames) {
  for (int i = 0; i < frames; ++i) scene_.Step(frameSeconds_);
}

void HeadlessScene::RunSeconds(double seconds) {
  // The small slack keeps rounding in the division from adding a frame: 30.0000000001 gives 30,
  // while 30.5 gives 31.
  const double frames = std::ceil(seconds / static_cast<double>(frameSeconds_) - 1e-9);
  Step(frames > 0.0 ? static_cast<int>(frames) : 0);
}

}  // namespace test_support
