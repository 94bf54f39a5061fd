// Scripted input files: good lines become events in file order; every bad line is reported
// with the file and its line number.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "app/script.h"
#include "tests/support/native_only.h"

namespace {

namespace fs = std::filesystem;

// Builds a line that is valid JSON with a good frame and down, so that the depth under x is what
// gets it refused; Deep(2) puts [[]] there. The count must not be negative, since std::string
// takes it as an unsigned length.
std::string Deep(int levels) {
  return "{\"frame\": 9, \"down\": true, \"x\": " + std::string(levels, '[') + std::string(levels, ']') + "}";
}

// Gives the parser what it checks names and positions against: a test for known buttons and the
// screen size. FireButton fails the first, an x of 541 the second.
app::ScriptRules Rules() {
  return {[](std::string_view name) { return name == "StartButton" || name == "NextButton"; }, {540.0f, 960.0f}};
}

TEST(Script, ReadsEventsInFileOrder) {
  // Varies the layout too: leading spaces, a CRLF ending and a last line without a newline. Frames
  // 3 and 12 appear twice, so equal frames are in order, and [0, 960] sits on the screen's edges,
  // which count as inside.
  const char* text =
      "# a comment, then a blank line\n"
      "\n"
      "{\"frame\": 3, \"pointer\": [270, 480], \"down\": true}\n"
      "{\"frame\": 3, \"press\": \"StartButton\"}\n"
      "  {\"frame\": 9, \"down\": false}\r\n"
      "{\"frame\": 12, \"pointer\": [0, 960]}\n"
      "{\"frame\": 12, \"damage\": -1.5}";
  std::vector<app::ScriptError> errors;
  std::vector<app::ScriptEvent> events = app::ParseScript(text, "s.jsonl", Rules(), errors);
  // The streamed part is evaluated only when the check fails, so errors[0] is not read from an
  // empty vector.
  ASSERT_TRUE(errors.empty()) << errors[0].ToString();
  // Seven lines less the comment and the blank one make five events. ASSERT ends the test on
  // another count, before the indexing below.
  ASSERT_EQ(events.size(), 5u);

  EXPECT_EQ(events[0].frame, 3);
  EXPECT_EQ(events[0].line, 3);
  EXPECT_FALSE(events[0].isPress);
  EXPECT_TRUE(events[0].hasPosition && events[0].hasDown && events[0].down);
  EXPECT_EQ(events[0].position, host::Vec2(270, 480));

  EXPECT_TRUE(events[1].isPress);
  EXPECT_EQ(events[1].button, "StartButton");

  EXPECT_EQ(events[2].frame, 9);
  EXPECT_FALSE(events[2].hasPosition);  // keeps the last position
  EXPECT_TRUE(events[2].hasDown && !events[2].down);

  EXPECT_EQ(events[3].line, 6);
  EXPECT_FALSE(events[3].hasDown);  // keeps the button as it was

  EXPECT_TRUE(events[4].isDamage);
  EXPECT_FALSE(events[4].isPress || events[4].hasPosition || events[4].hasDown);
  EXPECT_EQ(events[4].damage, -1.5f);  // a heal
}

TEST(Script, ReportsEveryBadLineWithItsNumber) {
  const std::string text =
      "{\"frame\": 5, \"press\": \"FireButton\"}\n"                  // 1: unknown button
      "{\"frame\": 4, \"down\": true}\n"                             // 2: goes back in time
      "{\"frame\": 6, \"pointer\": [541, 10]}\n"                     // 3: off the screen
      "{\"frame\": 6,}\n"                                            // 4: not JSON
      "{\"pointer\": [1, 1]}\n"                                      // 5: no frame
      "{\"frame\": 0, \"down\": false}\n"                            // 6: frames start at 1
      "{\"frame\": 7}\n"                                             // 7: nothing to do
      "{\"frame\": 7, \"down\": \"yes\", \"hold\": 1}\n"             // 8: two faults
      "{\"frame\": 8, \"press\": \"NextButton\", \"down\": true}\n"  // 9: mixed
      "[1, 2]\n"                                                     // 10: not an object
      "{\"frame\": 9, \"down\": true, \"down\": false}\n"            // 11: a key twice
      "{\"frame\": 9, \"damage\": \"lots\"}\n"                       // 12: not a number
      "{\"frame\": 9, \"damage\": 1e9}\n"                            // 13: too much
      "{\"frame\": 9, \"damage\": 2, \"down\": true}\n"              // 14: mixed
      "{\"frame\": 9, \"down\": true, \"x\": 1e999}\n"               // 15: a number beyond a double
      + Deep(75000) + "\n";                                          // 16: nested 75,000 deep
  std::vector<app::ScriptError> errors;
  std::vector<app::ScriptEvent> events = app::ParseScript(text, "bad.jsonl", Rules(), errors);
  EXPECT_TRUE(events.empty());

  std::vector<std::string> lines;
  for (const auto& e : errors) lines.push_back(e.ToString());
  const std::vector<std::string> expected{
      "bad.jsonl:1: /press: unknown button \"FireButton\"",
      "bad.jsonl:2: frame 4 comes after frame 5 (line 1); lines must be in frame order",
      "bad.jsonl:3: /pointer: [541,10] is off the 540 x 960 screen",
      "bad.jsonl:4: not JSON: parse error at column 13: syntax error while parsing object key - unexpected '}'; "
      "expected string literal",
      "bad.jsonl:5: /frame: missing required field",
      "bad.jsonl:6: /frame: out of range: 0 (expected an integer from 1 to 1000000000)",
      "bad.jsonl:7: nothing to do: give \"pointer\" and/or \"down\", \"press\" or \"damage\"",
      "bad.jsonl:8: /down: expected a boolean, got a string",
      "bad.jsonl:8: /hold: unknown key",  // five keys are too many to list
      "bad.jsonl:9: a press line takes no \"pointer\" or \"down\"; give them on a line of their own",
      "bad.jsonl:10: expected an object, got an array",
      "bad.jsonl:11: /down: duplicate key (only the last one would count)",
      "bad.jsonl:12: /damage: expected a number, got a string",
      "bad.jsonl:13: /damage: out of range: 1000000000.0 (expected a number from -1000000 to 1000000)",
      "bad.jsonl:14: a damage line takes nothing else; give the rest on lines of their own",
      "bad.jsonl:15: number out of range at column 37: 1e999",
      "bad.jsonl:16: /x/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0: nested deeper than 32 arrays "
      "and objects",
  };
  // Comparing whole vectors checks wording, order and count at once, so an extra report fails as a
  // missing one does.
  EXPECT_EQ(lines, expected);
}

// Only a regular file up to the cap is read: a directory is no empty script, /dev/zero is not
// read until memory runs out, a FIFO is not waited on.
TEST(Script, OnlyARegularFileUpToTheCapIsRead) {
  ORBIT_NATIVE_ONLY("FIFOs");
  // The process id keeps test processes running at the same time out of each other's folder.
  const fs::path dir = fs::temp_directory_path() / ("orbit-script-" + std::to_string(::getpid()));
  // Clears what an earlier run with the same id may have left; mkfifo fails if its path already
  // exists.
  fs::remove_all(dir);
  fs::create_directories(dir / "folder");
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0644), 0);
  {
    // The inner scope closes the stream, which flushes the line to disk before the file is
    // resized. The line itself is valid, so only the size can be at fault.
    std::ofstream big(dir / "big.jsonl");
    big << "{\"frame\": 1, \"down\": true}\n";
  }
  fs::resize_file(dir / "big.jsonl", app::kMaxScriptBytes + 1);  // sparse: costs no disk
  const std::pair<fs::path, std::string> cases[] = {
      {"/nonexistent/script.jsonl", "script cannot be opened: No such file or directory"},
      {dir / "folder", "script is a directory, not a regular file"},
      {"/dev/zero", "script is a character device, not a regular file"},
      {dir / "fifo", "script is a FIFO, not a regular file"},
      {dir / "big.jsonl", "script is 16777217 bytes, over the limit of 16 MiB (16777216 bytes)"},
  };
  for (const auto& [path, message] : cases) {
    // A fresh list for each case, so that the count of one below belongs to this path alone.
    std::vector<app::ScriptError> errors;
    EXPECT_TRUE(app::ReadScript(path, Rules(), errors).empty());
    ASSERT_EQ(errors.size(), 1u) << path;
    // A fault of the whole file has no line number, so the path is followed directly by the
    // message.
    EXPECT_EQ(errors[0].ToString(), path.string() + ": " + message);
  }
  fs::remove_all(dir);
}

