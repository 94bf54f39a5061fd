// Everything a user can hand the executable that it must not crash on, hang on, or lose data
// over: preferences files and scripts the JSON reader cannot take, paths that are no regular
// file, an output path (trace, positions) that is one of the inputs, numbers out of range, an
// output that cannot be written. Each run is a subprocess under a time limit (a hang fails the
// test, it does not stall it) with its own HOME and XDG_DATA_HOME, and every file of the user's
// is fingerprinted before and after. ORBIT_STRIKE_UNDER_TEST, when set, names another build of
// the executable to check.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/scenarios/headless_run.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

std::string Executable() {
  const char* other = std::getenv("ORBIT_STRIKE_UNDER_TEST");
  return other && *other ? other : ORBIT_STRIKE_EXE;
}

std::string Nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

class UserInputs : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("orbit-inputs-" + std::to_string(::getpid()) + "-" +
                                        testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "user" / "levels");
    fs::create_directories(dir_ / "home");
    fs::create_directories(dir_ / "xdg");
    for (int i = 1; i <= 3; ++i)
      Write("user/levels/0" + std::to_string(i) + "-tiny.json",
            scenario::WithCratedEnemy(json{{"levelCenter", {0, i, 0}}, {"distanceFromCenter", 10 + i}}).dump());
    Write("user/prefs.json", "{\n  \"Coins\": 120,\n  \"Level\": 2\n}\n");
    Write("user/s.jsonl", "{\"frame\": 1, \"down\": true}\n");
  }
  void TearDown() override { fs::remove_all(dir_); }

  void Write(const std::string& name, const std::string& text) { std::ofstream(dir_ / name, std::ios::binary) << text; }
  std::string Read(const fs::path& path) const {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

  // Runs the game under a time limit; returns its exit status (137 when it had to be killed).
  int Game(const std::vector<std::string>& args, std::string* err = nullptr) {
    std::string command =
        "env HOME='" + Path("home") + "' XDG_DATA_HOME='" + Path("xdg") + "' timeout -s KILL 20 '" + Executable() + "'";
    for (const std::string& a : args) command += " '" + a + "'";
    command += " </dev/null >'" + Path("out.txt") + "' 2>'" + Path("err.txt") + "'";
    const int status = std::system(command.c_str());
    if (err) *err = Read(dir_ / "err.txt");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::vector<std::string> Run(std::vector<std::string> more) {
    std::vector<std::string> args{"--headless", "--frames", "5", "--levels-dir", Path("user/levels")};
    args.insert(args.end(), more.begin(), more.end());
    return args;
  }

  // Every entry under user/, home/ and xdg/: its kind, mode and a checksum of its content (or
  // its link's target), so a test sees any file read and written back, moved or replaced.
  std::map<std::string, std::string> Fingerprints() const {
    std::map<std::string, std::string> prints;
    for (const char* top : {"user", "home", "xdg"}) {
      for (const auto& entry : fs::recursive_directory_iterator(dir_ / top)) {
        struct stat info {};
        ::lstat(entry.path().c_str(), &info);
        std::string print = std::to_string(info.st_mode) + " ";
        if (S_ISREG(info.st_mode)) {
          std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
          for (unsigned char c : Read(entry.path())) hash = (hash ^ c) * 1099511628211ull;
          print += std::to_string(hash) + " " + std::to_string(info.st_size);
        } else if (S_ISLNK(info.st_mode)) {
          print += fs::read_symlink(entry.path()).string();
        }
        prints[entry.path().string()] = print;
      }
    }
    return prints;
  }

  fs::path dir_;
};

// Numbers beyond a double and nesting past the reader's bound (a recursive reader overflows its
// stack near 75,000 levels, well under the 1 MiB cap) are faults of the file like any other: the
// file is kept aside byte for byte, play starts from defaults, and so does the next start.
TEST_F(UserInputs, PreferencesTheReaderRefusesAreKeptAsideAndPlayStarts) {
  const std::pair<const char*, std::string> cases[] = {
      {"number beyond a double", "{\"Coins\": 120, \"x\": 1e999}"},
      {"nested 75,000 deep", "{\"Coins\": 120, \"x\": " + Nested(75000) + "}"},
  };
  for (const auto& [name, text] : cases) {
    SCOPED_TRACE(name);
    fs::remove_all(dir_ / "user" / "aside");
    fs::create_directories(dir_ / "user" / "aside");
    Write("user/aside/prefs.json", text);
    const std::string prefs = Path("user/aside/prefs.json");
    std::string err;
    EXPECT_EQ(Game(Run({"--prefs", prefs}), &err), 0) << err.substr(0, 500);
    EXPECT_NE(err.find(prefs + ": "), std::string::npos) << err.substr(0, 500);
    EXPECT_NE(err.find("moved to " + prefs + ".corrupt-1; starting from defaults"), std::string::npos)
        << err.substr(0, 500);
    EXPECT_EQ(Read(prefs + ".corrupt-1"), text);
    EXPECT_EQ(Game(Run({"--prefs", prefs}), &err), 0) << "the next start too: " << err.substr(0, 500);
  }
}

TEST_F(UserInputs, ScriptLinesTheReaderRefusesExitTwoNamingFileAndLine) {
  Write("user/s.jsonl",
        "{\"frame\": 1, \"down\": true}\n{\"frame\": 2, \"down\": true, \"x\": 1e999}\n{\"frame\": 3, "
        "\"x\": " +
            Nested(75000) + "}\n");
  const auto before = Fingerprints();
  const std::string script = Path("user/s.jsonl");
  std::string err;
  EXPECT_EQ(Game(Run({"--prefs", Path("user/prefs.json"), "--script", script}), &err), 2) << err.substr(0, 500);
  EXPECT_NE(err.find(script + ":2: number out of range at column "), std::string::npos) << err.substr(0, 500);
  EXPECT_NE(err.find(script + ":3: /x/0/0/"), std::string::npos) << err.substr(0, 500);
  EXPECT_NE(err.find("nested deeper than 32 arrays and objects"), std::string::npos) << err.substr(0, 500);
  EXPECT_EQ(Fingerprints(), before);
}

// Only a regular file, or a path where none is yet, is ever read, moved aside or replaced.
TEST_F(UserInputs, PrefsPathThatIsNoRegularFileIsRefusedAndLeftAlone) {
  fs::create_directories(dir_ / "user" / "folder");
  Write("user/folder/keep.txt", "kept");
  ASSERT_EQ(::mkfifo(Path("user/fifo").c_str(), 0644), 0);
  struct Case {
    std::string path;
    std::string message;
  };
  std::vector<Case> cases{
      {Path("user/folder"), "the preferences file " + Path("user/folder") + " is a directory, not a regular file"},
      {Path("user/fifo"), "the preferences file " + Path("user/fifo") + " is a FIFO, not a regular file"},
      {"", "--prefs: \"\" is not a path"},
  };
  // A device node of our own stands in for /dev/null, which an old build would have renamed.
  if (::mknod(Path("user/null").c_str(), S_IFCHR | 0666, ::makedev(1, 3)) == 0)
    cases.push_back({Path("user/null"), "the preferences file " + Path("user/null") + " is a character device"});
  const auto before = Fingerprints();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    std::string err;
    EXPECT_EQ(Game(Run({"--prefs", c.path}), &err), 2) << err;
    EXPECT_NE(err.find(c.message), std::string::npos) << err;
    EXPECT_EQ(Fingerprints(), before) << "nothing of the user's is touched, nor the player's own file";
  }
}

