// Level: its announcement, the countdown to a win with the win screen after the delay, and
// the loot limit.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "game/enemies/enemy.h"
#include "game/flow/currency.h"
#include "game/flow/level.h"
#include "game/flow/scene_controller.h"
#include "game/pickups/loot.h"
#include "game/ui/ui_manager.h"
#include "host/core/time.h"
#include "tests/support/channel_log.h"
#include "tests/support/headless_scene.h"
#include "tests/support/level_templates.h"

namespace {

using test_support::ChannelLog;
using test_support::HeadlessScene;
using test_support::MakeLevelTemplate;

constexpr const char* kWinScreen = R"(UIManager::enableScreen["WinScreen"])";

// Takes the payload of SceneController::loaded as a subscriber sees it.
class LoadedProbe : public host::Component {
 public:
  HOST_COMPONENT(LoadedProbe)
  void Awake() override { SceneController::loaded.Subscribe<&LoadedProbe::OnLoaded>(this); }
  // Keeps the centre alone; the other values are compared through the log's line.
  void OnLoaded(host::Node* center, float, host::Vec2, host::Vec2) { this->center = center; }
  host::Node* center = nullptr;
};

// The template must carry a Level, since the result of the lookup is dereferenced unchecked. The
// returned Level is the live copy, separate from the template's.
Level& InstantiateLevel(host::GameObject& levelTemplate) {
  return *host::Instantiate(levelTemplate).GetComponent<Level>();
}

TEST(Level, CallActionSwitchesToTheMenuThenAnnouncesItsGeometry) {
  HeadlessScene world;
  LoadedProbe& probe = world.Make<LoadedProbe>("Player");
  host::GameObject& levelTemplate = MakeLevelTemplate(world, "Tower", 2);
  Level& values = *levelTemplate.GetComponent<Level>();
  // Set on the template before the copy is made, so the announcement also shows that the instance
  // took the values over.
  values.distanceFromCenter = 4.5f;
  values.rotationLimit = {-10.0f, 30.0f};
  values.heightLimit = {0.0f, 2.0f};
  Level& level = InstantiateLevel(levelTemplate);

  ChannelLog log;
  // Called by hand and with no frame stepped, so all three lines come from this one call, in this
  // order.
  level.CallAction();
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{
                             R"(UIManager::enableScreen["MainMenuScreen"])",
                             "Level::loadedLevel[]",
                             R"(SceneController::loaded["Center",4.5,[-10,30],[0,2]])",
                         }));
  // The centre is the instance's own child, not the template's.
  ASSERT_NE(probe.center, nullptr);
  EXPECT_EQ(probe.center->parent(), &level.node());
}

TEST(Level, CreationResetsFreedHostagesAndTheEnemyCount) {
  HeadlessScene world;
  // Stands for hostages freed in an earlier level; the count is static and would otherwise carry
  // over.
  Currency::freeHostages = 4;
  InstantiateLevel(MakeLevelTemplate(world, "Tower", 7));
  EXPECT_EQ(Currency::freeHostages, 0);
  EXPECT_EQ(Level::EnemyCount(), 7);
}

