// Enemy: death at exactly zero, nothing paid twice, the headshot praise before the death
// channels, death by a fall of more than 3 units, and turning towards the player.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/enemies/enemy.h"
#include "game/player/controller.h"
#include "game/pool/pool.h"
#include "tests/support/channel_log.h"
#include "tests/support/combat_world.h"

namespace {

using test_support::ChannelLog;
using test_support::CombatWorld;

// Records what an enemy announces about itself, while ChannelLog records the game-wide channels.
// The tests place enemies in a CombatWorld, step once so that they start, then damage, move or
// turn them and compare both records. Order matters: a probe has to watch before the first step to
// see the starting health, and a log opened after that step holds only what follows.
class EnemyProbe : public host::Component {
 public:
  HOST_COMPONENT(EnemyProbe)
  std::vector<float> health;
  int drops = 0;
  void Watch(Enemy& e) {
    e.EnemyHealthChange.Subscribe<&EnemyProbe::Health>(this);
    e.EnemyDropLoot.Subscribe<&EnemyProbe::Drop>(this);
  }
  void Health(float h) { health.push_back(h); }
  void Drop() { ++drops; }
};

std::vector<std::string> DeathLines(const ChannelLog& log) {
  std::vector<std::string> out;
  // Keeps the lines that begin with one of three prefixes, in the order they were published, so
  // other channels cannot upset the exact comparisons.
  for (const std::string& line : log.Lines())
    if (line.rfind("Enemy::", 0) == 0 || line.rfind("Currency::", 0) == 0 || line.rfind("Praise", 0) == 0)
      out.push_back(line);
  return out;
}

TEST(Enemy, DamageEqualToItsHealthKillsOnceAndLaterDamagePaysNothing) {
  CombatWorld w;
  Enemy& enemy = w.MakeEnemy(host::Vec3(0.0f), 3.0f);
  EnemyProbe& probe = w.world().Make<EnemyProbe>("Probe");
  probe.Watch(enemy);
  w.Step();
  EXPECT_EQ(probe.health, std::vector<float>{3.0f}) << "the starting value, before the first frame";
  ChannelLog log;
  enemy.LoseHealth(1.0f, false);
  EXPECT_FALSE(enemy.isDead());
  enemy.LoseHealth(2.0f, false);
  EXPECT_TRUE(enemy.isDead());
  EXPECT_FALSE(enemy.gameObject().activeSelf());
  // Damage after death still lowers and announces the health, 0 - 5 = -5, but brings no second
  // drop, payment, death or praise.
  enemy.LoseHealth(5.0f, true);
  EXPECT_EQ(probe.health, (std::vector<float>{3.0f, 2.0f, 0.0f, -5.0f}));
  EXPECT_EQ(probe.drops, 1);
  EXPECT_EQ(DeathLines(log),
            (std::vector<std::string>{"Currency::increaseCurrencyForLevel[5]", "Enemy::EnemyDeath[]"}));
  EXPECT_EQ(w.pool().activeParticles.size(), 1u) << "one coin burst";
}

TEST(Enemy, ALethalHeadshotPraisesBeforeTheDeathChannels) {
  // Each pass gets a new world, so the first enemy's death leaves nothing behind for the second.
  for (bool headshot : {true, false}) {
    CombatWorld w;
    Enemy& enemy = w.MakeEnemy(host::Vec3(0.0f), 1.0f);
    w.Step();
    ChannelLog log;
    enemy.LoseHealth(1.0f, headshot);
    std::vector<std::string> expected{"Currency::increaseCurrencyForLevel[5]", "Enemy::EnemyDeath[]"};
    // Inserted at the front because the whole sequence is compared: praise published after the
    // payment would fail.
    if (headshot) expected.insert(expected.begin(), "PraiseController::isBoxDeath[false]");
    EXPECT_EQ(DeathLines(log), expected) << headshot;
  }
}

TEST(Enemy, DiesOnTheFirstFrameMoreThanThreeUnitsBelowItsStart) {
  CombatWorld w;
  Enemy& enemy = w.MakeEnemy({0.0f, 5.0f, 0.0f});
  w.Step();
  EXPECT_FLOAT_EQ(enemy.startHeight(), 5.0f);
  ChannelLog log;
  // 5 - 2 is exactly 3 in floating point, so this tests that the limit itself is survived; 1.99
  // below makes the fall 3.01.
  enemy.node().SetPosition({0.0f, 2.0f, 0.0f});  // exactly 3 below
  w.Step();
  EXPECT_FALSE(enemy.isDead());
  enemy.node().SetPosition({0.0f, 1.99f, 0.0f});
  w.Step();
  EXPECT_TRUE(enemy.isDead());
  EXPECT_EQ(log.Count("Enemy::EnemyDeath"), 1);
  EXPECT_EQ(log.Count("Currency::increaseCurrencyForLevel"), 1);
}

TEST(Enemy, TurnsAboutTheVerticalTowardsThePlayerTakenAtCreation) {
  CombatWorld w;
  host::GameObject& player = w.world().Create("Player");
  player.node().SetPosition({10.0f, 4.0f, 0.0f});
  // Made before the publication, so it hears of the player; the late enemy is made after it and is
  // not told again.
  Enemy& early = w.MakeEnemy(host::Vec3(0.0f));
  Controller::sendPlayerTransform.Publish(&player.node());
  Enemy& late = w.MakeEnemy({0.0f, 0.0f, 3.0f});
  w.world().RunSeconds(1.0);
  const host::Vec3 f = early.node().forward();
  EXPECT_NEAR(f.x, 1.0f, 1e-3f);
  // The player is 10 away and 4 up, so a forward vector that pitched towards it would have y near
  // 0.37.
  EXPECT_NEAR(f.y, 0.0f, 1e-5f) << "no pitch towards a player above";
  // Still the starting direction. Had it turned to the player, z would be about -0.29.
  EXPECT_NEAR(late.node().forward().z, 1.0f, 1e-5f) << "created after the publication: never turns";
}

}  // namespace
