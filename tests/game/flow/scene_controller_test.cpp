// SceneController: start-up, the level load and its announcement at the end of the frame,
// the choice of level (list order, then random), retries, and short template lists.
#include <gtest/gtest.h>

#include <set>
#include <ostream>
#include <string>
#include <vector>

#include "game/enemies/enemy.h"
#include "game/flow/currency.h"
#include "game/flow/level.h"
#include "game/flow/saver.h"
#include "game/flow/scene_controller.h"
#include "game/shared/wrapping.h"
#include "host/core/log.h"
#include "host/core/time.h"
#include "host/platform/preferences.h"
#include "tests/support/channel_log.h"
#include "tests/support/headless_scene.h"
#include "tests/support/level_templates.h"

namespace {

using test_support::ChannelLog;
using test_support::HeadlessScene;
using test_support::MakeLevelTemplates;

// One persistent controller over n one-enemy levels "Level0".."Level<n-1>".
class Flow {
 public:
  explicit Flow(int n) : templates_(MakeLevelTemplates(world, n, 1)) {}

  /// Makes the controller: its creation loads the first level.
  SceneController& Create() {
    // No frame is stepped here, so the level already exists but has not been announced. Create or
    // Start must come before Current, which reads the controller without a check.
    controller_ = &world.Make<SceneController>("SceneController", templates_);
    return *controller_;
  }
  SceneController& Start() {
    Create();
    world.Step();
    return *controller_;
  }
  /// Index of the level now in the scene, or -1.
  int Current() const {
    Level* level = controller_->currentLevel();
    // Skips the five letters of "Level", so "Level2" gives 2. This relies on an instance keeping
    // its template's name.
    return level ? std::stoi(level->gameObject().name().substr(5)) : -1;
  }
  // Starting a level is what makes it the previous one for the random choice; tests leave it out
  // to keep the previous fixed.
  void Play() { Level::startThisLevel.Publish(); }
  // One death is enough because each template is made with a single enemy.
  void Win() { Enemy::EnemyDeath.Publish(); }
  void Next() {
    Level::loadAnotherLevel.Publish();
    // The load is finished and announced within a frame, so Current is right only after this step.
    world.Step();
  }
  void Retry() {
    Level::reloadLevel.Publish();
    world.Step();
  }
  /// A whole round: start, win, go on.
  int PlayRound() {
    // Read first, because Next replaces the level.
    const int played = Current();
    Play();
    Win();
    Next();
    return played;
  }

  // Must stay declared above templates_: members are initialised in the order of declaration, and
  // the constructor builds the templates in this world.
  HeadlessScene world;

 private:
  std::vector<host::Ref<host::GameObject>> templates_;
  SceneController* controller_ = nullptr;
};

// Writes frame-tagged marks into one sequence: its own late update and what it hears.
class FrameProbe : public host::Component {
 public:
  HOST_COMPONENT(FrameProbe)
  static inline std::vector<std::string> marks;
  // Minus one matches no frame, so the probe asks for nothing until a test picks one.
  static inline long long requestAt = -1;  // frame whose Update asks for the next level

  void Awake() override { Level::loadedLevel.Subscribe<&FrameProbe::OnLoaded>(this); }
  void Update() override {
    if (host::Time::frameCount() == requestAt) {
      Mark("request");
      Level::loadAnotherLevel.Publish();
    }
  }
  // Marks the late update of the requested frame alone, to show on which side of it the
  // announcement falls.
  void LateUpdate() override {
    if (host::Time::frameCount() == requestAt) Mark("late");
  }
  void OnLoaded() {
    Mark("loaded");
    // The reference turns empty once its level is destroyed, so this records whether the old level
    // was already gone when the new one announced itself.
    oldLevelGone = !oldLevel;
    Level* now = controller->currentLevel();
    // Copied as text at this moment, since the current level may be another one by the time the
    // test looks.
    announced = now ? now->gameObject().name() : "";
  }
  static void Mark(const std::string& what) { marks.push_back(what + "@" + std::to_string(host::Time::frameCount())); }

