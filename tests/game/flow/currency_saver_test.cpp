// Coins and saved progress: crediting at a win, and the three stored keys.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <ostream>
#include <string>
#include <vector>

#include "game/flow/currency.h"
#include "game/flow/saver.h"
#include "game/flow/scene_controller.h"
#include "host/core/log.h"
#include "host/core/time.h"
#include "host/input/input.h"
#include "host/platform/preferences.h"
#include "tests/support/headless_scene.h"

#include <nlohmann/json.hpp>

namespace {

using test_support::HeadlessScene;

struct CreditCase {
  std::vector<int> earned;  // kill and hostage rewards during the level
  int base;
  int expectedReward;
};

void PrintTo(const CreditCase& c, std::ostream* os) {
  *os << "earned";
  for (int coins : c.earned) *os << ' ' << coins;
  *os << ", base " << c.base << " -> reward " << c.expectedReward;
}

class CurrencyCredit : public ::testing::TestWithParam<CreditCase> {};

TEST_P(CurrencyCredit, WinPaysBasePlusPendingAndClearsPending) {
  HeadlessScene world;
  world.Make<Currency>("Currency");
  Currency::currency = 100;
  for (int coins : GetParam().earned) Currency::increaseCurrencyForLevel.Publish(coins);
  EXPECT_EQ(Currency::currency, 100) << "earned coins wait for the win";

  // The level's win: the reward first, then the credit, with the same base.
  Currency::setLevelReward.Publish(GetParam().base);
  Currency::changeCurrency.Publish(GetParam().base);
  EXPECT_EQ(Currency::levelReward(), GetParam().expectedReward);
  EXPECT_EQ(Currency::currency, 100 + GetParam().expectedReward);

  // Nothing stayed pending: a further credit adds only itself.
  Currency::changeCurrency.Publish(0);
  EXPECT_EQ(Currency::currency, 100 + GetParam().expectedReward);
  EXPECT_EQ(Currency::levelReward(), GetParam().expectedReward);
}

INSTANTIATE_TEST_SUITE_P(Examples, CurrencyCredit,
                         ::testing::Values(CreditCase{{10, 15}, 50, 75},  // two kills
                                           CreditCase{{20}, 50, 70},      // coins from a lost attempt
                                           CreditCase{{}, 50, 50},        // no kill reward
                                           CreditCase{{-30}, 10, -20}));  // amounts are unchecked

TEST(Currency, SetLevelRewardAloneLeavesTheBalanceAndPendingCoins) {
  HeadlessScene world;
  world.Make<Currency>("Currency");
  Currency::currency = 40;
  Currency::increaseCurrencyForLevel.Publish(7);
  Currency::setLevelReward.Publish(50);
  EXPECT_EQ(Currency::levelReward(), 50);
  EXPECT_EQ(Currency::currency, 40);

  Currency::changeCurrency.Publish(50);  // the 7 were still pending
  EXPECT_EQ(Currency::currency, 97);
  EXPECT_EQ(Currency::levelReward(), 57);
}

TEST(Currency, AmountsAtTheEndsOfTheRangeWrapInsteadOfOverflowing) {
  HeadlessScene world;
  world.Make<Currency>("Currency");
  Currency::currency = 2147483647;  // a hand-edited "Coins"
  Currency::increaseCurrencyForLevel.Publish(1);
  Currency::changeCurrency.Publish(50);
  EXPECT_EQ(Currency::currency, -2147483647 - 1 + 50);  // past the top: from the bottom on
  EXPECT_EQ(Currency::levelReward(), 1);
}

struct LevelKeyCase {
  std::optional<int> stored;  // "Level" in the store; absent when empty
  int levelNumber;            // SceneController::LevelNumber after Load
  int savedBack;              // "Level" after Save
};

void PrintTo(const LevelKeyCase& c, std::ostream* os) {
  *os << "stored " << (c.stored ? std::to_string(*c.stored) : "absent") << " -> LevelNumber " << c.levelNumber
      << ", saved " << c.savedBack;
}

class SaverLevelKey : public ::testing::TestWithParam<LevelKeyCase> {};

TEST_P(SaverLevelKey, LoadReadsTheOneBasedNumberAndSaveWritesItBack) {
  HeadlessScene world;
  if (GetParam().stored) host::Preferences::SetInt("Level", *GetParam().stored);
  SceneController::LevelNumber = 99;
  Saver::Load();
  EXPECT_EQ(SceneController::LevelNumber, GetParam().levelNumber);
  Saver::Save();
  EXPECT_EQ(host::Preferences::GetInt("Level"), GetParam().savedBack);
}

INSTANTIATE_TEST_SUITE_P(Encodings, SaverLevelKey,
                         ::testing::Values(LevelKeyCase{std::nullopt, 0, 1}, LevelKeyCase{0, 0, 1},
                                           LevelKeyCase{1, 0, 1}, LevelKeyCase{5, 4, 5},
                                           LevelKeyCase{-3, 0, 1},  // damaged store: the first level
                                           LevelKeyCase{1000, 999, 1000}));

TEST(Saver, FirstRunStartsFromZeroAndSwitchesTheHostSettings) {
  HeadlessScene world;
  host::Input::SetMultiTouchEnabled(true);
  host::Time::SetTargetFrameRate(-1);
  ASSERT_TRUE(host::Log::Enabled());
  SceneController::LevelCount = 5;
  Currency::currency = 5;

  Saver::Load();
  EXPECT_EQ(SceneController::LevelNumber, 0);
  EXPECT_EQ(Currency::currency, 0);
  EXPECT_EQ(SceneController::LevelCount, 0);
  EXPECT_EQ(host::Time::targetFrameRate(), 60);
  EXPECT_FALSE(host::Input::multiTouchEnabled());
  EXPECT_FALSE(host::Log::Enabled());
}

TEST(Saver, SaveWritesAllThreeKeysAndLoadReadsThemBack) {
  HeadlessScene world;
  SceneController::LevelNumber = 2;
  Currency::currency = 345;
  SceneController::LevelCount = 7;
  Saver::Save();
  EXPECT_EQ(host::Preferences::GetInt("Level"), 3);
  EXPECT_EQ(host::Preferences::GetInt("Coins"), 345);
  EXPECT_EQ(host::Preferences::GetInt("LevelCount"), 7);

  SceneController::LevelNumber = 0;
  Currency::currency = 0;
  SceneController::LevelCount = 0;
  Saver::Load();
  EXPECT_EQ(SceneController::LevelNumber, 2);
  EXPECT_EQ(Currency::currency, 345);
  EXPECT_EQ(SceneController::LevelCount, 7);
}

TEST(Saver, ASaveCutShortLeavesTheOldProgressOrTheNewNeverAMix) {
  // The process dies at the first, second or third write of the file it would make (the hook
  // throwing stands for the death): on disk is the old progress or the new, whole.
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("orbit-saver-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  const nlohmann::json before = {{"Level", 2}, {"Coins", 0}, {"LevelCount", 1}};
  const nlohmann::json after = {{"Level", 3}, {"Coins", 60}, {"LevelCount", 1}};
  for (int dieAt = 1; dieAt <= 3; ++dieAt) {
    SCOPED_TRACE(dieAt);
    HeadlessScene world;
    fs::remove_all(dir);
    ASSERT_TRUE(host::Preferences::UseFile(dir / "prefs.json"));
    SceneController::LevelNumber = 1;
    Currency::currency = 0;
    SceneController::LevelCount = 1;
    Saver::Save();
    // The win: the next level and its coins.
    SceneController::LevelNumber = 2;
    Currency::currency = 60;
    int writes = 0;
    host::Preferences::Testing::SetBeforeRename([&](const fs::path&) {
      if (++writes == dieAt) throw std::runtime_error("killed");
      return true;
    });
    try {
      Saver::Save();
    } catch (const std::runtime_error&) {
    }
    host::Preferences::Testing::SetBeforeRename({});
    host::Preferences::UseMemory();
    std::ifstream in(dir / "prefs.json");
    const nlohmann::json saved = nlohmann::json::parse(std::string(std::istreambuf_iterator<char>(in), {}));
    EXPECT_TRUE(saved == before || saved == after) << saved.dump();
  }
  fs::remove_all(dir);
}

}  // namespace
