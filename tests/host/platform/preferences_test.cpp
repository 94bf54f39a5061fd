#include "host/platform/preferences.h"
#include "tests/support/native_only.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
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
    Preferences::SetMirror({});
    Preferences::UseMemory();
    fs::remove_all(dir_);
  }

  // Temporary files of writes beside the file ("prefs.json.tmp-<pid>-XXXXXX").
  std::vector<fs::path> Temporaries() const {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir_))
      if (entry.path().filename().string().rfind("prefs.json.tmp", 0) == 0) found.push_back(entry.path());
    return found;
  }

  // Every file below the test's folder with its content, for "nothing was touched".
  std::map<std::string, std::string> Listing() const;

  fs::path dir_;
  fs::path path_;
};

TEST_F(PreferencesTest, ValuesRoundTripThroughTheFile) {
  const fs::path nested = dir_ / "not" / "yet" / "prefs.json";  // folders made when it is taken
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
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(nested.parent_path())) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"prefs.json", "prefs.json.lock"})) << "nothing but the file and its lock";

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
  ORBIT_NATIVE_ONLY("its stderr captured at the file descriptor");
  struct Case {
    const char* name;
    std::string content;
    const char* reason;  // part of the warning
  };
  std::string huge = "{\"Level\": 3" + std::string(Preferences::kMaxFileBytes, ' ') + "}";  // valid JSON, too big
  // About 75,000 levels in 150 KB, under the size cap: deep enough to overflow a recursive reader's stack.
  std::string deep = "{\"Coins\": 120, \"x\": " + std::string(75000, '[') + std::string(75000, ']') + "}";
  const Case cases[] = {
      {"not JSON", "Level = 3\n", "not JSON"},
      {"array", "[1, 2, 3]", "not a JSON object (it holds array)"},
      {"number", "42", "not a JSON object (it holds number)"},
      {"truncated", "{\"Level\": 3, \"Coi", "not JSON"},
      {"empty", "", "not JSON"},
      {"over 1 MiB", huge, "is 1048588 bytes, over the limit of 1 MiB"},
      {"number too large", "{\"Coins\": 120, \"x\": 1e999}", "number out of range at line 1, column 25: 1e999"},
      {"nested too deep", deep,
       "/x/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0: nested deeper than 32"},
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
  ORBIT_NATIVE_ONLY("its stderr captured at the file descriptor");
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
  const std::vector<fs::path> left = Temporaries();
  ASSERT_EQ(left.size(), 1u) << "the crash left the new content in its temporary file";
  EXPECT_EQ(left[0].filename().string().rfind("prefs.json.tmp-" + std::to_string(::getpid()) + "-", 0), 0u);
  EXPECT_EQ(nlohmann::json::parse(ReadText(left[0]))["Coins"], 20);

  // The next use loads the old content and removes the leftover (no write of this process is
  // under way then).
  CaptureStderr();
  Preferences::UseFile(path_);
  EXPECT_EQ(GetCapturedStderr(), "");
  EXPECT_EQ(Preferences::GetInt("Coins"), 10);
  EXPECT_TRUE(Temporaries().empty());
  Preferences::SetInt("Coins", 30);
  EXPECT_TRUE(Temporaries().empty());
  Preferences::UseFile(path_);
  EXPECT_EQ(Preferences::GetInt("Coins"), 30);
}

TEST_F(PreferencesTest, AbortedWriteWarnsKeepsOldFileAndSaveRetries) {
  ORBIT_NATIVE_ONLY("its stderr captured at the file descriptor");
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
  EXPECT_TRUE(Temporaries().empty()) << "a failed write cleans up after itself";
  EXPECT_EQ(Preferences::GetInt("Coins"), 20) << "the value stays in memory";

  Preferences::Testing::SetBeforeRename({});
  EXPECT_TRUE(Preferences::Save());
  Preferences::UseFile(path_);
  EXPECT_EQ(Preferences::GetInt("Coins"), 20);
}

