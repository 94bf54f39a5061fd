// The player's guns and their laser shots: the level table, firing by press and hold, beam
// mode, the reset; shots dealing the damage current at the hit, flying their range, ending
// with an impact, setting off TNT, and never ending twice.
#include <gtest/gtest.h>

#include <cmath>

#include "game/flow/level.h"
#include "game/player/armor.h"
#include "game/pool/pool.h"
#include "game/weapons/guns.h"
#include "game/weapons/laser.h"
#include "game/weapons/tnt.h"
#include "tests/support/channel_log.h"
#include "tests/support/combat_world.h"

namespace {

using test_support::ChannelLog;
using test_support::CombatWorld;

// Handles to one live set of guns, which tests drive by hand: publishing on armor->upgraded raises
// the level, and beam is the object beam mode shows and hides.
struct Rig {
  Guns* guns = nullptr;
  Armor* armor = nullptr;
  host::GameObject* beam = nullptr;
};

// The guns at the origin facing +Z, barrels 0.3 to each side, the aim 4 ahead.
Rig MakeGuns(CombatWorld& w) {
  host::Scene& scene = w.world().scene();
  host::GameObject& root = scene.CreateTemplate("Character");
  Armor& armor = root.AddComponent<Armor>();
  host::GameObject& gunsObject = scene.CreateObject("Guns", &root.node());
  Guns& guns = gunsObject.AddComponent<Guns>();
  // Makes each part a child of the guns object and places it in that object's space, so the
  // offsets are relative to the guns.
  auto child = [&](const char* name, host::Vec3 at) -> host::GameObject& {
    host::GameObject& o = scene.CreateObject(name, &gunsObject.node());
    o.node().SetLocalPosition(at);
    return o;
  };
  guns.leftGun = &child("LeftGun", {-0.3f, 1.0f, 0.0f}).node();
  guns.rightGun = &child("RightGun", {0.3f, 1.0f, 0.0f}).node();
  guns.camera = &child("Camera", {0.0f, 1.0f, -2.0f}).node();
  guns.target = &child("Target", {0.0f, 1.0f, 4.0f}).node();
  guns.actualTarget = &child("ActualTarget", {0.0f, 1.0f, 10.0f}).node();
  host::GameObject& beam = child("Beam", {0.0f, 1.0f, 0.0f});
  beam.SetActive(false);
  guns.beam = &beam;
  guns.armor = &armor;
  // Everything above was built under the template. The handles below are looked up in the live
  // copy, because the local references still name the template's own objects, and publishing or
  // checking on those would not concern the guns that run.
  host::GameObject& live = host::Instantiate(root);
  Rig rig;
  rig.guns = live.GetComponentInChildren<Guns>();
  rig.armor = live.GetComponent<Armor>();
  rig.beam = rig.guns->beam.Get();
  return rig;
}

int OutLasers(CombatWorld& w) { return static_cast<int>(w.pool().activeLasers.size()); }

TEST(Guns, EachUpgradeFollowsTheLevelTable) {
  CombatWorld w;
  Rig r = MakeGuns(w);
  ChannelLog log;
  const float expected[] = {1.0f, 1.17f, 1.34f, 1.51f, 1.68f, 1.85f, 2.02f};
  // Level 0 is checked before any upgrade. Each later pass publishes once, so damage grows by 0.17
  // a level (level 3 gives 1 + 3 * 0.17 = 1.51) and the delay shrinks by 8.5% of the first 0.35 s,
  // not of the delay before it.
  for (int level = 0; level <= 6; ++level) {
    if (level > 0) r.armor->upgraded.Publish();
    EXPECT_EQ(r.guns->gunsLevel(), level);
    EXPECT_NEAR(r.guns->ReturnDamage(), expected[level], 1e-5f) << "level " << level;
    EXPECT_NEAR(r.guns->delayBetweenShots(), 0.35f - level * 0.35f * 0.085f, 1e-6f) << "level " << level;
    // The log accumulates over the loop, so an expected count of 1 from level 3 on means the
    // channel fired at the third upgrade and did not repeat at levels 4 to 6.
    EXPECT_EQ(log.Count("Guns::enableBlockDestroy"), level >= 3 ? 1 : 0) << "level " << level;
    EXPECT_EQ(r.guns->beamMode(), level >= 6) << "level " << level;
  }
  // The last row worked out: 0.35 * (1 - 6 * 0.085) = 0.35 * 0.49 = 0.1715.
  EXPECT_NEAR(r.guns->delayBetweenShots(), 0.1715f, 1e-5f);
  r.armor->upgraded.Publish();
  EXPECT_EQ(log.Count("Guns::enableBlockDestroy"), 1) << "the seventh publishes nothing";
}

TEST(Guns, AShortPressFiresNothingAndAHoldFiresBothBarrelsEachInterval) {
  CombatWorld w;
  MakeGuns(w);
  Level::startThisLevel.Publish();
  w.Frame(true, 10);  // under 0.35 s
  w.Frame(false, 2);
  EXPECT_EQ(OutLasers(w), 0);

  // Held for 1 s: the first pair once the interval has run down, then every 23 frames.
  w.Frame(true, 60);
  // With a pair due about every 23 frames, 60 frames hold two pairs, near frames 23 and 46, hence
  // four shots. All of them must still be flying, since only active lasers are counted.
  EXPECT_EQ(OutLasers(w), 4);
  // Brings the hold to 83 frames. The third pair falls near frame 69 and the fourth is not due
  // until about 92.
  w.Frame(true, 23);
  EXPECT_EQ(OutLasers(w), 6);
  std::vector<float> xs;
  for (const auto& e : w.pool().activeLasers.entries()) xs.push_back(e.key->node().position().x);
  int left = 0;
  // The barrels sit at x -0.3 and 0.3, so the sign of x tells which one a shot came from. Each
  // true comparison adds one.
  for (float x : xs) left += x < 0.0f;
  EXPECT_EQ(left, 3) << "as many from the left barrel as from the right";
}

TEST(Guns, TheSixthUpgradeSwitchesToTheBeamShownExactlyWhileHeld) {
  CombatWorld w;
  Rig r = MakeGuns(w);
  Level::startThisLevel.Publish();
  // Six upgrades, because beam mode begins at level 6 and not before.
  for (int i = 0; i < 6; ++i) r.armor->upgraded.Publish();
  w.Frame(false);
  EXPECT_FALSE(r.beam->activeSelf());
  w.Frame(true);
  EXPECT_TRUE(r.beam->activeSelf());
  // A full second of holding would have produced two pairs of ordinary shots, so the zero count
  // below shows that the beam replaces them.
  w.Frame(true, 60);
  EXPECT_TRUE(r.beam->activeSelf());
  EXPECT_EQ(OutLasers(w), 0) << "no shots in beam mode";
  w.Frame(false);
  EXPECT_FALSE(r.beam->activeSelf());
}

TEST(Guns, LoadingAnotherLevelResetsThemToIdleAtTheStart) {
  CombatWorld w;
  Rig r = MakeGuns(w);
  Level::startThisLevel.Publish();
  // Taken all the way to level 6 first, so that level, damage, delay and beam mode each have
  // something to lose in the reset.
  for (int i = 0; i < 6; ++i) r.armor->upgraded.Publish();
  Level::loadAnotherLevel.Publish();
  EXPECT_EQ(r.guns->gunsLevel(), 0);
  EXPECT_FLOAT_EQ(r.guns->ReturnDamage(), 1.0f);
  EXPECT_FLOAT_EQ(r.guns->delayBetweenShots(), 0.35f);
  EXPECT_FALSE(r.guns->beamMode());
  EXPECT_FALSE(r.guns->shooting());
  // The same 60 frame hold gives four shots when the guns are running, so none here means they are
  // really idle.
  w.Frame(true, 60);
  EXPECT_EQ(OutLasers(w), 0) << "idle until the next start";
  Level::startThisLevel.Publish();
  // A frame with the press released separates the hold above from the new one.
  w.Frame(false);
  // 30 frames are 0.5 s, past one 0.35 s interval but short of two, so exactly one pair comes out.
  w.Frame(true, 30);
  EXPECT_EQ(OutLasers(w), 2);
}

TEST(Laser, AShotDealsTheDamageCurrentAtItsHit) {
  CombatWorld w;
  Rig r = MakeGuns(w);
  Enemy& enemy = w.MakeEnemy({0.3f, 0.0f, 3.0f});
  w.Step();
  // The guns are handed to the shot, which lets it ask for their damage when it hits. The barrel
  // position lines it up in x with the enemy 3 units ahead.
  Laser* shot = w.pool().GetLaser({0.3f, 1.0f, 0.0f}, r.guns, 0);
  r.armor->upgraded.Publish();  // after firing, before the hit
  w.world().RunSeconds(1.0);
  EXPECT_FALSE(shot->gameObject().activeSelf());
  // Level 1 damage is 1.17, leaving 8.83. Had the shot kept the damage from when it was fired, 9.0
  // would be left.
  EXPECT_NEAR(enemy.healthPoints, 10.0f - 1.17f, 1e-5f);
}

TEST(Laser, AShotThatMeetsNothingFliesItsRangeAndEndsWithAnImpact) {
  CombatWorld w;
  // No guns are needed here, as nothing is hit and no damage is ever asked for.
  Laser* shot = w.pool().GetLaser(host::Vec3(0.0f), nullptr, 0);
  host::Vec3 last{0.0f};
  int frames = 0;
  // The position is read before each step, so last keeps where the shot was just before the step
  // that ended it. The frame limit stops the loop from hanging if the shot never ends.
  while (shot->gameObject().activeSelf() && frames < 1000) {
    last = shot->node().position();
    w.Step();
    ++frames;
  }
  // Within a frame's flight of its range.
  EXPECT_NEAR(last.z, shot->startLifetime * shot->laserSpeed, shot->laserSpeed / 60.0f + 1e-3f);
  // Must be an ASSERT, since front() on an empty list is undefined.
  ASSERT_EQ(w.pool().activeParticles.size(), 1u);
  EXPECT_EQ(w.pool().activeParticles.entries().front().value, EParticleTypes::laserExplosion);
}

TEST(Laser, AShotTakenBackByAFullReturnStopsAndNeverMakesAnImpact) {
  CombatWorld w;
  Laser* shot = w.pool().GetLaser(host::Vec3(0.0f), nullptr, 0);
  w.Step(5);
  Level::loadedLevel.Publish();
  // Running on after the return gives a lifetime still counting down the chance to end the shot a
  // second time, which would show up as an impact.
  w.world().RunSeconds(6.0);
  EXPECT_FALSE(shot->gameObject().activeSelf());
  EXPECT_EQ(shot->node().localPosition(), host::Vec3(0.0f));
  EXPECT_TRUE(w.pool().activeParticles.empty());
}

TEST(Laser, AShotThatTouchesATntSetsItOffAndEnds) {
  CombatWorld w;
  // Aimed at its own position, the TNT has no direction to fly in and waits at z 2, in the path of
  // the shot that leaves the origin along +Z.
  auto* tnt = dynamic_cast<Tnt*>(w.pool().GetBullet(EProjType::Box, {0.0f, 0.0f, 2.0f}, 1, {0.0f, 0.0f, 2.0f}));
  Laser* shot = w.pool().GetLaser(host::Vec3(0.0f), nullptr, 0);
  w.world().RunSeconds(0.5);
  EXPECT_FALSE(shot->gameObject().activeSelf());
  EXPECT_FALSE(tnt->gameObject().activeSelf()) << "blown up and back in the pool";
  int blasts = 0;
  for (const auto& e : w.pool().activeParticles.entries()) blasts += e.value == EParticleTypes::tntExplolosion;
  EXPECT_EQ(blasts, 1);
}

TEST(Laser, EndingShowsOnlyTheFirstVisualAgainAndAHandOutAddsItsLevel) {
  CombatWorld w;
  Pool& pool = w.pool();
  Laser* shot = pool.GetLaser(host::Vec3(0.0f), nullptr, 2);
  // The expectations below index visuals 0, 1 and 2, so the list must hold at least three.
  ASSERT_GE(shot->levels.size(), 3u);
  auto shown = [&] {
    std::vector<bool> on;
    for (const auto& v : shot->levels) on.push_back(v->activeSelf());
    return on;
  };
  // Builds the expected pattern, with just the given visuals on, at the length of the real list so
  // that the two vectors compare whole.
  auto only = [&](std::initializer_list<std::size_t> levels) {
    std::vector<bool> on(shot->levels.size(), false);
    for (std::size_t level : levels) on[level] = true;
    return on;
  };
  EXPECT_EQ(shown(), only({0, 2})) << "enabled at the level it had, then its own";
  shot->DestroyLaser();
  shot->DestroyLaser();  // a second end of the same hand-out does nothing
  EXPECT_EQ(pool.activeParticles.size(), 1u);
  EXPECT_EQ(shown(), only({0}));
  // The size of the list is the first index outside it, the smallest level that has no visual.
  const int pastTheList = static_cast<int>(shot->levels.size());
  // Getting the same object back matters: only a reused shot could still show visuals left over
  // from its earlier hand-out.
  EXPECT_EQ(pool.GetLaser(host::Vec3(0.0f), nullptr, pastTheList), shot);
  EXPECT_EQ(shown(), only({0})) << "a level past the list shows nothing more";
  // Goes back without DestroyLaser this time, and the next hand-out must still start from the
  // first visual plus its own level.
  pool.ReturnLaser(shot);
  EXPECT_EQ(pool.GetLaser(host::Vec3(0.0f), nullptr, 1), shot);
  EXPECT_EQ(shown(), only({0, 1}));
}

}  // namespace
