// PraiseController: gathering kills for 0.3 s, the tier by block kills, showing for 1 s, the
// 3 s pause that ignores kills, and empty tiers.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/ui/praise_controller.h"
#include "game/ui/screen_cover.h"
#include "game/ui/ui_manager.h"
#include "host/fx/mesh_renderer.h"
#include "host/ui/image.h"
#include "tests/support/headless_scene.h"
#include "update_system/update_system.h"

namespace {

using test_support::HeadlessScene;

class Praise : public ::testing::Test {
 protected:
  Praise() {
    UpdateSys::UpdateSystem::Init();
    host::GameObject& object = world.Create("Praise");
    object.SetActive(false);  // set the lists before creation is over: they are scene values
    praise = &object.AddComponent<PraiseController>();
    Fill(praise->lowTierPhrases, "Low", 2);
    Fill(praise->midTierPhrases, "Mid", 2);
    Fill(praise->highTierPhrases, "High", 2);
    object.SetActive(true);
  }
  void Fill(std::vector<host::Ref<host::Image>>& tier, const char* name, int n) {
    for (int i = 0; i < n; ++i) {
      host::Image& image = world.Create(std::string(name) + std::to_string(i)).AddComponent<host::Image>();
      image.SetEnabled(false);
      tier.emplace_back(&image);
    }
  }
  /// The tier of the phrase on show ("Low", "Mid", "High"), or "" when none shows.
  std::string Shown() const {
    host::Image* image = praise->shown();
    if (!image) return "";
    std::string name = image->gameObject().name();
    return name.substr(0, name.size() - 1);
  }
  int EnabledPhrases() const {
    int n = 0;
    for (auto* tier : {&praise->lowTierPhrases, &praise->midTierPhrases, &praise->highTierPhrases})
      for (const auto& image : *tier) n += image->enabled() ? 1 : 0;
    return n;
  }
  /// Steps until a phrase shows, at most `limit` seconds; returns the seconds it took.
  double StepUntilShown(double limit = 2.0) {
    double t = 0.0;
    while (!praise->showing() && t < limit) {
      world.Step();
      t += world.frameSeconds();
    }
    return t;
  }

