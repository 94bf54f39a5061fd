// HeadlessScene: a scene for tests, with no window, stepped at a fixed frame time. It makes
// the preferences store the in-memory one (tests never touch a player's file) and seeds the
// run's random generator, so a test's frames are the same every run. The scene owns what it
// makes; the fixture only hands out references.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "host/core/game_object.h"
#include "host/core/scene.h"

namespace test_support {

class HeadlessScene {
 public:
  static constexpr float kFrameSeconds = 1.0f / 60.0f;

  explicit HeadlessScene(float frameSeconds = kFrameSeconds, std::uint64_t seed = 1);

  host::Scene& scene() { return scene_; }
  float frameSeconds() const { return frameSeconds_; }

  /// A live object (under parent if given).
  host::GameObject& Create(std::string name, host::Node* parent = nullptr) {
    return scene_.CreateObject(std::move(name), parent);
  }
  /// A live object carrying one component made from args (its Awake runs now).
  template <class T, class... Args>
  T& Make(std::string name, Args&&... args) {
    return Create(std::move(name)).AddComponent<T>(std::forward<Args>(args)...);
  }
  /// The root of a new template; objects made under it belong to the template.
  host::GameObject& CreateTemplate(std::string name) { return scene_.CreateTemplate(std::move(name)); }

  /// Runs whole frames.
  void Step(int frames = 1);
  /// Runs the whole frames that cover this many seconds of frame time (at least one frame
  /// past a partial one), so a paused time scale cannot hold a test forever.
  void RunSeconds(double seconds);

 private:
  host::Scene scene_;
  float frameSeconds_;
};

}  // namespace test_support