// The browser keeps the file in its storage as well: the mirror gets each version the file
// got, as it got it, and nothing of a write that failed.
TEST_F(PreferencesTest, MirrorReceivesEachWrittenVersionAndNoFailedOne) {
  std::vector<std::string> mirrored;
  Preferences::SetMirror([&](const std::string& text) { mirrored.push_back(text); });
  Preferences::UseFile(path_);
  Preferences::SetInt("Coins", 10);
  ASSERT_EQ(mirrored.size(), 1u);
  EXPECT_EQ(mirrored.back(), ReadText(path_));
  Preferences::SetInt("Coins", 10);  // no change, no write
  EXPECT_EQ(mirrored.size(), 1u);

  Preferences::Testing::SetBeforeRename([](const fs::path&) { return false; });
  CaptureStderr();
  Preferences::SetInt("Level", 3);
  GetCapturedStderr();
  EXPECT_EQ(mirrored.size(), 1u) << "a write that failed is not mirrored";

  Preferences::Testing::SetBeforeRename({});
  EXPECT_TRUE(Preferences::Save());
  ASSERT_EQ(mirrored.size(), 2u);
  EXPECT_EQ(mirrored.back(), ReadText(path_));
  EXPECT_NE(mirrored.back().find("\"Level\": 3"), std::string::npos) << mirrored.back();
}

TEST_F(PreferencesTest, UnwritablePathWarnsAndKeepsValuesInMemory) {
  ORBIT_NATIVE_ONLY("its stderr captured at the file descriptor");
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

// Anything but a regular file (or none yet) is refused before it is read, moved or replaced.
TEST_F(PreferencesTest, NonRegularPathsAreRefusedAndLeftUntouched) {
  ORBIT_NATIVE_ONLY("FIFOs and device files");
  fs::create_directories(dir_ / "folder");
  WriteText(dir_ / "folder" / "inside", "kept");
  ASSERT_EQ(::mkfifo((dir_ / "fifo").c_str(), 0644), 0);
#ifdef __EMSCRIPTEN__
  const bool canMakeDevices = false;
#else
  const bool canMakeDevices = ::mknod((dir_ / "null").c_str(), S_IFCHR | 0666, ::makedev(1, 3)) == 0;
#endif
  struct Case {
    fs::path path;
    const char* reason;
  };
  std::vector<Case> cases{{dir_ / "folder", "is a directory, not a regular file"},
                          {dir_ / "fifo", "is a FIFO, not a regular file"},
                          {"", "the path is empty"}};
  if (canMakeDevices) cases.push_back({dir_ / "null", "is a character device, not a regular file"});
  const auto before = Listing();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.string());
    std::string refusal;
    EXPECT_FALSE(Preferences::UseFile(c.path, &refusal));  // returns at once: a FIFO is never opened for reading
    EXPECT_EQ(refusal, c.reason);
    EXPECT_EQ(Preferences::CheckFile(c.path), c.reason);
    Preferences::SetInt("Coins", 5);  // served from memory
    EXPECT_EQ(Preferences::GetInt("Coins"), 5);
    EXPECT_TRUE(Preferences::Save());
    EXPECT_EQ(Listing(), before);
  }
  if (!canMakeDevices) GTEST_SKIP() << "no permission to make a device node; the other kinds were checked";
}

TEST_F(PreferencesTest, SymbolicLinkIsFollowedAndItsTargetReplaced) {
  fs::create_directories(dir_ / "real");
  WriteText(dir_ / "real" / "progress.json", R"({"Level": 4})");
  fs::create_symlink("real/progress.json", path_);
  EXPECT_EQ(Preferences::CheckFile(path_), "");
  ASSERT_TRUE(Preferences::UseFile(path_));
  EXPECT_EQ(Preferences::GetInt("Level"), 4);
  Preferences::SetInt("Level", 5);
  EXPECT_TRUE(fs::is_symlink(path_)) << "the link stays a link";
  EXPECT_EQ(nlohmann::json::parse(ReadText(dir_ / "real" / "progress.json"))["Level"], 5);

  // A bad target is kept aside where it is; the link then leads to the new file.
  WriteText(dir_ / "real" / "progress.json", "garbage");
  CaptureStderr();
  Preferences::UseFile(path_);
  GetCapturedStderr();
  Preferences::SetInt("Level", 6);
  EXPECT_TRUE(fs::is_symlink(path_));
  EXPECT_EQ(ReadText(dir_ / "real" / "progress.json.corrupt-1"), "garbage");
  EXPECT_EQ(nlohmann::json::parse(ReadText(path_))["Level"], 6);

  // A link that leads nowhere yet creates its target.
  fs::create_symlink("real/later.json", dir_ / "later-link.json");
  ASSERT_TRUE(Preferences::UseFile(dir_ / "later-link.json"));
  Preferences::SetInt("Coins", 1);
  EXPECT_TRUE(fs::is_symlink(dir_ / "later-link.json"));
  EXPECT_EQ(nlohmann::json::parse(ReadText(dir_ / "real" / "later.json"))["Coins"], 1);
}

