// Destroyable blocks and glass panes under the player's shots, the beam's volume and enemy
// projectiles, on real physics: the knock-out only once block-breaking is on, the horizontal
// push away from the player, the shared tint, the pane's shards thrown by a shot with 500 along
// the unit direction, let fall by the beam, left alone by a projectile.
#include <gtest/gtest.h>

#include <cmath>

#include "game/objects/block_color_changer.h"
#include "game/objects/destroyable.h"
#include "game/objects/glass.h"
#include "game/player/controller.h"
#include "game/shared/layers.h"
#include "game/weapons/beam_damager.h"
#include "host/core/time.h"
#include "host/fx/mesh_renderer.h"
#include "host/physics/physics.h"
#include "tests/support/level_world.h"

namespace {

using host::Vec3;
using World = test_support::LevelWorld;

struct BlockRig {
  World w;
  host::GameObject* player = nullptr;

  /// A destroyable block at (0, 0.5, 0) on the ground, tinted; the player 10 away along -Z,
  /// a little to the side and well above, so the push shows it is horizontal.
  BlockRig() {
    w.Object("Tint").AddComponent<BlockColorChanger>();
    w.AddGround();
    Destroyable& block = w.AddBlock<Destroyable>("Crate", {0, 0.5f, 0});
    block.renderer = &block.gameObject().AddComponent<host::MeshRenderer>();
    w.Play();
    player = &w.scene().CreateObject("PlayerBody");
    player->node().SetPosition({0, 6, -10});
    Controller::sendPlayerTransform.Publish(&player->node());
  }
  Destroyable& block() { return w.Get<Destroyable>("Crate"); }
  void ShootAtBlock() {
    w.Shoot({0, 0.5f, -3}, {0, 0.5f, 0});
    w.Step(20);
  }
};

TEST(Destroyable, AShotBeforeBlockBreakingLeavesItAfterItKnocksItOutOnce) {
  BlockRig r;
  EXPECT_EQ(r.block().player(), &r.player->node());
  r.ShootAtBlock();
  EXPECT_FALSE(r.block()._isDropped) << "block-breaking is not on yet";
  EXPECT_TRUE(r.w.Get<host::Rigidbody>("Crate").isKinematic());

  Guns::enableBlockDestroy.Publish();
  EXPECT_TRUE(r.block().isDestroyable());
  r.ShootAtBlock();
  EXPECT_TRUE(r.block()._isDropped);
  EXPECT_FALSE(r.w.Get<host::Rigidbody>("Crate").isKinematic());
  EXPECT_FLOAT_EQ(r.block().node().localScale().x, 0.97f);
  r.w.Step(10);
  const Vec3 at = r.block().node().position();
  EXPECT_GT(at.z, 0.3f) << "pushed away from the player";
  EXPECT_NEAR(at.x, 0.0f, 0.05f) << "along the horizontal line to the player only";

  r.ShootAtBlock();  // a second hit on the falling block
  EXPECT_FLOAT_EQ(r.block().node().localScale().x, 0.97f) << "no second drop";
}

TEST(Destroyable, WearsTheSharedTintAsWritten) {
  BlockRig r;
  const host::MaterialPropertyBlock* tint = r.w.Get<host::MeshRenderer>("Crate").propertyBlock();
  ASSERT_NE(tint, nullptr);
  EXPECT_EQ(tint->GetColor(BlockColorChanger::Em), host::Color(0, 46, 76, 1));
  EXPECT_EQ(tint, BlockColorChanger::_block.get());
}

// ---- glass --------------------------------------------------------------------------------

struct PaneRig {
  World w;
  /// A pane at (0, 1, 0) facing -Z with `shards` pieces waiting inactive in front of it.
  explicit PaneRig(int shards) {
    w.AddGround(-0.5f);
    host::GameObject& pane = w.Object("Pane", {0, 1, 0});
    host::BoxCollider& box = pane.AddComponent<host::BoxCollider>();
    box.SetSize({2, 2, 0.1f});
    Glass& glass = pane.AddComponent<Glass>();
    glass.thisCollider = &box;
    glass.thisMesh = &pane.AddComponent<host::MeshRenderer>();
    for (int i = 0; i < shards; ++i) {
      host::GameObject& shard = w.Object("Shard" + std::to_string(i), {-0.5f + (i % 2), 0.5f - (i / 2), 0}, &pane);
      shard.SetActive(false);
      shard.SetLayer(game::layers::kPickup);  // shards meet nothing but the world
      w.AddFaller(shard, {0.9f, 0.9f, 0.1f});
      glass.shards.emplace_back(shard.GetComponent<host::Rigidbody>());
    }
    w.Play();
  }
  Glass& glass() { return w.Get<Glass>("Pane"); }
  bool Broken() { return !w.Get<host::MeshRenderer>("Pane").enabled() && !w.Get<host::BoxCollider>("Pane").enabled(); }
  host::Rigidbody& shard(int i) { return w.Get<host::Rigidbody>("Shard" + std::to_string(i)); }
};

TEST(Glass, AShotThrowsEveryShardWith500AlongTheUnitDirectionToTheShot) {
  PaneRig r(4);
  r.w.Shoot({0, 1, -4}, {0, 1, 0}, 10.0f);
  for (int i = 0; i < 30 && !r.Broken(); ++i) r.w.Step();
  ASSERT_TRUE(r.Broken());
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(r.shard(i).gameObject().activeSelf());
  r.w.Step(2);
  // d = (0, 0, -1): over one fixed step a force of 500 on a mass of 1 gives 500 x 0.02 = 10.
  for (int i = 0; i < 4; ++i) {
    const Vec3 v = r.shard(i).velocity();
    EXPECT_NEAR(v.z, -500.0f * host::Time::fixedDeltaTime(), 0.5f) << i;
    EXPECT_NEAR(v.x, 0.0f, 0.5f) << i;
  }
}

TEST(Glass, TheBeamAndAShotAtTheCentreReleaseTheShardsWithoutAPush) {
  for (const char* what : {"beam", "centre shot"}) {
    SCOPED_TRACE(what);
    PaneRig r(2);
    if (std::string(what) == "beam") {
      host::GameObject& volume = r.w.scene().CreateObject("BeamDamage");
      volume.node().SetPosition({0.3f, 1.2f, -0.2f});
      volume.AddComponent<host::SphereCollider>().SetTrigger(true);
      volume.AddComponent<BeamDamager>();
    } else {
      r.w.Shoot({0, 1, 0}, {0, 1, 5}, 0.0f);  // standing still at the pane's centre
    }
    r.w.Step(3);
    ASSERT_TRUE(r.Broken());
    r.w.Step(6);
    for (int i = 0; i < 2; ++i) {
      const Vec3 v = r.shard(i).velocity();
      EXPECT_NEAR(v.x, 0.0f, 1e-3f);
      EXPECT_NEAR(v.z, 0.0f, 1e-3f);
      EXPECT_LT(v.y, -0.5f) << "it falls";
    }
  }
}

TEST(Glass, AnEnemyProjectileLeavesItAndAnEmptyPaneOnlyDisappears) {
  {
    PaneRig r(2);
    r.w.combat().pool().GetBullet(EProjType::Bullet, {0, 1, -3}, 1, {0, 1, 0});
    r.w.Step(40);
    EXPECT_FALSE(r.Broken());
    EXPECT_FALSE(r.shard(0).gameObject().activeSelf());
  }
  {
    PaneRig r(0);
    r.w.Shoot({0, 1, -4}, {0, 1, 0}, 10.0f);
    r.w.Step(30);
    EXPECT_TRUE(r.Broken());
    EXPECT_TRUE(r.w.Live("Pane").activeSelf());
  }
}

// ---- the beam's damage volume -------------------------------------------------------------

struct VolumeRig {
  World w;
  BeamDamager* damager = nullptr;
  host::GameObject* volume = nullptr;
  VolumeRig() {
    w.AddGround(-0.5f);
    w.Play();
    volume = &w.scene().CreateObject("BeamDamage");
    volume->node().SetPosition({0, -30, 0});
    volume->AddComponent<host::BoxCollider>().SetSize({3, 3, 3});
    volume->GetComponent<host::BoxCollider>()->SetTrigger(true);
    damager = &volume->AddComponent<BeamDamager>();
    damager->timeBetweenDamage = 0.25f;
    damager->damage = 2.0f;
  }
};

struct HealthLog : host::Component {
  HOST_COMPONENT(HealthLog)
  std::vector<std::pair<long long, float>> changes;
  void Note(float hp) { changes.emplace_back(host::Time::frameCount(), hp); }
};

HealthLog& Watch(Enemy& e) {
  HealthLog& log = e.gameObject().AddComponent<HealthLog>();
  e.EnemyHealthChange.Subscribe<&HealthLog::Note>(log);
  return log;
}

TEST(BeamDamager, DamagesEveryEnemyInsideEachTickAndOneWithTwoCollidersTwice) {
  VolumeRig r;
  Enemy& a = r.w.combat().MakeEnemy({-0.6f, 0, 0}, 20.0f);
  Enemy& b = r.w.combat().MakeEnemy({0.6f, 0, 0}, 20.0f);
  host::BoxCollider& second = b.gameObject().AddComponent<host::BoxCollider>();
  second.SetSize({0.5f, 0.5f, 0.5f});
  HealthLog& la = Watch(a);
  HealthLog& lb = Watch(b);
  r.w.Step(2);  // the start-up health goes out before the volume arrives
  la.changes.clear();
  lb.changes.clear();
  r.volume->node().SetPosition({0, 1, 0});
  r.w.RunSeconds(1.0);
  ASSERT_EQ(r.damager->enemies().size(), 3u);
  ASSERT_GE(la.changes.size(), 2u);
  ASSERT_EQ(lb.changes.size(), 2 * la.changes.size()) << "listed twice, damaged twice a tick";
  for (std::size_t i = 0; i < la.changes.size(); ++i) {
    EXPECT_FLOAT_EQ(la.changes[i].second, 20.0f - 2.0f * static_cast<float>(i + 1));
    EXPECT_EQ(lb.changes[2 * i].first, la.changes[i].first) << "the same tick";
    EXPECT_EQ(lb.changes[2 * i + 1].first, la.changes[i].first);
    if (i > 0) {
      EXPECT_GE(la.changes[i].first - la.changes[i - 1].first, 15) << "a quarter second apart";
    }
  }

  // Leaving takes one entry per collider; out of the volume nothing more comes.
  a.node().SetPosition({10, 0, 0});  // in one jump, along the contact normal
  r.w.Step(2);
  ASSERT_EQ(r.damager->enemies().size(), 2u);
  const std::size_t before = la.changes.size();
  r.w.RunSeconds(1.0);
  EXPECT_EQ(la.changes.size(), before);
  EXPECT_GT(lb.changes.size(), 2 * before);
}

TEST(BeamDamager, KnocksADestroyableBlockDownThenRemovesItAndSetsOffATnt) {
  World w;
  w.AddGround(-0.5f);
  w.AddBlock<Destroyable>("Crate", {0, 0.5f, 0});
  w.Play();
  host::GameObject& volume = w.scene().CreateObject("BeamDamage");
  volume.node().SetPosition({0, 30, 0});
  volume.AddComponent<host::SphereCollider>().SetTrigger(true);
  volume.AddComponent<BeamDamager>();
  // No block-breaking announcement: the beam knocks blocks out regardless.
  volume.node().SetPosition({0, 0.9f, 0});
  w.Step(2);
  Destroyable& crate = w.Get<Destroyable>("Crate");
  EXPECT_TRUE(crate._isDropped);
  EXPECT_FALSE(w.Get<host::Rigidbody>("Crate").isKinematic());
  EXPECT_TRUE(crate.gameObject().activeSelf());
  volume.node().SetPosition({0, 30, 0});
  w.Step(2);
  volume.node().SetPosition(crate.node().position());
  w.Step(2);
  EXPECT_FALSE(crate.gameObject().activeSelf()) << "touched again after its fall, it goes";

  auto* box = dynamic_cast<Tnt*>(w.combat().pool().GetBullet(EProjType::Box, {0, 30, 3}, 1, {0, 30, -3}));
  ASSERT_NE(box, nullptr);
  volume.node().SetPosition({0, 30, 0});
  // The box flies through the volume within two seconds; its blast lasts a few frames.
  for (int frame = 0; frame < 120 && !box->exploded; ++frame) w.Step();
  EXPECT_TRUE(box->exploded);
}

}  // namespace
