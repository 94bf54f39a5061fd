// The world content on the shipped hostage yard: blocks on kinematic bodies with their
// structures and the shared tint, heads and health bars on the enemies, the hostage wired to
// its guard and jump point, pickups to their owners, panes with their shards, the kill zone;
// the beam and the aim marker on the player; and the freed hostage's run, jump and glide
// played out in the built level.
#include <gtest/gtest.h>

#include <vector>

#include "content/level_file.h"
#include "content/main_scene.h"
#include "game/enemies/enemy.h"
#include "game/enemies/headshot.h"
#include "game/enemies/health_bar.h"
#include "game/flow/level.h"
#include "game/flow/scene_controller.h"
#include "game/hostages/hostage.h"
#include "game/hostages/killer.h"
#include "game/objects/block.h"
#include "game/objects/block_color_changer.h"
#include "game/objects/block_destroyer.h"
#include "game/objects/destroyable.h"
#include "game/objects/glass.h"
#include "game/objects/structure.h"
#include "game/pickups/health.h"
#include "game/player/controller.h"
#include "game/player/enemy_detector.h"
#include "game/weapons/beam.h"
#include "game/weapons/beam_damager.h"
#include "game/weapons/guns.h"
#include "host/anim/animator.h"
#include "host/platform/preferences.h"

namespace {

// Builds the main scene with the hostage yard as the level played and compares the live objects
// with the level data they came from. Most checks walk the current level through All and match its
// results by index with data(), so they need the components to come back in the order of the level
// file. The last test goes further: it publishes the guard's death and steps the scene until the
// hostage has jumped, glided and gone.
class WorldContent : public testing::Test {
 protected:
  void SetUp() override {
    host::Preferences::UseMemory();
    content::LevelSet set = content::ReadLevelDir(ORBIT_TEST_LEVELS_DIR);
    ASSERT_TRUE(set.ok());
    // The hostage yard first, so it is the level played.
    for (const content::LevelData& l : set.levels)
      if (l.name == "03-hostage-yard")
        levels_.insert(levels_.begin(), l);
      else
        levels_.push_back(l);
    // If the yard were missing from the directory, another level would be in front here; the name
    // check in the first test catches that.
    main_ = content::MainScene::Build(scene_, levels_);
    // One frame runs before the current level is read, and level_ is a plain pointer taken once,
    // so a test that moved on to another level would have to fetch it again.
    Step();
    level_ = main_.sceneController()->currentLevel();
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) scene_.Step(1.0f / 60.0f);
  }
  // Inactive objects are included unless the caller says otherwise. Pickups and glass shards start
  // inactive, so a search of active objects alone would miss them.
  template <class T>
  std::vector<T*> All(bool inactive = true) const {
    std::vector<T*> out;
    level_->gameObject().GetComponentsInChildren(out, inactive);
    return out;
  }
  // The yard is the front element because SetUp put it there.
  const content::LevelData& data() const { return levels_.front(); }

  std::vector<content::LevelData> levels_;
  host::Scene scene_;
  content::MainScene main_;
  Level* level_ = nullptr;
};

TEST_F(WorldContent, BlocksStandOnKinematicBodiesInTheirStructures) {
  ASSERT_NE(level_, nullptr);
  ASSERT_EQ(level_->gameObject().name(), "03-hostage-yard");
  const std::vector<Block*> blocks = All<Block>();
  // The sizes have to agree before the loop, which indexes both lists with the same i.
  ASSERT_EQ(blocks.size(), data().blocks.size());
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    SCOPED_TRACE(data().blocks[i].id);
    EXPECT_EQ(blocks[i]->gameObject().name(), data().blocks[i].id);
    // The cast tells the two kinds apart at run time: a block marked destroyable in the data must
    // be built as a Destroyable, and a plain one must not.
    EXPECT_EQ(dynamic_cast<Destroyable*>(blocks[i]) != nullptr, data().blocks[i].destroyable);
    ASSERT_TRUE(blocks[i]->rigidbody);
    EXPECT_TRUE(blocks[i]->rigidbody->isKinematic());
    EXPECT_FALSE(blocks[i]->_isDropped);
  }
  for (Destroyable* d : All<Destroyable>()) {
    ASSERT_TRUE(d->renderer);
    // Compares addresses, not colours: the blocks must hold the very same property block, so that
    // one change of tint reaches them together.
    EXPECT_EQ(d->renderer->propertyBlock(), BlockColorChanger::_block.get());
  }
  const std::vector<Structure*> structures = All<Structure>();
  ASSERT_EQ(structures.size(), data().structures.size());
  for (std::size_t i = 0; i < structures.size(); ++i) {
    EXPECT_EQ(structures[i]->blocks.size(), data().structures[i].blocks.size());
    EXPECT_EQ(structures[i]->blocksToFall, data().structures[i].blocksToFall);
    // The data names a structure's blocks by their index in the level's block list, so the
    // expected name takes two lookups. An entry of 4 at place k means that the k-th block must
    // bear the id of data().blocks[4].
    for (std::size_t k = 0; k < structures[i]->blocks.size(); ++k)
      EXPECT_EQ(structures[i]->blocks[k]->gameObject().name(), data().blocks[data().structures[i].blocks[k]].id);
  }
  ASSERT_EQ(All<BlockDestroyer>().size(), 1u);
  EXPECT_TRUE(All<BlockDestroyer>().front()->gameObject().GetComponent<host::BoxCollider>()->isTrigger());
}