TEST_F(PreferencesTest, WriteKeepsTheFilesMode) {
  for (fs::perms mode : {fs::perms::owner_read | fs::perms::owner_write,
                         fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read}) {
    WriteText(path_, R"({"Level": 1})");
    fs::permissions(path_, mode);
    Preferences::UseFile(path_);
    Preferences::SetInt("Level", static_cast<int>(mode));
    EXPECT_EQ(fs::status(path_).permissions(), mode);
  }
}

std::map<std::string, std::string> PreferencesTest::Listing() const {
  std::map<std::string, std::string> files;  // path -> content, or the kind of a non-file
  for (const auto& entry : fs::recursive_directory_iterator(dir_)) {
    const auto type = entry.symlink_status().type();
    files[entry.path().string()] =
        type == fs::file_type::regular ? ReadText(entry.path()) : "<" + std::to_string(int(type)) + ">";
  }
  return files;
}

// Runs body in a child process that ends with it; returns the child's id.
template <class Body>
pid_t Spawn(Body body) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    body();
    ::_exit(0);
  }
  return pid;
}

bool IsCompleteObject(const std::string& text) {
  try {
    return nlohmann::json::parse(text).is_object();
  } catch (const nlohmann::json::exception&) {
    return false;
  }
}

TEST_F(PreferencesTest, TwoProcessesSavingAtOnceAlwaysLeaveACompleteFile) {
  ORBIT_NATIVE_ONLY("processes of its own (fork)");
  // Padding makes each write several blocks, so a torn or emptied file would show. Whichever
  // starts second is refused the file and saves in memory; the reads go on all the same.
  {
    Preferences::UseFile(path_);
    for (int i = 0; i < 200; ++i) Preferences::SetInt("pad" + std::to_string(i), i);
    Preferences::UseMemory();
  }
  auto writer = [&](const char* key) {
    return Spawn([&, key] {
      Preferences::UseFile(path_);
      for (int i = 0; i < 300; ++i) Preferences::SetInt(key, i);
    });
  };
  const pid_t a = writer("a");
  const pid_t b = writer("b");
  int reads = 0, incomplete = 0;
  for (int status = 0; ::waitpid(a, &status, WNOHANG) == 0 || ::waitpid(b, &status, WNOHANG) == 0;) {
    ++reads;
    if (!IsCompleteObject(ReadText(path_))) ++incomplete;
  }
  ::waitpid(a, nullptr, 0);
  ::waitpid(b, nullptr, 0);
  EXPECT_GT(reads, 0);
  EXPECT_EQ(incomplete, 0) << "of " << reads << " reads while both were saving";
  // The one that had the file wrote its whole store: the padding and its own key (and the
  // other's, had that one had the file first and ended before it started).
  const auto last = nlohmann::json::parse(ReadText(path_));
  EXPECT_TRUE(last.size() == 201u || last.size() == 202u) << last.size();
  EXPECT_EQ(last.value("pad199", -1), 199);
  EXPECT_TRUE(last.value("a", -1) == 299 || last.value("b", -1) == 299) << last.dump();
  EXPECT_TRUE(Temporaries().empty());
}

