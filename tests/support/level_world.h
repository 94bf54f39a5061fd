// A small world for the objects, hostage, pickup and hit-feedback tests: the combat world (a
// headless scene with physics, the layer table, the update dispatch and a small pool) plus
// the player's guns, whose damage the laser shots carry. A test lays a level out as a template (blocks on kinematic
// bodies, structures, whatever else it needs), then Play instantiates it the way a level
// load does, so every Ref points at the live copies and creation runs in tree order. Live
// objects are found by name afterwards.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "game/objects/block.h"
#include "game/objects/structure.h"
#include "host/core/game_object.h"
#include "host/core/node.h"
#include "host/core/scene.h"
#include "host/math/types.h"
#include "host/physics/collider.h"
#include "host/physics/rigidbody.h"
#include "game/weapons/guns.h"
#include "game/weapons/laser.h"
#include "tests/support/combat_world.h"

namespace test_support {

class LevelWorld {
 public:
  LevelWorld();

  host::Scene& scene() { return combat_.world().scene(); }
  test_support::CombatWorld& combat() { return combat_; }
  Guns& guns() { return *guns_; }

  /// An object of the level template (under parent, else the template's root).
  host::GameObject& Object(const std::string& name, host::Vec3 position = host::Vec3(0.0f),
                           host::GameObject* parent = nullptr);
  /// A standing block: kinematic body and a solid box. T is Block or a kind of block.
  template <class T = Block>
  T& AddBlock(const std::string& name, host::Vec3 position, host::Vec3 size = host::Vec3(1.0f)) {
    host::GameObject& go = Object(name, position);
    go.node().SetLocalScale(size);
    auto& body = go.AddComponent<host::Rigidbody>();
    body.SetKinematic(true);
    go.AddComponent<host::BoxCollider>();
    T& block = go.AddComponent<T>();
    block.rigidbody = &body;
    return block;
  }
  /// A block in no structure, under the level: the ground.
  Block& AddGround(float y = -0.5f, float extent = 40.0f);
  Structure& AddStructure(const std::string& name, std::vector<Block*> blocks, int blocksToFall = 1,
                          std::vector<Structure*> structures = {}, int structuresToFall = 1);
  /// A trigger box (a volume) on a template object.
  host::BoxCollider& AddTrigger(host::GameObject& go, host::Vec3 size = host::Vec3(1.0f));
  /// A dynamic body with a solid box: something that falls.
  host::Rigidbody& AddFaller(host::GameObject& go, host::Vec3 size = host::Vec3(1.0f));

  /// Instantiates the template: the level is live from here on.
  host::GameObject& Play();
  host::GameObject& live() { return *live_; }
  /// A live object by name (of the played level, or any root object); fails the test if none.
  host::GameObject& Live(const std::string& name);
  template <class T>
  T& Get(const std::string& name) {
    T* t = Live(name).GetComponent<T>();
    if (!t) throw std::runtime_error("no such component on " + name);
    return *t;
  }

  /// A laser shot from the pool at `from`, flying towards `to` at `speed`, with the guns' damage.
  Laser& Shoot(host::Vec3 from, host::Vec3 to, float speed = 20.0f);

  void Step(int frames = 1) { combat_.Step(frames); }
  void RunSeconds(double seconds) { combat_.world().RunSeconds(seconds); }

 private:
  test_support::CombatWorld combat_;
  Guns* guns_ = nullptr;
  host::GameObject* template_ = nullptr;
  host::GameObject* live_ = nullptr;
};

}  // namespace test_support
