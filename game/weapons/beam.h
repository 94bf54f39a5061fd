// Beam: the player's continuous beam in beam mode, on the object the guns show while the
// pointer is held. Each frame it runs a line from its origin along its forward axis to the
// first solid surface (or MaxLength when there is none), moves the damage volume and the
// impact effect to the point hit, and stretches its textures to the length, one frame late as
// the game has it. Every node, effect and renderer is named by Ref; the beam's object owns
// none of them.
#pragma once

#include <vector>

#include "host/core/component.h"
#include "host/core/game_object.h"
#include "host/core/node.h"
#include "host/core/ref.h"
#include "host/fx/line_renderer.h"
#include "host/fx/material.h"
#include "host/fx/particle_system.h"
#include "host/math/types.h"
#include "update_system/updatable.h"

class Beam : public host::Component, public UpdateSys::IUpdatable {
 public:
  HOST_COMPONENT(Beam)

  /// Layers the beam's ray passes through (a mask).
  int ignore = 0;
  /// Layers of the health pickups the beam sends flying as it passes through them (a mask):
  /// the damage volume sits where the ray stops, so a heart with nothing close behind it
  /// would never meet it.
  int pickups = 0;
  host::Ref<host::GameObject> HitEffect;
  float HitOffset = 0.0f;
  bool useLaserRotation = false;
  float MaxLength = 0.0f;
  float MainTextureLength = 1.0f;
  float NoiseTextureLength = 1.0f;
  host::Ref<host::Node> beamDamage;
  /// Played while the beam hits something.
  std::vector<host::Ref<host::ParticleSystem>> Effects;
  /// Stopped while it hits nothing.
  std::vector<host::Ref<host::ParticleSystem>> Hit;
  host::Ref<host::LineRenderer> Laser;

 private:
  host::Vec4 _length{1.0f, 1.0f, 1.0f, 1.0f};
  bool _laserSaver = false;

 public:
  static inline const int MainTex = host::Material::PropertyToID("_MainTex");
  static inline const int Noise = host::Material::PropertyToID("_Noise");

  /// The texture scales worked out last frame: main (x, y), noise (z, w).
  const host::Vec4& length() const { return _length; }

  void OnSystemUpdate(float deltaTime) override;
  void OnEnable() override;
  void OnDisable() override;
};