// An output path naming an input (by another spelling, a hard link or a symbolic link) would
// truncate it before it is read.
TEST_F(UserInputs, OutputThatIsAnInputIsRefusedBeforeAnythingIsWritten) {
  fs::create_hard_link(dir_ / "user" / "s.jsonl", dir_ / "user" / "script-link.jsonl");
  fs::create_symlink(dir_ / "user" / "levels" / "02-tiny.json", dir_ / "user" / "level-link.json");
  fs::create_directories(dir_ / "user" / "sub");
  const std::string prefs = Path("user/prefs.json"), script = Path("user/s.jsonl");
  const std::pair<std::string, std::string> cases[] = {
      {Path("user/./sub/../prefs.json"), "is the same file as --prefs " + prefs},
      {Path("user/script-link.jsonl"), "is the same file as --script " + script},
      {Path("user/level-link.json"), "is the same file as a level file " + Path("user/levels/02-tiny.json")},
  };
  const auto before = Fingerprints();
  for (const auto& [trace, message] : cases) {
    SCOPED_TRACE(trace);
    std::string err;
    EXPECT_EQ(Game(Run({"--prefs", prefs, "--script", script, "--trace", trace}), &err), 2) << err;
    EXPECT_NE(err.find("--trace " + trace + " " + message + "; it would be overwritten"), std::string::npos) << err;
    EXPECT_EQ(Fingerprints(), before);
  }
  // A preferences file not there yet, named twice; the positions file as an input, or as the trace.
  const std::pair<std::vector<std::string>, std::string> more[] = {
      {{"--prefs", Path("user/new.json"), "--trace", Path("user/sub/../new.json")},
       "--trace " + Path("user/sub/../new.json") + " is the same file as --prefs " + Path("user/new.json")},
      {{"--prefs", prefs, "--positions", Path("user/level-link.json")},
       "--positions " + Path("user/level-link.json") + " is the same file as a level file"},
      {{"--prefs", prefs, "--trace", Path("user/out.jsonl"), "--positions", Path("user/sub/../out.jsonl")},
       "--positions " + Path("user/sub/../out.jsonl") + " is the same file as --trace " + Path("user/out.jsonl")},
      {{"--prefs", prefs, "--script", script, "--screen", Path("user/script-link.jsonl")},
       "--screen " + Path("user/script-link.jsonl") + " is the same file as --script " + script},
  };
  for (const auto& [args, message] : more) {
    SCOPED_TRACE(message);
    std::string err;
    EXPECT_EQ(Game(Run(args), &err), 2) << err;
    EXPECT_NE(err.find(message), std::string::npos) << err;
    EXPECT_EQ(Fingerprints(), before);
  }
  // A screenshot is refused before a window opens.
  std::string err;
  EXPECT_EQ(Game({"--levels-dir", Path("user/levels"), "--prefs", prefs, "--script", script, "--screenshot",
                  Path("user/script-link.jsonl")},
                 &err),
            2)
      << err;
  EXPECT_NE(err.find("--screenshot " + Path("user/script-link.jsonl") + " is the same file as --script " + script),
            std::string::npos)
      << err;
  EXPECT_EQ(Fingerprints(), before);
}