TEST_F(WorldContent, EnemiesHaveHeadsAndBarsThePeopleAndThingsTheirLinks) {
  for (Enemy* e : All<Enemy>()) {
    SCOPED_TRACE(e->gameObject().name());
    Headshot* head = e->gameObject().GetComponentInChildren<Headshot>(true);
    ASSERT_NE(head, nullptr);
    // The link back to the owner matters as much as the head itself, since a head wired to another
    // enemy would still pass the null check.
    EXPECT_EQ(head->enemy.Get(), e);
    EXPECT_TRUE(head->gameObject().GetComponent<host::SphereCollider>()->isTrigger());
    EXPECT_GT(head->node().localPosition().y, 1.5f);
    HealthBar* bar = e->gameObject().GetComponentInChildren<HealthBar>(true);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->healthImage->enabled(), e->isBoss) << "only a boss's bar shows unaimed";
  }
  const std::vector<Hostage*> hostages = All<Hostage>();
  ASSERT_EQ(hostages.size(), 1u);
  Hostage& h = *hostages.front();
  // The links are tested together before any is followed, so a missing one ends the test here and
  // not in a null dereference below.
  ASSERT_TRUE(h._killer && h.jumpTransform && h.hostageAnim && h.parachuteAnim && h._rigidbody);
  EXPECT_EQ(h._killer->gameObject().name(), "yardGuard");
  EXPECT_EQ(h.jumpTransform->position(), data().hostages[0].jumpPoint);
  EXPECT_EQ(h.rewardForHostage, 10);

  const std::vector<Health*> pickups = All<Health>();
  ASSERT_EQ(pickups.size(), 2u);
  EXPECT_EQ(pickups[0]->_enemy->gameObject().name(), "boss");
  EXPECT_FLOAT_EQ(pickups[0]->healPower, 2.0f);
  // The second pickup must point at the same guard object as the hostage does, so one death serves
  // both.
  EXPECT_EQ(pickups[1]->hostageKiller.Get(), h._killer.Get());
  for (Health* p : pickups) EXPECT_FALSE(p->gameObject().activeSelf());

  const std::vector<Glass*> panes = All<Glass>();
  ASSERT_EQ(panes.size(), 2u);
  EXPECT_EQ(panes[0]->shards.size(), 9u);
  EXPECT_EQ(panes[1]->shards.size(), 8u) << "2 x 4";
  for (const auto& shard : panes[1]->shards) EXPECT_FALSE(shard->gameObject().activeSelf());
}

TEST_F(WorldContent, ThePlayerCarriesTheBeamAndTheAimMarker) {
  Guns* guns = main_.guns().guns.Get();
  ASSERT_NE(guns, nullptr);
  host::GameObject& beamObject = *guns->beam;
  Beam* beam = beamObject.GetComponent<Beam>();
  ASSERT_NE(beam, nullptr);
  EXPECT_TRUE(beam->Laser && beam->beamDamage && beam->HitEffect);
  EXPECT_FLOAT_EQ(beam->MaxLength, Guns::kAimRange);
  EXPECT_NE(beam->beamDamage->gameObject().GetComponent<BeamDamager>(), nullptr);
  EXPECT_FALSE(beamObject.activeSelf()) << "shown by the guns in beam mode";
  std::vector<EnemyDetector*> detectors;
  // The marker is looked for under the controller's target, not under the guns; exactly one
  // detector may be there.
  main_.player().controller->target->gameObject().GetComponentsInChildren(detectors, true);
  ASSERT_EQ(detectors.size(), 1u);
  EXPECT_TRUE(detectors.front()->aimSprite);
}

TEST_F(WorldContent, AFreedHostageRunsToItsPointJumpsAndGlidesAway) {
  Hostage& h = *All<Hostage>().front();
  const host::Vec3 start = h.node().position();
  // Publishing the channel is enough to free the hostage; the guard itself takes no damage here.
  h._killer->IsKilled.Publish();  // as the guard's death announces it
  Step(20);                       // the release animation has not reached its event yet
  EXPECT_EQ(h.hostageAnim->currentStateName(), "Released");
  EXPECT_FALSE(h.jumped);
  int frames = 0;
  // The limit of 600 frames, 10 s, turns a hostage that never arrives into a failure at the next
  // assertion instead of an endless loop.
  while (!h.jumped && frames < 600) {
    Step();
    ++frames;
  }
  ASSERT_TRUE(h.jumped);
  EXPECT_LE(glm::distance(h.node().position(), h.jumpTransform->position()), 0.05f);
  // Shows that the hostage really ran, since a jump point close to its start would satisfy the
  // check above without any movement.
  EXPECT_GT(glm::distance(h.node().position(), start), 3.0f);
  // The jump flag is seen at the end of a frame; one more frame lets both animators enter their
  // new states.
  Step();
  EXPECT_EQ(h.hostageAnim->currentStateName(), "Glide");
  EXPECT_EQ(h.parachuteAnim->currentStateName(), "Open");
  const host::Vec3 gliding = h.node().position();
  Step(60);
  EXPECT_LT(h.node().position().y, gliding.y - 2.0f) << "down";
  // Built from x and z only, so the fall measured above cannot count as forward movement.
  EXPECT_GT(glm::distance(host::Vec2(h.node().position().x, h.node().position().z), host::Vec2(gliding.x, gliding.z)),
            2.0f)
      << "and forward";
  // With the 61 frames already stepped since the jump this makes 661, about 11 s, which is past
  // the 10 s limit. The object is switched off but not destroyed, so h can still be read.
  Step(600);
  EXPECT_FALSE(h.gameObject().activeSelf()) << "gone after its 10 s";
}

}  // namespace
