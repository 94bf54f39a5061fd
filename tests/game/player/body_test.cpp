// Body: health changes and their two publications, the death sequence (with and without
// vibration), the reset at a level load, the revive, the joystick tilt, and no death once the
// level is won.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/enemies/enemy.h"
#include "game/flow/level.h"
#include "game/flow/scene_controller.h"
#include "game/ui/ui_manager.h"
#include "host/platform/haptics.h"
#include "tests/game/player/player_fixture.h"
#include "tests/support/channel_log.h"
#include "tests/support/level_templates.h"

namespace {

using player_test::PlayerWorld;
using test_support::ChannelLog;

constexpr const char* kLoseScreen = R"(UIManager::enableScreen["LoseScreen"])";

// Counts the body's own death event and notes where it fell among the channel publications.
struct DeathProbe {
  const ChannelLog* log = nullptr;
  std::vector<std::size_t> at;
  void OnDeath() { at.push_back(log->all().size()); }
};

std::vector<std::string> Hp(const ChannelLog& log) { return log.Lines("Body::sendPlayerHP"); }

std::string HpLine(const char* value) { return std::string("Body::sendPlayerHP[") + value + "]"; }

TEST(Body, EachChangePublishesTheOldThenTheNewValueAndZeroKillsOnce) {
  struct Case {
    const char* name;
    std::vector<float> damages;
    std::vector<const char*> published;
    int deaths;
  } cases[] = {
      {"exactly to zero kills", {10}, {"10", "0"}, 1},
      {"just short of zero lives", {9.99f}, {"10", "0.010000229"}, 0},
      {"hits after death publish twice, no second death", {4, 7, 3}, {"10", "6", "6", "-1", "-1", "-4"}, 1},
      {"a heal has no upper bound", {-1.5f}, {"10", "11.5"}, 0},
      {"a heal after death does not revive", {12, -20}, {"10", "-2", "-2", "18"}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerWorld w;
    w.Load();
    ChannelLog log;
    DeathProbe deaths{&log};
    w.player().body->playerDeath.Subscribe<&DeathProbe::OnDeath>(deaths);
    for (float d : c.damages) w.player().body->changeHealth.Publish(d);

    std::vector<std::string> expected;
    for (const char* v : c.published) expected.push_back(HpLine(v));
    EXPECT_EQ(Hp(log), expected);
    EXPECT_EQ(deaths.at.size(), static_cast<std::size_t>(c.deaths));
    EXPECT_EQ(log.Count("Level::endThisLevel"), c.deaths);
    EXPECT_EQ(w.player().body->isDead(), c.deaths > 0);
  }
}

TEST(Body, HealthIs1000UntilTheFirstLoadWhichRestoresItSilently) {
  PlayerWorld w;
  Body& body = *w.player().body;
  EXPECT_EQ(body.hp(), 1000.0f);
  ChannelLog log;
  body.changeHealth.Publish(5);
  EXPECT_EQ(Hp(log), (std::vector<std::string>{HpLine("1000"), HpLine("995")}));

  log.Clear();
  body.health = 7;
  w.Load();
  EXPECT_EQ(body.hp(), 7.0f);
  EXPECT_EQ(log.Count("Body::sendPlayerHP"), 0) << "a load does not publish the new health";
}

// The whole death, seen from outside: what is published in which order, and the character.
struct DeathSeen {
  std::vector<std::string> lines;
  std::vector<std::size_t> deathAt;
  bool kinematic, gravity, exploding, dead;
  host::Vec2 tiltAfter;
  int heavyPulses, pulses;
};

DeathSeen Die(bool vibration) {
  PlayerWorld w;
  UIManager::vibroEnabled = vibration;
  host::Haptics::ClearRecord();
  w.Load();
  Level::startThisLevel.Publish();
  w.Step();
  ChannelLog log;
  DeathProbe deaths{&log};
  w.player().body->playerDeath.Subscribe<&DeathProbe::OnDeath>(deaths);
  w.player().body->changeHealth.Publish(10);

  // No longer updated: a full deflection no longer tilts the body.
  w.Frame({270, 480}, true);
  w.Frame({270 + 200, 480}, true);
  w.Step(5);

  const Body& body = *w.player().body;
  return {log.Lines(),
          deaths.at,
          w.player().rigidbody->isKinematic(),
          w.player().rigidbody->useGravity(),
          w.player().explosion->isPlaying(),
          body.isDead(),
          body.tilt(),
          host::Haptics::record().count(host::HapticPulse::Heavy),
          host::Haptics::record().total};
}

TEST(Body, DeathRunsItsSequenceOnceAndVibrationOnlyAddsThePulse) {
  const DeathSeen on = Die(true);
  EXPECT_EQ(on.lines, (std::vector<std::string>{HpLine("10"), HpLine("0"), "Level::endThisLevel[]",
                                                "Level::finishState[false]", kLoseScreen}));
  EXPECT_EQ(on.deathAt, (std::vector<std::size_t>{2})) << "playerDeath comes right before the level end";
  EXPECT_FALSE(on.kinematic);
  EXPECT_TRUE(on.gravity);
  EXPECT_TRUE(on.exploding);
  EXPECT_TRUE(on.dead);
  EXPECT_EQ(on.tiltAfter, host::Vec2(0.0f));
  EXPECT_EQ(on.heavyPulses, 1);
  EXPECT_EQ(on.pulses, 1);

  const DeathSeen off = Die(false);
  EXPECT_EQ(off.pulses, 0);
  EXPECT_EQ(off.lines, on.lines);
  EXPECT_EQ(off.deathAt, on.deathAt);
  EXPECT_EQ(off.kinematic, on.kinematic);
  EXPECT_EQ(off.gravity, on.gravity);
  EXPECT_EQ(off.exploding, on.exploding);
  EXPECT_EQ(off.dead, on.dead);
  EXPECT_EQ(off.tiltAfter, on.tiltAfter);
}

TEST(Body, LevelLoadResetsAndPlacesTheBodyButDoesNotStartIt) {
  PlayerWorld w;
  auto& p = w.player();
  p.center->SetPosition({0, 2, 0});
  p.body->changeHealth.Publish(2000);  // dead, falling
  ASSERT_TRUE(p.body->isDead());
  w.Step(20);

  w.Load(10.0f);
  EXPECT_FALSE(p.body->isDead());
  EXPECT_EQ(p.body->hp(), 10.0f);
  EXPECT_TRUE(p.rigidbody->isKinematic());
  EXPECT_FALSE(p.rigidbody->useGravity());
  // Tilt zero: the body stands on the rig, which the controller put 10 in front of the centre.
  EXPECT_NEAR(glm::distance(p.body->node().position(), p.rig->position()), 0.0f, 1e-4f);
  EXPECT_NEAR(glm::distance(p.body->node().position(), p.center->position()), 10.0f, 1e-4f);
  EXPECT_EQ(p.body->levelCenter(), p.center);

  // Loaded but not started: the joystick does not tilt it.
  w.Frame({270, 480}, true);
  w.Frame({400, 480}, true);
  EXPECT_EQ(p.body->tilt(), host::Vec2(0.0f));
}

TEST(Body, TiltFollowsTheJoystickPerFrameClampedAndStaysAfterRelease) {
  PlayerWorld w;
  auto& p = w.player();
  w.Load(10.0f);
  Level::startThisLevel.Publish();
  w.Frame({270, 480}, true);
  const float radius = p.joystick->radiusPixels();

  // Full right: yaw +0.4 a frame up to its clamp of 10.
  w.Frame({270 + radius, 480}, true);
  EXPECT_NEAR(p.body->tilt().y, 0.4f, 1e-5f);
  w.Step(9);
  EXPECT_NEAR(p.body->tilt().y, 4.0f, 1e-4f);
  w.Step(30);
  EXPECT_EQ(p.body->tilt().y, 10.0f);
  EXPECT_EQ(p.body->tilt().x, 0.0f);

  // Full up: pitch goes down, the opposite sign of the orbit's.
  w.Frame({270, 480 + radius}, true);
  EXPECT_NEAR(p.body->tilt().x, -0.4f, 1e-5f);
  w.Step(40);
  EXPECT_EQ(p.body->tilt().x, -10.0f);

  w.Frame({270, 480 + radius}, false);
  w.Step(30);
  EXPECT_EQ(p.body->tilt(), host::Vec2(-10.0f, 10.0f)) << "released, it keeps its tilt";

  // It swings on a sphere of radius 3 around its target and faces the level's centre.
  const host::Vec3 at = p.body->node().position();
  EXPECT_NEAR(glm::distance(at, p.bodyTarget->position()), 3.0f, 1e-4f);
  EXPECT_GT(glm::distance(at, p.rig->position()), 0.1f) << "tilted off the rig";
  EXPECT_NEAR(glm::dot(p.body->node().forward(), glm::normalize(p.center->position() - at)), 1.0f, 1e-5f);
}

TEST(Body, ReviveRestoresHealthAndPlayWithASingleRegistration) {
  PlayerWorld w;
  auto& p = w.player();
  w.Load();
  Level::startThisLevel.Publish();
  w.Step();
  p.body->changeHealth.Publish(25);
  ASSERT_TRUE(p.body->isDead());
  const host::Vec3 fellTo = p.body->node().position();

  ChannelLog log;
  Body::revivePlayer.Publish();
  EXPECT_FALSE(p.body->isDead());
  EXPECT_EQ(p.body->hp(), 10.0f);
  EXPECT_TRUE(p.rigidbody->isKinematic());
  EXPECT_FALSE(p.rigidbody->useGravity());
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"Body::revivePlayer[]", "Level::startThisLevel[]"}));
  EXPECT_EQ(p.body->node().position(), fellTo) << "the revive itself does not move it";
  EXPECT_TRUE(p.controller->canMove());

  // Registered by the revive and again by the level start: still one step a frame.
  w.Frame({270, 480}, true);
  w.Frame({270 + p.joystick->radiusPixels(), 480}, true);
  EXPECT_NEAR(p.body->tilt().y, 0.4f, 1e-5f);
  EXPECT_NEAR(glm::distance(p.body->node().position(), p.bodyTarget->position()), 3.0f, 1e-4f)
      << "the first frame puts it back behind its target";

  // It can die again.
  p.body->changeHealth.Publish(10);
  EXPECT_TRUE(p.body->isDead());
}