TEST_F(UserInputs, NumbersOutsideTheirRangeExitTwoNamingOptionAndValue) {
  const std::string frames = "is not an integer from 0 to 1000000000";
  const std::string seconds = "is not a number from 0 to 10000000";
  const std::string seed = "is not an integer from 0 to 18446744073709551615";
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"--frames", "9223372036854775808"}, "--frames: \"9223372036854775808\" " + frames},
      {{"--frames", "1000000001"}, "--frames: \"1000000001\" " + frames},
      {{"--frames", ""}, "--frames: \"\" " + frames},
      {{"--frames", "-3"}, "--frames: \"-3\" " + frames},
      {{"--frames", "3.5"}, "--frames: \"3.5\" " + frames},
      {{"--seconds", "1e300"}, "--seconds: \"1e300\" " + seconds},
      {{"--seconds", "inf"}, "--seconds: \"inf\" " + seconds},
      {{"--seconds", "nan"}, "--seconds: \"nan\" " + seconds},
      {{"--seconds", "-1"}, "--seconds: \"-1\" " + seconds},
      {{"--seed", "-1"}, "--seed: \"-1\" " + seed},
      {{"--seed", "18446744073709551616"}, "--seed: \"18446744073709551616\" " + seed},
  };
  for (const auto& [args, message] : cases) {
    SCOPED_TRACE(args[0] + " " + args[1]);
    std::vector<std::string> all = args;
    all.insert(all.begin(), "--headless");
    all.insert(all.end(), {"--prefs", Path("user/prefs.json")});
    std::string err;
    EXPECT_EQ(Game(all, &err), 2) << err;
    EXPECT_EQ(err.rfind(message + "\n", 0), 0u) << err;
  }
  // The ends of each range are fine, and --help states the ranges.
  std::string err;
  EXPECT_EQ(
      Game(Run({"--prefs", Path("user/prefs.json"), "--seconds", "0.05", "--seed", "18446744073709551615"}), &err), 0)
      << err;
  EXPECT_NE(Read(dir_ / "out.txt").find("ran 3 frames"), std::string::npos);
  EXPECT_EQ(Game({"--help"}), 0);
  const std::string help = Read(dir_ / "out.txt");
  for (const std::string& range : {frames, seconds, seed}) EXPECT_NE(help.find(range.substr(7)), std::string::npos);
}