  host::Ref<Level> oldLevel;
  host::Ref<SceneController> controller;
  bool oldLevelGone = false;
  std::string announced;
};

TEST(SceneController, FirstLoadInstantiatesAtOnceAndAnnouncesAtTheEndOfThatFrame) {
  Flow flow(3);
  ChannelLog log;
  SceneController& controller = flow.Create();
  ASSERT_NE(controller.currentLevel(), nullptr) << "the level is made when the controller is";
  // The log was listening before the controller was made, so creation itself announces nothing.
  EXPECT_TRUE(log.all().empty());

  flow.world.Step();
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{
                             R"(UIManager::enableScreen["MainMenuScreen"])",
                             "Level::loadedLevel[]",
                             R"(SceneController::loaded["Center",3,[-40,40],[-5,5]])",
                         }));
  // All three messages belong to the frame just stepped; none was put off to a later one.
  for (const auto& p : log.all()) EXPECT_EQ(p.frame, host::Time::frameCount());
  flow.world.Step(3);
  EXPECT_EQ(log.all().size(), 3u) << "announced once";
}

TEST(SceneController, LoadRequestedMidFrameReplacesTheLevelBeforeTheNewOneAnnounces) {
  Flow flow(3);
  SceneController& controller = flow.Start();
  // Made after the first level was announced, so its marks hold only the load requested below.
  FrameProbe& probe = flow.world.Make<FrameProbe>("Probe");
  probe.controller = &controller;
  probe.oldLevel = controller.currentLevel();
  flow.Win();  // Level0 won: the next is Level1

  // Two frames ahead, and three are stepped, so a late announcement would still be caught but
  // would carry the wrong frame number.
  FrameProbe::requestAt = host::Time::frameCount() + 2;
  flow.world.Step(3);
  const std::string f = std::to_string(FrameProbe::requestAt);
  // Request in Update, then LateUpdate, then the announcement, all with one frame number: the load
  // waits for the end of the frame it was asked in.
  EXPECT_EQ(FrameProbe::marks, (std::vector<std::string>{"request@" + f, "late@" + f, "loaded@" + f}));
  EXPECT_TRUE(probe.oldLevelGone) << "the old level must be destroyed before the new one announces";
  EXPECT_EQ(probe.announced, "Level1");
}

struct SavedLevelCase {
  int stored;  // "Level"; 0 stands for absent too
  int firstTemplate;
};

void PrintTo(const SavedLevelCase& c, std::ostream* os) {
  *os << "Level " << c.stored << " -> template " << c.firstTemplate;
}

class SceneControllerStartUp : public ::testing::TestWithParam<SavedLevelCase> {};

TEST_P(SceneControllerStartUp, FirstLevelFollowsTheSavedNumber) {
  Flow flow(5);
  // Stored before Start, because the controller picks its first level when it is created.
  host::Preferences::SetInt("Level", GetParam().stored);
  flow.Start();
  EXPECT_EQ(flow.Current(), GetParam().firstTemplate);
}

// The stored number counts from one, so 3 gives template 2; zero and negative values fall back to
// the first.
INSTANTIATE_TEST_SUITE_P(Saved, SceneControllerStartUp,
                         ::testing::Values(SavedLevelCase{0, 0}, SavedLevelCase{1, 0}, SavedLevelCase{3, 2},
                                           SavedLevelCase{5, 4}, SavedLevelCase{-2, 0}));

TEST(SceneController, ListOrderThenRandomNeverThePreviousNorTheLast) {
  Flow flow(5);
  flow.Start();
  for (int i = 0; i < 5; ++i) EXPECT_EQ(flow.PlayRound(), i);

  std::set<int> seen;
  // The list rounds ended on template 4, which is also the last one and so barred twice over.
  int previous = 4;
  for (int round = 0; round < 200; ++round) {
    const int played = flow.PlayRound();
    ASSERT_NE(played, previous) << "round " << round;
    ASSERT_NE(played, 4) << "round " << round;
    ASSERT_GE(played, 0);
    seen.insert(played);
    previous = played;
  }
  // Every template but the last has turned up, so the choice is not stuck on a few of them.
  EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3}));
}