TEST(Script, ManyFaultsReportTheFirstHundredThenACount) {
  std::string text;
  // Each name is 100000 / 5000 = 20 letters long, and none is a known button, so every line gives
  // one fault.
  for (int i = 0; i < 5000; ++i) text += "{\"frame\": 1, \"press\": \"" + std::string(100000 / 5000, 'x') + "\"}\n";
  std::vector<app::ScriptError> errors;
  app::ParseScript(text, "many.jsonl", Rules(), errors);
  // The extra entry is the closing summary: 100 faults are kept and 5000 - 100 = 4900 are only
  // counted.
  ASSERT_EQ(errors.size(), app::kMaxScriptFaults + 1);
  EXPECT_EQ(errors[99].ToString(), "many.jsonl:100: /press: unknown button \"" + std::string(20, 'x') + "\"");
  EXPECT_EQ(errors.back().ToString(), "many.jsonl: \u2026 and 4900 more faults");
  // CountFaults takes the summary for the number it stands for, 100 + 4900, not for one more
  // entry.
  EXPECT_EQ(app::CountFaults(errors), 5000u);
}

TEST(Script, EchoedValuesAreClipped) {
  std::vector<app::ScriptError> errors;
  app::ParseScript("{\"frame\": 1, \"press\": \"" + std::string(100000, 'B') + "\"}", "s.jsonl", Rules(), errors);
  ASSERT_EQ(errors.size(), 1u);
  // The first 64 letters are kept and the ellipsis goes inside the quotes. The message field is
  // compared alone, without file and line.
  EXPECT_EQ(errors[0].message, "unknown button \"" + std::string(64, 'B') + "\u2026\"");
}

}  // namespace
