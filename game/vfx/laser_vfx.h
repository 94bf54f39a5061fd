// Laser_VFX: a stand-alone laser line for scenes. Each frame it draws a line from its own
// position forward to the first surface within MaxLength (or to MaxLength when nothing is
// there), puts its impact effect at the end, stretches the line's textures with the length,
// and plays its effects on a hit or stops the impact's effects on a miss. It deals no damage.
// DisablePrepare switches it off for good. Driven by the host's own per-frame callback; the
// scene owns the line, the impact effect and the particle systems it gathers.
#pragma once

#include <vector>

#include "host/core/component.h"
#include "host/core/game_object.h"
#include "host/core/ref.h"
#include "host/fx/line_renderer.h"
#include "host/fx/particle_system.h"
#include "host/math/types.h"

class Laser_VFX : public host::Component {
 public:
  HOST_COMPONENT(Laser_VFX)

  // Scene values and state, in declaration order.
  host::Ref<host::GameObject> HitEffect;
  /// Distance of the impact effect from the surface, along its normal.
  float HitOffset = 0.0f;
  /// The impact effect takes the line's rotation rather than facing along the normal.
  bool useLaserRotation = false;
  float MaxLength = 0.0f;
  host::Ref<host::LineRenderer> Laser;
  float MainTextureLength = 1.0f;
  float NoiseTextureLength = 1.0f;
  /// Texture scales: x, y main; z, w noise.
  host::Vec4 Length{1.0f, 1.0f, 1.0f, 1.0f};
  bool LaserSaver = false;
  bool UpdateSaver = false;
  std::vector<host::Ref<host::ParticleSystem>> Effects;
  std::vector<host::Ref<host::ParticleSystem>> Hit;

  /// Switches the line off for good and stops its effects.
  void DisablePrepare();

  void Start() override;
  void Update() override;
};