TEST_F(PreferencesTest, ASecondInstanceIsRefusedAndACrashedOneBlocksNothing) {
  ORBIT_NATIVE_ONLY("processes of its own (fork)");
  ASSERT_TRUE(Preferences::UseFile(path_));
  Preferences::SetInt("Level", 12);
  // A second process on the same file is refused, names the holder, and writes nothing.
  const pid_t parent = ::getpid();
  const pid_t second = Spawn([&] {
    std::string refusal;
    const bool used = Preferences::UseFile(path_, &refusal);
    Preferences::SetInt("Level", 2);
    const bool named = refusal.find("in use by another instance of the game (process " + std::to_string(parent) +
                                    ")") != std::string::npos;
    ::_exit(!used && named ? 0 : 1);
  });
  int status = 0;
  ASSERT_EQ(::waitpid(second, &status, 0), second);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the second was not refused with the holder's pid";
  EXPECT_EQ(nlohmann::json::parse(ReadText(path_)).value("Level", -1), 12);

  // A holder killed outright leaves its lock to the kernel, which drops it: the next start goes on.
  Preferences::UseMemory();
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t holder = Spawn([&] {
    if (!Preferences::UseFile(path_)) ::_exit(1);
    Preferences::SetInt("Level", 13);
    char go = 1;
    (void)!::write(ready[1], &go, 1);
    for (;;) ::pause();
  });
  char go = 0;
  ASSERT_EQ(::read(ready[0], &go, 1), 1);
  ::close(ready[0]);
  ::close(ready[1]);
  std::string refusal;
  EXPECT_FALSE(Preferences::UseFile(path_, &refusal));
  EXPECT_NE(refusal.find("(process " + std::to_string(holder) + ")"), std::string::npos) << refusal;
  ::kill(holder, SIGKILL);
  ::waitpid(holder, nullptr, 0);
  ASSERT_TRUE(Preferences::UseFile(path_, &refusal)) << refusal;
  EXPECT_EQ(Preferences::GetInt("Level"), 13);
}

TEST_F(PreferencesTest, SetIntsWritesItsKeysInOneWrite) {
  ASSERT_TRUE(Preferences::UseFile(path_));
  Preferences::SetInts({{"Level", 1}, {"Coins", 0}, {"LevelCount", 1}});
  int writes = 0;
  Preferences::Testing::SetBeforeRename([&](const fs::path&) {
    ++writes;
    return true;
  });
  Preferences::SetInts({{"Level", 3}, {"Coins", 60}, {"LevelCount", 1}});
  EXPECT_EQ(writes, 1);
  Preferences::SetInts({{"Level", 3}, {"Coins", 60}});
  EXPECT_EQ(writes, 1) << "nothing changed, nothing written";
  // A write that dies (the hook throwing stands for it) leaves every key as it was.
  Preferences::Testing::SetBeforeRename([](const fs::path&) -> bool { throw std::runtime_error("killed"); });
  EXPECT_THROW(Preferences::SetInts({{"Level", 4}, {"Coins", 90}, {"LevelCount", 2}}), std::runtime_error);
  EXPECT_EQ(nlohmann::json::parse(ReadText(path_)),
            nlohmann::json::parse(R"({"Level": 3, "Coins": 60, "LevelCount": 1})"));
}

TEST_F(PreferencesTest, AnUnreadableFileThatCannotBeKeptAsideIsNeverOverwritten) {
  ORBIT_NATIVE_ONLY("its stderr captured at the file descriptor");
  // Every kept-aside name is taken: the file stays where it is, byte for byte, and the run
  // plays on in memory.
  for (int n = 1; n <= 1000; ++n) WriteText(path_.string() + ".corrupt-" + std::to_string(n), "");
  const std::string broken = "{\"Level\": 9, \"Coins\": 4";
  WriteText(path_, broken);
  CaptureStderr();
  EXPECT_TRUE(Preferences::UseFile(path_));
  Preferences::SetInts({{"Level", 1}, {"Coins", 0}});
  Preferences::SetInt("Sound", 1);
  EXPECT_TRUE(Preferences::Save());
  const std::string warning = GetCapturedStderr();
  EXPECT_EQ(ReadText(path_), broken);
  EXPECT_EQ(Preferences::GetInt("Level"), 1) << "the values live on in memory";
  EXPECT_EQ(CountLines(warning), 1) << warning;
  EXPECT_NE(warning.find("could not be moved aside (no free name left)"), std::string::npos) << warning;
  EXPECT_NE(warning.find("progress in memory only"), std::string::npos) << warning;
  EXPECT_TRUE(Temporaries().empty());
}