TEST(SceneController, RandomPickAvoidsTheLevelStartedLast) {
  Flow flow(5);
  host::Preferences::SetInt("Level", 6);  // LevelNumber 5: past the list
  // Of the five templates, 3 is barred as the previous and 4 as the last, which leaves 0, 1 and 2.
  SceneController::prevLevelNumber = 3;
  flow.Start();
  std::set<int> seen;
  for (int i = 0; i < 100; ++i) {  // no start in between: the previous stays 3
    seen.insert(flow.Current());
    flow.Next();
  }
  EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));
}

TEST(SceneController, WinsAtTheTopOfTheRangeStayOnPlayableLevels) {
  Flow flow(3);
  host::Preferences::SetInt("Level", 2147483647);  // a hand-edited "Level": the largest there is
  flow.Start();
  // One below the stored number, 2147483646, so that adding the one back on saving does not
  // overflow.
  ASSERT_EQ(SceneController::LevelNumber, game::kLastLevelNumber);
  for (int win = 0; win < 20; ++win) {
    const int played = flow.PlayRound();
    // A win here no longer raises the number, yet the level still has to change.
    EXPECT_EQ(SceneController::LevelNumber, game::kLastLevelNumber) << "win " << win;
    EXPECT_NE(flow.Current(), played) << "win " << win;  // random past the end, never a replay
  }
  Saver::Save();
  EXPECT_EQ(host::Preferences::GetInt("Level"), 2147483647);  // and the next start stays there
  Saver::Load();
  EXPECT_EQ(SceneController::LevelNumber, game::kLastLevelNumber);
}

TEST(SceneController, RetryInListOrderLeavesTheRetryPendingUntilPastTheEnd) {
  Flow flow(5);
  flow.Start();
  flow.PlayRound();
  flow.PlayRound();
  ASSERT_EQ(flow.Current(), 2);
  flow.Play();
  // With no win the number stays put, so list order gives level 2 again without using up the
  // retry.
  flow.Retry();  // lost and retried
  EXPECT_EQ(flow.Current(), 2);

  EXPECT_EQ(flow.PlayRound(), 2);
  EXPECT_EQ(flow.PlayRound(), 3);
  EXPECT_EQ(flow.PlayRound(), 4);
  // The stale retry replays the template chosen last, once.
  EXPECT_EQ(flow.PlayRound(), 4);
  for (int round = 0; round < 20; ++round) EXPECT_LT(flow.PlayRound(), 4);
}

TEST(SceneController, RetryPastTheEndReplaysTheSameRandomLevelOnce) {
  Flow flow(5);
  // Past a list of five, so the choice is random from the first load on.
  host::Preferences::SetInt("Level", 8);  // LevelNumber 7
  flow.Start();
  for (int attempt = 0; attempt < 20; ++attempt) {
    const int lost = flow.Current();
    flow.Play();
    flow.Retry();
    ASSERT_EQ(flow.Current(), lost) << "attempt " << attempt;
    flow.Play();
    flow.Win();
    flow.Next();
    // The retry has been used up by now. Twenty attempts make it unlikely that a wrong choice
    // passes by luck.
    ASSERT_NE(flow.Current(), lost) << "attempt " << attempt;
    ASSERT_NE(flow.Current(), 4);
  }
}

struct ShortListCase {
  int templates;
  int stored;      // "Level"
  bool startEach;  // publish Level::startThisLevel in every round
  // The level expected at the start of each round; its length also sets how many rounds are
  // played.
  std::vector<int> played;
};

void PrintTo(const ShortListCase& c, std::ostream* os) {
  *os << c.templates << " templates, Level " << c.stored << (c.startEach ? ", started" : ", never started") << " ->";
  for (int i : c.played) *os << ' ' << i;
}

class SceneControllerShortList : public ::testing::TestWithParam<ShortListCase> {};

TEST_P(SceneControllerShortList, PastTheEndItNeverHangs) {
  Flow flow(GetParam().templates);
  host::Preferences::SetInt("Level", GetParam().stored);
  flow.Start();
  std::vector<int> played;
  for (std::size_t i = 0; i < GetParam().played.size(); ++i) {
    played.push_back(flow.Current());
    if (GetParam().startEach) flow.Play();
    flow.Win();
    flow.Next();
  }
  EXPECT_EQ(played, GetParam().played);
}

