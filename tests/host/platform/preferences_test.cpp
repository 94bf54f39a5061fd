#include "host/platform/preferences.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

namespace host {
namespace {

namespace fs = std::filesystem;
using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteText(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

int CountLines(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

// Each test gets its own folder and starts on the memory backend with no hook.
class PreferencesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::temp_directory_path() /
           ("orbit-prefs-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" + info->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    path_ = dir_ / "prefs.json";
    Preferences::UseMemory();
    Preferences::Testing::SetBeforeRename({});
  }
  void TearDown() override {
    Preferences::Testing::SetBeforeRename({});
    Preferences::UseMemory();
    fs::remove_all(dir_);
  }

  fs::path Temporary() const { return fs::path(path_.string() + ".tmp"); }

  fs::path dir_;
  fs::path path_;
};

TEST_F(PreferencesTest, ValuesRoundTripThroughTheFile) {
  const fs::path nested = dir_ / "not" / "yet" / "prefs.json";  // folders made on the first write
  Preferences::UseFile(nested);
  Preferences::SetInt("Level", 5);
  Preferences::SetInt("Coins", -12);
  Preferences::SetInt("LevelCount", INT_MAX);
  Preferences::SetInt("vibroEnabled", INT_MIN);
  Preferences::SetInt("Level", 6);  // the last write wins
  EXPECT_TRUE(Preferences::Save());

  Preferences::UseMemory();
  EXPECT_EQ(Preferences::GetInt("Level"), 0) << "memory starts empty";

  Preferences::UseFile(nested);
  EXPECT_EQ(Preferences::GetInt("Level"), 6);
  EXPECT_EQ(Preferences::GetInt("Coins"), -12);
  EXPECT_EQ(Preferences::GetInt("LevelCount"), INT_MAX);
  EXPECT_EQ(Preferences::GetInt("vibroEnabled"), INT_MIN);
  EXPECT_TRUE(Preferences::HasKey("Coins"));

  const auto onDisk = nlohmann::json::parse(ReadText(nested));
  EXPECT_EQ(onDisk, nlohmann::json({{"Coins", -12}, {"Level", 6}, {"LevelCount", INT_MAX}, {"vibroEnabled", INT_MIN}}));
  EXPECT_FALSE(fs::exists(nested.string() + ".tmp"));

  Preferences::DeleteAll();
  EXPECT_EQ(Preferences::GetInt("Level"), 0);
  Preferences::UseFile(nested);
  EXPECT_FALSE(Preferences::HasKey("Level")) << "DeleteAll is written through too";
}

TEST_F(PreferencesTest, AbsentKeysReadZeroOnEitherBackend) {
  EXPECT_EQ(Preferences::GetInt("Level"), 0);
  EXPECT_FALSE(Preferences::HasKey("Level"));
  Preferences::SetInt("Level", 3);
  EXPECT_EQ(Preferences::GetInt("Level"), 3);
  EXPECT_EQ(Preferences::GetInt("level"), 0) << "keys are case-sensitive";

  Preferences::UseFile(path_);  // no file yet: empty, silent, nothing created by reading
  EXPECT_EQ(Preferences::GetInt("Level"), 0);
  EXPECT_FALSE(Preferences::HasKey("Level"));
  EXPECT_FALSE(fs::exists(path_));
}

TEST_F(PreferencesTest, DefaultBackendIsMemory) {
  // Before the app picks a file nothing may reach the player's own one.
  ASSERT_EQ(::setenv("XDG_DATA_HOME", dir_.c_str(), 1), 0);
  Preferences::SetInt("Coins", 99);
  EXPECT_TRUE(Preferences::Save());
  EXPECT_EQ(Preferences::GetInt("Coins"), 99);
  EXPECT_FALSE(fs::exists(dir_ / "orbit-strike"));
}

TEST_F(PreferencesTest, DefaultPathFollowsXdgThenHome) {
  ASSERT_EQ(::setenv("XDG_DATA_HOME", "/data/me", 1), 0);
  ASSERT_EQ(::setenv("HOME", "/home/me", 1), 0);
  EXPECT_EQ(Preferences::DefaultPath(), fs::path("/data/me/orbit-strike/prefs.json"));
  ASSERT_EQ(::setenv("XDG_DATA_HOME", "relative/ignored", 1), 0);
  EXPECT_EQ(Preferences::DefaultPath(), fs::path("/home/me/.local/share/orbit-strike/prefs.json"));
  ASSERT_EQ(::unsetenv("XDG_DATA_HOME"), 0);
  EXPECT_EQ(Preferences::DefaultPath(), fs::path("/home/me/.local/share/orbit-strike/prefs.json"));
}

TEST_F(PreferencesTest, UnreadableFileIsKeptAsideAndDefaultsUsed) {
  struct Case {
    const char* name;
    std::string content;
    const char* reason;  // part of the warning
  };
  std::string huge = "{\"Level\": 3" + std::string(Preferences::kMaxFileBytes, ' ') + "}";  // valid JSON, too big
  const Case cases[] = {
      {"not JSON", "Level = 3\n", "not JSON"},
      {"array", "[1, 2, 3]", "not a JSON object (it holds array)"},
      {"number", "42", "not a JSON object (it holds number)"},
      {"truncated", "{\"Level\": 3, \"Coi", "not JSON"},
      {"empty", "", "not JSON"},
      {"over 1 MiB", huge, "larger than 1 MiB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    const fs::path earlier = path_.string() + ".corrupt-1";
    WriteText(earlier, "an earlier kept-aside file");
    WriteText(path_, c.content);

    CaptureStderr();
    Preferences::UseFile(path_);
    const std::string warning = GetCapturedStderr();

    EXPECT_EQ(Preferences::GetInt("Level"), 0);
    EXPECT_FALSE(fs::exists(path_));
    const fs::path aside = path_.string() + ".corrupt-2";
    EXPECT_EQ(ReadText(aside), c.content) << "kept aside byte for byte";
    EXPECT_EQ(ReadText(earlier), "an earlier kept-aside file") << "an earlier one is never overwritten";
    EXPECT_EQ(CountLines(warning), 1) << warning;
    EXPECT_NE(warning.find(path_.string() + ": " + c.reason), std::string::npos) << warning;
    EXPECT_NE(warning.find("moved to " + aside.string()), std::string::npos) << warning;

    // Play goes on from defaults and writes a good file again.
    Preferences::SetInt("Level", 2);
    Preferences::UseFile(path_);
    EXPECT_EQ(Preferences::GetInt("Level"), 2);
  }
}

TEST_F(PreferencesTest, NonIntegerValueReadsZeroAndOtherKeysSurvive) {
  WriteText(path_, R"({"Level": 4, "Neg": -3, "Max": 2147483647, "Min": -2147483648,
                       "Coins": "lots", "LevelCount": 1.5, "Over": 2147483648, "Under": -2147483649,
                       "Huge": 1e300, "flag": true, "nested": {"a": 1}, "none": null})");
  CaptureStderr();
  Preferences::UseFile(path_);
  const std::string warnings = GetCapturedStderr();

  EXPECT_EQ(Preferences::GetInt("Level"), 4);
  EXPECT_EQ(Preferences::GetInt("Neg"), -3);
  EXPECT_EQ(Preferences::GetInt("Max"), INT_MAX);
  EXPECT_EQ(Preferences::GetInt("Min"), INT_MIN);
  const std::vector<std::string> unusable = {"Coins", "LevelCount", "Over", "Under", "Huge", "flag", "nested", "none"};
  for (const std::string& key : unusable) {
    SCOPED_TRACE(key);
    EXPECT_EQ(Preferences::GetInt(key), 0);
    EXPECT_FALSE(Preferences::HasKey(key));
    EXPECT_NE(warnings.find("key \"" + key + "\""), std::string::npos) << warnings;
  }
  EXPECT_EQ(CountLines(warnings), static_cast<int>(unusable.size())) << warnings;
  EXPECT_TRUE(fs::exists(path_)) << "a file with a bad value is not kept aside";

  // The odd values stay in the file until their key is set.
  Preferences::SetInt("Level", 5);
  Preferences::SetInt("LevelCount", 7);
  const auto onDisk = nlohmann::json::parse(ReadText(path_));
  EXPECT_EQ(onDisk["Coins"], "lots");
  EXPECT_EQ(onDisk["Level"], 5);
  EXPECT_EQ(onDisk["LevelCount"], 7);
  EXPECT_EQ(Preferences::GetInt("LevelCount"), 7);
}

TEST_F(PreferencesTest, CrashBetweenWriteAndRenameKeepsTheOldFile) {
  Preferences::UseFile(path_);
  Preferences::SetInt("Coins", 10);
  const std::string before = ReadText(path_);

  struct Crash : std::runtime_error {
    Crash() : std::runtime_error("died before the rename") {}
  };
  Preferences::Testing::SetBeforeRename([](const fs::path&) -> bool { throw Crash(); });
  EXPECT_THROW(Preferences::SetInt("Coins", 20), Crash);
  Preferences::Testing::SetBeforeRename({});

  EXPECT_EQ(ReadText(path_), before);
  ASSERT_TRUE(fs::exists(Temporary())) << "the crash left the new content in the temporary file";
  EXPECT_EQ(nlohmann::json::parse(ReadText(Temporary()))["Coins"], 20);

  // The next run loads the old content, unbothered by the leftover, and writes over it.
  CaptureStderr();
  Preferences::UseFile(path_);
  EXPECT_EQ(GetCapturedStderr(), "");
  EXPECT_EQ(Preferences::GetInt("Coins"), 10);
  Preferences::SetInt("Coins", 30);
  EXPECT_FALSE(fs::exists(Temporary()));
  Preferences::UseFile(path_);
  EXPECT_EQ(Preferences::GetInt("Coins"), 30);
}

TEST_F(PreferencesTest, AbortedWriteWarnsKeepsOldFileAndSaveRetries) {
  Preferences::UseFile(path_);
  Preferences::SetInt("Coins", 10);
  const std::string before = ReadText(path_);

  Preferences::Testing::SetBeforeRename([](const fs::path&) { return false; });
  CaptureStderr();
  Preferences::SetInt("Coins", 20);
  EXPECT_FALSE(Preferences::Save());
  const std::string warnings = GetCapturedStderr();
  EXPECT_EQ(CountLines(warnings), 2) << "one for the failed set, one for the failed Save: " << warnings;
  EXPECT_NE(warnings.find("cannot save " + path_.string()), std::string::npos) << warnings;
  EXPECT_EQ(ReadText(path_), before);
  EXPECT_FALSE(fs::exists(Temporary())) << "a failed write cleans up after itself";
  EXPECT_EQ(Preferences::GetInt("Coins"), 20) << "the value stays in memory";

  Preferences::Testing::SetBeforeRename({});
  EXPECT_TRUE(Preferences::Save());
  Preferences::UseFile(path_);
  EXPECT_EQ(Preferences::GetInt("Coins"), 20);
}

TEST_F(PreferencesTest, UnwritablePathWarnsAndKeepsValuesInMemory) {
  // A regular file where the folder should be: fails even for root, unlike a read-only folder.
  WriteText(dir_ / "blocker", "");
  const fs::path path = dir_ / "blocker" / "prefs.json";
  Preferences::UseFile(path);

  CaptureStderr();
  EXPECT_NO_THROW(Preferences::SetInt("Level", 3));
  EXPECT_NO_THROW(Preferences::SetInt("Coins", 8));
  const std::string setWarnings = GetCapturedStderr();
  EXPECT_EQ(CountLines(setWarnings), 1) << "one warning until writing works again: " << setWarnings;
  EXPECT_NE(setWarnings.find(path.string()), std::string::npos) << setWarnings;
  EXPECT_NE(setWarnings.find("Not a directory"), std::string::npos) << setWarnings;

  CaptureStderr();
  EXPECT_FALSE(Preferences::Save());
  EXPECT_EQ(CountLines(GetCapturedStderr()), 1);
  EXPECT_EQ(Preferences::GetInt("Level"), 3);
  EXPECT_EQ(Preferences::GetInt("Coins"), 8);
  EXPECT_EQ(ReadText(dir_ / "blocker"), "");
}

}  // namespace
}  // namespace host