TEST_F(PreferencesTest, LeftoversOfWritersThatDiedAreRemovedOthersKept) {
  ORBIT_NATIVE_ONLY("processes of its own (fork)");
  const pid_t dead = Spawn([] {});
  ::waitpid(dead, nullptr, 0);
  const fs::path deadWrite = dir_ / ("prefs.json.tmp-" + std::to_string(dead) + "-AbC123");
  const fs::path olderName = dir_ / "prefs.json.tmp";
  const fs::path liveWrite = dir_ / "prefs.json.tmp-1-XyZ789";  // pid 1 never dies
  for (const fs::path& p : {deadWrite, olderName, liveWrite}) WriteText(p, "{}");
  WriteText(path_, R"({"Level": 2})");
  Preferences::UseFile(path_);
  EXPECT_FALSE(fs::exists(deadWrite));
  EXPECT_FALSE(fs::exists(olderName));
  EXPECT_TRUE(fs::exists(liveWrite)) << "a live process may be about to rename it";
  EXPECT_EQ(Preferences::GetInt("Level"), 2);
}

// A saving process killed at any moment leaves the old file or the new one, complete.
// A kill may land before the first save of a trial finishes (on a loaded machine it often
// does): the old file is then still there, whole, and that is right. What must never be seen
// is a torn file, a file missing keys, or one older than a version already seen. The last
// trial waits for a save to land before the kill, so the new file is seen at least once.
TEST_F(PreferencesTest, KilledWhileSavingLeavesACompleteOldOrNewFile) {
  ORBIT_NATIVE_ONLY("processes of its own (fork)");
  const char* env = std::getenv("ORBIT_KILL_TRIALS");
  const int trials = std::max(1, env ? std::atoi(env) : 30);
  Preferences::UseFile(path_);
  for (int i = 0; i < 100; ++i) Preferences::SetInt("pad" + std::to_string(i), i);
  Preferences::UseMemory();
  std::mt19937 random(12345);
  std::string previous = ReadText(path_);
  int lastCoins = -1, newFiles = 0;
  for (int trial = 0; trial < trials; ++trial) {
    SCOPED_TRACE(trial);
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = Spawn([&] {
      Preferences::UseFile(path_);
      int coins = Preferences::GetInt("Coins");
      // Ready once the first save is down: a loaded disk may take longer over one than the
      // parent waits, and a kill before it would find nothing of this child's in the file.
      Preferences::SetInt("Coins", ++coins);
      char go = 1;
      (void)!::write(ready[1], &go, 1);
      for (;;) Preferences::SetInt("Coins", ++coins);
    });
    char go = 0;
    ASSERT_EQ(::read(ready[0], &go, 1), 1);
    ::close(ready[0]);
    ::close(ready[1]);
    if (trial + 1 < trials) {
      std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 3000)(random)));
    } else {
      for (int wait = 0; wait < 30000 && ReadText(path_) == previous; ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);

    const std::string text = ReadText(path_);
    ASSERT_TRUE(IsCompleteObject(text)) << text.substr(0, 200);
    if (text != previous) {  // a new version: every key, and newer than any seen
      ++newFiles;
      const auto saved = nlohmann::json::parse(text);
      EXPECT_EQ(saved.size(), 101u);
      for (int i = 0; i < 100; ++i) EXPECT_EQ(saved.value("pad" + std::to_string(i), -1), i);
      const int coins = saved.value("Coins", -1);
      EXPECT_GT(coins, lastCoins) << "never an older version than one already seen";
      lastCoins = coins;
      previous = text;
    }
    // The next use cleans up what the killed write left.
    ASSERT_TRUE(Preferences::UseFile(path_));
    EXPECT_TRUE(Temporaries().empty());
    Preferences::UseMemory();
  }
  EXPECT_GE(newFiles, 1) << "the last trial waited for a save";
  std::printf("%d kills, %d new files, last saved Coins %d\n", trials, newFiles, lastCoins);
}

}  // namespace
}  // namespace host
