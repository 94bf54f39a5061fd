// PooledShot: all the pool knows of a shot. The shot kinds (game/weapons/: Projectile and its
// Tnt, Laser) implement it, so the pool hands them out and takes them back without knowing
// any of them. A shot is a component, so the pool keeps it by Ref and stores copies of its
// object; the shot owns its own state, the pool only says when a flight begins and ends.
#pragma once

#include "host/core/component.h"
#include "host/math/types.h"

class Guns;

/// What a shot is handed out with: the arguments of the pool's hand-out, passed on.
struct ShotOrder {
  /// A projectile's: the world point it flies towards (a point, not a direction), its damage.
  host::Vec3 target{0.0f};
  int damage = 0;
  /// A laser shot's: the guns that fire it and their level.
  Guns* guns = nullptr;
  int level = 0;
};

class PooledShot : public host::Component {
 public:
  /// Just handed out, active at its start: set up the flight the order describes.
  virtual void OnHandedOut(const ShotOrder& order) = 0;
  /// Just taken back, already inactive: put away what must not fly with it again.
  virtual void OnTakenBack() {}
};