TEST(Level, LastDeathPaysOutInOrderAndTheWinScreenFollowsAfterTheDelay) {
  HeadlessScene world;
  // Without this component nobody would answer the reward and credit messages, and levelReward()
  // could not be checked.
  world.Make<Currency>("Currency");
  InstantiateLevel(MakeLevelTemplate(world, "Tower", 3));
  SceneController::LevelNumber = 4;
  ChannelLog log;

  Enemy::EnemyDeath.Publish();
  Enemy::EnemyDeath.Publish();
  EXPECT_EQ(log.Count("Level::endThisLevel"), 0);
  // Drops the first two deaths, which took the count from 3 to 1, so the next list holds the
  // winning one alone.
  log.Clear();

  Enemy::EnemyDeath.Publish();
  // No frame runs between the death and this check: the end, the result and the payment all happen
  // inside that one Publish. The reward must come before the credit, and the base is 50 for both.
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{
                             "Enemy::EnemyDeath[]",
                             "Level::endThisLevel[]",
                             "Level::finishState[true]",
                             "Currency::setLevelReward[50]",
                             "Currency::changeCurrency[50]",
                         }));
  EXPECT_EQ(SceneController::LevelNumber, 5);
  EXPECT_EQ(Currency::levelReward(), 50);
  const double wonAt = host::Time::time();

  // The delay is one second here: 0.95 falls short of it, and the 0.1 that follows passes it.
  world.RunSeconds(0.95);
  EXPECT_EQ(log.Count("UIManager::enableScreen"), 0) << "too early";
  world.RunSeconds(0.1);
  ASSERT_EQ(log.Lines("UIManager::enableScreen"), (std::vector<std::string>{kWinScreen}));
  const double shownAfter = log.Find("UIManager::enableScreen", R"(["WinScreen"])")->time - wonAt;
  // The tiny allowance is for rounding in the time sums. The upper bound leaves two frames,
  // because a delay can only be noticed when a frame runs.
  EXPECT_GE(shownAfter, 1.0 - 1e-6);
  EXPECT_LT(shownAfter, 1.0 + 2 * HeadlessScene::kFrameSeconds);
}

TEST(Level, WinScreenDelayIsTheLevelsOwn) {
  HeadlessScene world;
  host::GameObject& levelTemplate = MakeLevelTemplate(world, "Tower", 1);
  levelTemplate.GetComponent<Level>()->timeBeforeWinScreen = 2.5f;
  InstantiateLevel(levelTemplate);
  ChannelLog log;
  Enemy::EnemyDeath.Publish();
  // 2.45 is just short of the level's 2.5 and the next wait reaches 2.55; the usual one second
  // would fail the first check.
  world.RunSeconds(2.45);
  EXPECT_EQ(log.Count("UIManager::enableScreen"), 0);
  world.RunSeconds(0.1);
  EXPECT_EQ(log.Lines("UIManager::enableScreen"), (std::vector<std::string>{kWinScreen}));
}

struct DeathCase {
  int enemyCount;
  int deaths;
  int wins;  // level ends, level-number steps and win screens
  // Goes below zero when there are more deaths than enemies.
  int enemiesLeft;
};

// GoogleTest finds this by argument type and uses it to describe the case in its output.
void PrintTo(const DeathCase& c, std::ostream* os) {
  *os << c.enemyCount << " enemies, " << c.deaths << " deaths -> " << c.wins << " wins, " << c.enemiesLeft << " left";
}

class LevelDeaths : public ::testing::TestWithParam<DeathCase> {};

TEST_P(LevelDeaths, OnlyTheStepFromOneToZeroWins) {
  HeadlessScene world;
  InstantiateLevel(MakeLevelTemplate(world, "Tower", GetParam().enemyCount));
  // LevelNumber is static, so it is set to zero here; its final value then equals the number of
  // wins.
  SceneController::LevelNumber = 0;
  ChannelLog log;
  for (int i = 0; i < GetParam().deaths; ++i) Enemy::EnemyDeath.Publish();
  // Longer than the one-second delay, so a win screen that is due has been shown by the time they
  // are counted.
  world.RunSeconds(1.5);

  EXPECT_EQ(Level::EnemyCount(), GetParam().enemiesLeft);
  EXPECT_EQ(log.Count("Level::endThisLevel"), GetParam().wins);
  EXPECT_EQ(log.Count("Currency::changeCurrency"), GetParam().wins);
  EXPECT_EQ(SceneController::LevelNumber, GetParam().wins);
  EXPECT_EQ(log.Count("UIManager::enableScreen"), GetParam().wins);
}

// Three enemies and four deaths go 3, 2, 1, 0, -1, and only the step to 0 wins. Starting from 0
// the count goes straight to -1 and never makes that step.
INSTANTIATE_TEST_SUITE_P(Counts, LevelDeaths,
                         ::testing::Values(DeathCase{3, 3, 1, 0}, DeathCase{3, 4, 1, -1},  // the 4th does nothing
                                           DeathCase{3, 2, 0, 1}, DeathCase{1, 1, 1, 0},
                                           DeathCase{0, 1, 0, -1}));  // never won