  HeadlessScene world;
  PraiseController* praise = nullptr;
};

TEST_F(Praise, TierFollowsTheBlockKillsGatheredWithin0_3s) {
  struct Case {
    std::vector<bool> kills;  // isBoxKill, one every 0.1 s
    const char* tier;
  };
  for (const Case& c : {Case{{false}, "Low"}, Case{{false, false}, "Low"}, Case{{true, false}, "Mid"},
                        Case{{true}, "Mid"}, Case{{true, true}, "High"}, Case{{false, true, true}, "High"}}) {
    for (std::size_t i = 0; i < c.kills.size(); ++i) {
      PraiseController::isBoxDeath.Publish(c.kills[i]);
      if (i + 1 < c.kills.size()) world.Step(6);
    }
    const double waited = StepUntilShown();
    EXPECT_EQ(Shown(), c.tier);
    EXPECT_EQ(EnabledPhrases(), 1);
    // 0.3 s from the first kill, tested before it is lowered: never early, at most a frame late.
    const double sinceFirst = waited + 0.1 * static_cast<double>(c.kills.size() - 1);
    EXPECT_GE(sinceFirst, 0.3 - 1e-6) << c.tier;
    EXPECT_LE(sinceFirst, 0.3 + 2.0 * world.frameSeconds()) << c.tier;
    world.RunSeconds(1.1);
    EXPECT_EQ(Shown(), "");
    EXPECT_EQ(EnabledPhrases(), 0);
    world.RunSeconds(3.1);
    ASSERT_FALSE(praise->pausing());
  }
}

TEST_F(Praise, APhraseShowsForASecondThenKillsAreIgnoredForThePause) {
  PraiseController::isBoxDeath.Publish(true);
  world.Step();
  PraiseController::isBoxDeath.Publish(true);
  StepUntilShown();
  ASSERT_EQ(Shown(), "High");
  world.RunSeconds(0.2);
  PraiseController::isBoxDeath.Publish(true);  // while showing: ignored, not counted later
  EXPECT_EQ(praise->boxKills(), 0);
  world.RunSeconds(0.75);
  EXPECT_EQ(Shown(), "High") << "still up just under its second";
  world.RunSeconds(0.1);
  EXPECT_EQ(Shown(), "");
  ASSERT_TRUE(praise->pausing());

  world.RunSeconds(2.0);
  PraiseController::isBoxDeath.Publish(false);  // 2 s into the pause: ignored
  EXPECT_FALSE(praise->gathering());
  world.RunSeconds(1.1);
  PraiseController::isBoxDeath.Publish(false);  // 3.1 s after: a new phrase
  EXPECT_TRUE(praise->gathering());
  StepUntilShown();
  EXPECT_EQ(Shown(), "Low") << "the kill ignored while showing did not carry over";
}

TEST_F(Praise, PhrasesAreChosenAtRandomWithinTheTier) {
  std::vector<std::string> seen;
  for (int round = 0; round < 12; ++round) {
    PraiseController::isBoxDeath.Publish(false);
    StepUntilShown();
    seen.push_back(praise->shown()->gameObject().name());
    world.RunSeconds(4.2);
  }
  EXPECT_NE(std::find(seen.begin(), seen.end(), "Low0"), seen.end());
  EXPECT_NE(std::find(seen.begin(), seen.end(), "Low1"), seen.end());
}

// A scene may leave a tier empty; the phrase then comes from the nearest filled tier, and
// with nothing at all the timing runs on and nothing indexes an empty list.
TEST_F(Praise, AnEmptyTierBorrowsAndAllEmptyShowsNothing) {
  praise->midTierPhrases.clear();
  PraiseController::isBoxDeath.Publish(true);
  StepUntilShown();
  EXPECT_EQ(Shown(), "Low");
  world.RunSeconds(4.2);

  praise->lowTierPhrases.clear();
  PraiseController::isBoxDeath.Publish(false);
  StepUntilShown();
  EXPECT_EQ(Shown(), "High");
  world.RunSeconds(4.2);

  praise->highTierPhrases.clear();
  PraiseController::isBoxDeath.Publish(true);
  StepUntilShown();
  EXPECT_TRUE(praise->showing());
  EXPECT_EQ(praise->shown(), nullptr);
  world.RunSeconds(1.1);
  EXPECT_TRUE(praise->pausing());
  world.RunSeconds(3.1);
  EXPECT_FALSE(praise->pausing());
}

// The win and lose screens cover play: a phrase is not drawn over them (its timing runs on
// unseen), and the covered marks come back with play's own screens.
TEST_F(Praise, NoPhraseShowsOverTheWinOrLoseScreen) {
  for (EUIType cover : {EUIType::WinScreen, EUIType::LoseScreen}) {
    SCOPED_TRACE(EnumName(cover));
    PraiseController::isBoxDeath.Publish(false);
    StepUntilShown();
    ASSERT_EQ(EnabledPhrases(), 1);
    UIManager::enableScreen.Publish(cover);
    EXPECT_EQ(EnabledPhrases(), 0) << "taken off when the screen comes up";
    EXPECT_TRUE(praise->showing()) << "its second runs on";
    world.RunSeconds(4.2);
    PraiseController::isBoxDeath.Publish(true);  // a kill while covered: a phrase, unseen
    StepUntilShown();
    EXPECT_EQ(Shown(), "Mid");
    EXPECT_EQ(EnabledPhrases(), 0);
    UIManager::enableScreen.Publish(EUIType::InGameScreen);
    EXPECT_EQ(EnabledPhrases(), 1) << "back in play it shows out its time";
    world.RunSeconds(4.2);
  }
}

TEST(ScreenCover, SwitchesItsComponentsOffUnderTheMenuWinAndLoseScreens) {
  HeadlessScene world;
  host::GameObject& object = world.Create("Marker");
  host::SpriteRenderer& sprite = object.AddComponent<host::SpriteRenderer>();
  ScreenCover& cover = object.AddComponent<ScreenCover>();
  cover.hidden.emplace_back(&sprite);
  for (const auto& [screen, shown] : {std::pair{EUIType::MainMenuScreen, false}, std::pair{EUIType::WinScreen, false},
                                      std::pair{EUIType::InGameScreen, true}, std::pair{EUIType::LoseScreen, false},
                                      std::pair{EUIType::InGameScreen, true}}) {
    UIManager::enableScreen.Publish(screen);
    EXPECT_EQ(sprite.enabled(), shown) << EnumName(screen);
  }
}

}  // namespace
