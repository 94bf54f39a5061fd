// FirstLoadWatch: notes the first SceneController::loaded of the run, so the start-up entries
// can run once after the frame that carried it (MainScene::AfterFrame). Lives on a persistent
// object; unsubscribes itself on that first publication.
#pragma once

#include "game/flow/scene_controller.h"
#include "host/core/component.h"

namespace content {

class FirstLoadWatch : public host::Component {
 public:
  HOST_COMPONENT(FirstLoadWatch)

  bool seen() const { return seen_; }

  void Awake() override { SceneController::loaded.Subscribe<&FirstLoadWatch::OnLoaded>(this); }

 private:
  void OnLoaded(host::Node*, float, host::Vec2, host::Vec2) {
    seen_ = true;
    SceneController::loaded.Unsubscribe<&FirstLoadWatch::OnLoaded>(this);
  }

  bool seen_ = false;
};

}  // namespace content
