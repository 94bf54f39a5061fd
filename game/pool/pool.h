// Pool: the one owner of every pooled object: the enemies' projectiles by EProjType, the
// player's laser shots, and the short particle effects by EParticleTypes. When created it
// makes a store of copies of each template (all under its own node), then hands copies out
// by kind, remembers which are out, and takes them back singly or all at once (at each level
// load and revive, and when the win or lose screen shows). A kind without a store, or a store
// left empty, hands out nothing; callers skip. Objects are never destroyed in play. Everyone
// reaches it through Pool::Instance, a weak reference. It knows the shots only as PooledShot
// (game/pool/pooled_shot.h): what a shot does when handed out or taken back is its own.
#pragma once

#include <cassert>
#include <vector>

#include "game/pool/detail/active_map.h"
#include "game/pool/pool_types.h"
#include "game/pool/pooled_shot.h"
#include "host/core/component.h"
#include "host/core/ref.h"
#include "host/fx/particle_system.h"
#include "host/math/types.h"

class Guns;
class Laser;
class Projectile;

class Pool : public host::Component {
 public:
  HOST_COMPONENT(Pool)

  /// The pool; set only by the pool when it is created.
  static inline host::Ref<Pool> Instance;

  // Scene values and records, in declaration order.
  std::vector<host::Ref<host::ParticleSystem>> poolParticles;
  std::vector<EParticleTypes> particleTypes;
  std::vector<ParticleType> particles;
  int particleCount = 700;
  std::vector<host::Ref<PooledShot>> bullets;  ///< Projectile templates
  std::vector<EProjType> bulletsShapes;
  int bulletCount = 600;
  std::vector<BulletType> bulletTypes;
  host::Ref<PooledShot> laser;  ///< the Laser template
  int laserCount = 600;
  std::vector<LaserType> laserTypes;

  /// Handed out now, with their kind (or their record's index for shots).
  game::detail::ActiveMap<PooledShot, EProjType> activeBullets;
  game::detail::ActiveMap<PooledShot, int> activeLasers;
  game::detail::ActiveMap<host::ParticleSystem, EParticleTypes> activeParticles;

  /// A projectile flying from position towards the world point `direction`, or null. The
  /// bullet stores hold copies of the Projectile templates in `bullets`, so the caller, who
  /// knows the type, gets it back as one.
  template <class Shot = Projectile>
  Shot* GetBullet(EProjType eProjType, const host::Vec3& position, int damage, const host::Vec3& direction) {
    PooledShot* shot = HandOutBullet(eProjType, position, ShotOrder{direction, damage, nullptr, 0});
    assert((!shot || dynamic_cast<Shot*>(shot)) && "a bullet store holds copies of a Projectile template");
    return static_cast<Shot*>(shot);
  }
  /// A laser shot of the guns' level, registered for the update, or null (a copy of `laser`).
  template <class Shot = Laser>
  Shot* GetLaser(const host::Vec3& position, Guns* gun, int level) {
    PooledShot* shot = HandOutLaser(position, ShotOrder{host::Vec3(0.0f), 0, gun, level});
    assert((!shot || dynamic_cast<Shot*>(shot)) && "the laser store holds copies of the Laser template");
    return static_cast<Shot*>(shot);
  }
  /// A playing effect, or null.
  host::ParticleSystem* GetParticle(EParticleTypes eParticleType, const host::Vec3& position);

  void ReturnBullet(PooledShot* bullet, EProjType eProjType);
  void ReturnLaser(PooledShot* laser);
  void ReturnParticle(host::ParticleSystem* particleSystem, EParticleTypes eParticleType);
  void ReturnAllBullets();
  void ReturnAllLasers();
  void ReturnAllParticles();

  void Awake() override;

 private:
  void ReturnAll();
  PooledShot* HandOutBullet(EProjType eProjType, const host::Vec3& position, const ShotOrder& order);
  PooledShot* HandOutLaser(const host::Vec3& position, const ShotOrder& order);
  void CreateBulletPool(PooledShot* bullet, int poolSize, EProjType eProjType);
  void CreateParticlePool(host::ParticleSystem* ps, int poolSize, EParticleTypes eParticleType);
  void CreateLaserPool(PooledShot* laser, int poolSize);
  BulletType* FindBulletType(EProjType eProjType);
  ParticleType* FindParticleType(EParticleTypes eParticleType);
  // The active maps have room for every copy, so handing out never allocates.
  void ReserveActive();
};