TEST(Level, DestroyedLevelNeitherCountsNorShowsItsPendingWinScreen) {
  HeadlessScene world;
  Level& level = InstantiateLevel(MakeLevelTemplate(world, "Tower", 1));
  ChannelLog log;
  Enemy::EnemyDeath.Publish();  // won; the win screen is still waiting
  // The step after it lets the destruction finish before the wait for the win screen begins.
  host::Destroy(level.gameObject());
  world.Step();

  world.RunSeconds(2.0);
  EXPECT_EQ(log.Count("UIManager::enableScreen"), 0);

  Enemy::EnemyDeath.Publish();
  // A level still listening would have made this -1.
  EXPECT_EQ(Level::EnemyCount(), 0) << "a destroyed level no longer counts";
  // Nobody may stay subscribed on behalf of a destroyed level. The log is still alive here and is
  // not counted among the subscribers.
  EXPECT_EQ(Enemy::EnemyDeath.SubscriberCount(), 0u);
  EXPECT_EQ(Loot::dropLoot.SubscriberCount(), 0u);
  EXPECT_EQ(Loot::pickUpLoot.SubscriberCount(), 0u);
}

TEST(Level, DeactivatedLevelStopsListening) {
  HeadlessScene world;
  Level& level = InstantiateLevel(MakeLevelTemplate(world, "Tower", 2));
  host::GameObject& loot = world.Create("Loot");
  // With no room for loot at all, a level that still listened would hide the very first drop.
  level._lootLimit = 0;
  level.gameObject().SetActive(false);

  ChannelLog log;
  Enemy::EnemyDeath.Publish();
  // Two deaths would have won this two-enemy level.
  Enemy::EnemyDeath.Publish();
  Loot::dropLoot.Publish(&loot);
  EXPECT_EQ(Level::EnemyCount(), 2);
  EXPECT_EQ(log.Count("Level::endThisLevel"), 0);
  EXPECT_TRUE(loot.activeSelf());
}

TEST(Level, LootOverTheLimitIsHiddenUntilOneIsPickedUp) {
  HeadlessScene world;
  Level& level = InstantiateLevel(MakeLevelTemplate(world, "Tower", 1));
  // The drops below are counted out for a limit of three.
  ASSERT_EQ(level._lootLimit, 3);
  std::vector<host::GameObject*> loot;
  for (int i = 0; i < 5; ++i) loot.push_back(&world.Create("Loot" + std::to_string(i)));

  for (int i = 0; i < 4; ++i) Loot::dropLoot.Publish(loot[static_cast<std::size_t>(i)]);
  EXPECT_TRUE(loot[0]->activeSelf() && loot[1]->activeSelf() && loot[2]->activeSelf());
  EXPECT_FALSE(loot[3]->activeSelf());
  // The fourth drop was hidden and not counted, so the count stays at the limit.
  EXPECT_EQ(level.lootCount(), 3);

  Loot::pickUpLoot.Publish();
  EXPECT_EQ(level.lootCount(), 2);
  // The pick-up took the count from 3 to 2, so this drop fits and fills the place again.
  Loot::dropLoot.Publish(loot[4]);
  EXPECT_TRUE(loot[4]->activeSelf());
  EXPECT_EQ(level.lootCount(), 3);
}

TEST(Level, PickupsHaveNoLowerBound) {
  HeadlessScene world;
  Level& level = InstantiateLevel(MakeLevelTemplate(world, "Tower", 1));
  level._lootLimit = 1;
  Loot::pickUpLoot.Publish();
  // A pick-up with nothing dropped still subtracts, which makes room for one more than the limit:
  // a brings the count to 0, b to 1, and c is over the limit of one.
  EXPECT_EQ(level.lootCount(), -1);
  host::GameObject& a = world.Create("A");
  host::GameObject& b = world.Create("B");
  host::GameObject& c = world.Create("C");
  Loot::dropLoot.Publish(&a);
  Loot::dropLoot.Publish(&b);
  Loot::dropLoot.Publish(&c);
  EXPECT_TRUE(a.activeSelf());
  EXPECT_TRUE(b.activeSelf());
  EXPECT_FALSE(c.activeSelf());
}

}  // namespace