// With two templates, barring the last as well as the previous would leave nothing to pick after
// 0, so only the previous is avoided: 0, 1, 0, 1. A single template has to follow itself.
INSTANTIATE_TEST_SUITE_P(Lists, SceneControllerShortList,
                         ::testing::Values(ShortListCase{1, 1, true, {0, 0, 0, 0}},     // the only level replays
                                           ShortListCase{2, 1, true, {0, 1, 0, 1, 0}},  // list order, then alternating
                                           ShortListCase{2, 3, true, {1, 0, 1, 0}},     // past the end from the start
                                           ShortListCase{
                                               2, 3, false, {1, 1, 1}}));  // never started: 0 stays the one to avoid

TEST(SceneController, EmptyListLoadsNothingAndSaysSo) {
  Flow flow(0);
  std::vector<std::string> errors;
  // Loading the saved progress switches the log off, and the errors this test waits for would be
  // lost with it.
  host::Log::ForceOn(true);
  host::Log::SetSink([&](host::LogLevel level, std::string_view line) {
    if (level == host::LogLevel::Error) errors.emplace_back(line);
  });
  ChannelLog log;
  flow.Start();
  flow.Next();
  // The sink holds a reference to the local errors, so it is removed before that goes out of
  // scope.
  host::Log::SetSink({});
  EXPECT_EQ(flow.Current(), -1);
  EXPECT_EQ(log.Count("Level::loadedLevel"), 0);
  // One from the first load and one from Next: each failed load reports itself.
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("no level templates"), std::string::npos) << errors[0];
}

TEST(SceneController, ATemplateWithoutALevelIsNotLeftBehindByEachLoad) {
  HeadlessScene world;
  std::vector<host::Ref<host::GameObject>> templates;
  for (int i = 0; i < 3; ++i) {
    host::GameObject& bare = world.CreateTemplate("Bare" + std::to_string(i));
    // Gives every copy a child, so a leftover from a failed load would show as two objects, not
    // one.
    world.scene().CreateObject("Child", &bare.node());
    templates.emplace_back(&bare);
  }
  world.Make<SceneController>("SceneController", templates);
  world.Step();
  const std::size_t settled = world.scene().liveObjectCount();
  for (int i = 0; i < 5; ++i) {
    Level::loadAnotherLevel.Publish();
    world.Step();
  }
  // Five more failed loads add nothing. The count of one also shows that the first load left
  // nothing and that templates are not counted.
  EXPECT_EQ(world.scene().liveObjectCount(), settled);
  EXPECT_EQ(settled, 1u) << "only the controller's own object";
}

TEST(SceneController, CoinsOfALostAttemptArePaidWithTheNextWin) {
  Flow flow(3);
  flow.world.Make<Currency>("Currency");
  flow.Start();
  flow.Play();
  Currency::increaseCurrencyForLevel.Publish(20);  // an enemy killed, then the player died
  // A loss played by hand: the level ends with false and no credit is sent, so the 20 coins stay
  // pending through the retry.
  Level::endThisLevel.Publish();
  Level::finishState.Publish(false);
  flow.Retry();

  flow.Play();
  flow.Win();
  // The 20 kept from the lost attempt plus the base of 50.
  EXPECT_EQ(Currency::levelReward(), 70);
  EXPECT_EQ(Currency::currency, 70);
}

TEST(SceneController, ControllerOnAMainSceneTemplateKeepsItsLevelTemplates) {
  // Only the world of this rig is used. Its own controller is never made, so Current and the
  // helpers built on it must not be called here.
  Flow flow(3);
  host::GameObject& main = flow.world.CreateTemplate("Main");
  main.AddComponent<SceneController>().SetLevelTemplates(MakeLevelTemplates(flow.world, 2, 1));
  ChannelLog log;
  host::GameObject& live = host::Instantiate(main);
  flow.world.Step();
  Level* level = live.GetComponent<SceneController>()->currentLevel();
  ASSERT_NE(level, nullptr);
  // The controller was copied together with its list, and that list must still lead to usable
  // level templates.
  EXPECT_EQ(level->gameObject().name(), "Level0");
  EXPECT_FALSE(level->gameObject().isTemplate());
  // Just one announcement: the controller on the template loads nothing itself.
  EXPECT_EQ(log.Count("SceneController::loaded"), 1);
}

}  // namespace
