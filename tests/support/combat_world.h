// A small combat world for the pool, weapon, enemy and loot tests: a headless scene with a
// physics world, the layer table, the update dispatch started, and the game's own Pool
// (content/pool_templates.h: the same templates the main scene uses), with few copies of each
// (counts given per test).
//
// Helpers make a player body (Body on a solid capsule, with a DamageProbe recording its
// changeHealth), enemies (Enemy on a solid box), blocks, and feed the pointer.
#pragma once

#include <vector>

#include "content/pool_templates.h"
#include "game/enemies/enemy.h"
#include "game/player/body.h"
#include "game/pool/pool.h"
#include "game/weapons/laser.h"
#include "game/weapons/projectile.h"
#include "game/weapons/tnt.h"
#include "host/core/game_object.h"
#include "host/math/types.h"
#include "tests/support/headless_scene.h"

namespace test_support {

/// Records what a player's body was told to lose.
class DamageProbe : public host::Component {
 public:
  HOST_COMPONENT(DamageProbe)
  host::Ref<Body> body;
  std::vector<float> damage;
  void Awake() override {
    if (Body* b = body.Get()) b->changeHealth.Subscribe<&DamageProbe::Take>(this);
  }
  void Take(float d) { damage.push_back(d); }
};

/// The game's counts are hundreds; a test needs a few.
inline constexpr content::PoolCounts kSmallPool{6, 6, 6};
using content::PoolCounts;

class CombatWorld {
 public:
  explicit CombatWorld(PoolCounts counts = kSmallPool);

  test_support::HeadlessScene& world() { return world_; }
  Pool& pool() { return *pool_; }

  /// The player's body at a place: a solid capsule, 1.8 tall, feet at `at`.
  Body& MakePlayer(const host::Vec3& at);
  DamageProbe& probe() { return *probe_; }
  /// An enemy standing with its feet at `at`: a solid box 0.8 x 1.8 x 0.8.
  Enemy& MakeEnemy(const host::Vec3& at, float health = 10.0f, bool boss = false);
  /// A solid block.
  host::GameObject& MakeBlock(const host::Vec3& at, const host::Vec3& size);

  /// The pointer for the next frames, then frames.
  void Frame(bool down, int frames = 1);
  void Step(int frames = 1) { world_.Step(frames); }

  /// How many of a store's items are inactive children of the pool node at its origin.
  int StoredAtOrigin() const;

 private:
  test_support::HeadlessScene world_;
  Pool* pool_ = nullptr;
  DamageProbe* probe_ = nullptr;
};

}  // namespace test_support
