// CameraShake: a small shake of the drawn view when a blast goes off near the camera, by
// host::Camera::viewShake, which only drawing reads: aim, shots and every rule see the camera
// where it is. The shake's strength falls with the blast's distance and dies out in
// kSeconds; its wobble comes from the time, not the game's random generator. Lives on the
// camera's object; the camera is named by Ref.
#pragma once

#include "host/core/component.h"
#include "host/core/ref.h"
#include "host/fx/camera.h"

class CameraShake : public host::Component {
 public:
  HOST_COMPONENT(CameraShake)

  host::Ref<host::Camera> camera;

  static constexpr float kReach = 9.0f;      // blasts farther than this do not shake
  static constexpr float kStrength = 0.22f;  // offset in world units of a blast at the camera
  static constexpr float kSeconds = 0.35f;

  void LateUpdate() override;

 private:
  unsigned _blastsSeen = 0;
  float _strength = 0.0f;
  float _left = 0.0f;
  float _age = 0.0f;
};