// A shot still in flight when the last enemy dies must not turn the win into a loss.
TEST(Body, DamageAfterAWinLowersHealthButDoesNotKillUntilTheNextLoad) {
  PlayerWorld w;
  auto& p = w.player();
  host::GameObject& levelTemplate = test_support::MakeLevelTemplate(w.world(), "Tower", 1);
  Level& level = *host::Instantiate(levelTemplate).GetComponent<Level>();
  SceneController::LevelNumber = 0;
  level.CallAction();
  Level::startThisLevel.Publish();
  w.Step();

  ChannelLog log;
  Enemy::EnemyDeath.Publish();  // the last enemy: the level is won
  ASSERT_EQ(log.Count("Level::finishState"), 1);
  ASSERT_EQ(SceneController::LevelNumber, 1);
  log.Clear();

  p.body->changeHealth.Publish(10);  // the shot lands during the win delay
  p.body->changeHealth.Publish(3);
  EXPECT_EQ(Hp(log), (std::vector<std::string>{HpLine("10"), HpLine("0"), HpLine("0"), HpLine("-3")}));
  EXPECT_FALSE(p.body->isDead());
  EXPECT_TRUE(p.rigidbody->isKinematic());
  EXPECT_EQ(host::Haptics::record().total, 0);
  w.world().RunSeconds(level.timeBeforeWinScreen);
  EXPECT_EQ(log.Lines("UIManager::enableScreen"), (std::vector<std::string>{R"(UIManager::enableScreen["WinScreen"])"}))
      << "the win screen, and never the lose screen";
  EXPECT_EQ(log.Count("Level::endThisLevel"), 0);
  EXPECT_EQ(SceneController::LevelNumber, 1) << "advanced once, by the win";

  // The next level load ends the grace: damage kills again.
  w.Load();
  p.body->changeHealth.Publish(10);
  EXPECT_TRUE(p.body->isDead());
  EXPECT_NE(log.Find("UIManager::enableScreen", R"(["LoseScreen"])"), nullptr);
}

TEST(Body, OnlyAWinHoldsDeathBack) {
  // The body's own finishState with false must not hold back the death of the next attempt.
  PlayerWorld w;
  w.Load();
  w.player().body->changeHealth.Publish(10);
  ASSERT_TRUE(w.player().body->isDead());
  w.Load();
  w.player().body->changeHealth.Publish(10);
  EXPECT_TRUE(w.player().body->isDead());
}

}  // namespace