// Duplicate keys deep down, near 1 MiB of them: each fault's place once cost time in its depth
// squared (hours, gigabytes), and every one of them was printed.
TEST_F(UserInputs, LevelFileFullOfFaultsIsCheckedQuicklyAndReportsAHundred) {
  for (int depth : {30, 5000}) {
    SCOPED_TRACE(depth);
    std::string open, close, body;
    for (int i = 0; i < depth; ++i) open += "{\"l" + std::to_string(i) + "\": ", close += "}";
    while (body.size() < 900 * 1024) body += "\"k\": 1, ";
    Write("user/levels/02-tiny.json", open + "{" + body + "\"k\": 1}" + close);
    std::string err;
    EXPECT_EQ(Game({"--check-levels", Path("user/levels")}, &err), 2) << err.substr(0, 300);
    EXPECT_LT(std::count(err.begin(), err.end(), '\n'), 110) << err.substr(0, 300);
    if (depth <= 32) {
      EXPECT_NE(err.find(Path("user/levels/02-tiny.json") + ": \u2026 and "), std::string::npos);
    }
  }
}

TEST_F(UserInputs, ScriptThatIsNoRegularFileIsRefused) {
  fs::create_directories(dir_ / "user" / "folder");
  const std::pair<std::string, std::string> cases[] = {
      {Path("user/folder"), Path("user/folder") + ": script is a directory, not a regular file"},
      {"/dev/zero", "/dev/zero: script is a character device, not a regular file"},
  };
  const auto before = Fingerprints();
  for (const auto& [script, message] : cases) {
    std::string err;
    EXPECT_EQ(Game(Run({"--prefs", Path("user/prefs.json"), "--script", script}), &err), 2) << err;
    EXPECT_NE(err.find(message), std::string::npos) << err;
    EXPECT_EQ(Fingerprints(), before);
  }
}

TEST_F(UserInputs, OutputThatCannotBeWrittenExitsTwoWithTheReason) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  for (const char* output : {"trace", "positions", "screen"}) {
    std::string err;
    EXPECT_EQ(Game(Run({"--prefs", Path("user/prefs.json"), std::string("--") + output, "/dev/full"}), &err), 2) << err;
    EXPECT_NE(err.find(std::string("cannot write the ") + output + " file /dev/full: No space left on device"),
              std::string::npos)
        << err;
  }
}

// Messages quote the start of an offending value, never all of it.
TEST_F(UserInputs, EchoedValuesAreClipped) {
  const std::string huge(100000, 'z');
  Write("user/levels/02-tiny.json", json{{"levelCenter", {0, 1, 0}}, {"enemyCount", huge}, {huge, 1}}.dump());
  std::string err;
  EXPECT_EQ(Game({"--check-levels", Path("user/levels")}, &err), 2);
  EXPECT_NE(err.find("/enemyCount: "), std::string::npos) << err.substr(0, 500);
  EXPECT_LT(err.size(), 1000u) << err.substr(0, 500);
  EXPECT_EQ(Game({"--headless", "--bogus" + huge}, &err), 2);
  EXPECT_LT(err.size(), 1000u) << err.substr(0, 500);
}

}  // namespace
