// Scripted input files: good lines become events in file order; every bad line is reported
// with the file and its line number.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/script.h"

namespace {

app::ScriptRules Rules() {
  return {[](std::string_view name) { return name == "StartButton" || name == "NextButton"; }, {540.0f, 960.0f}};
}

TEST(Script, ReadsEventsInFileOrder) {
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
  ASSERT_TRUE(errors.empty()) << errors[0].ToString();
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
  const char* text =
      "{\"frame\": 5, \"press\": \"FireButton\"}\n"       // 1: unknown button
      "{\"frame\": 4, \"down\": true}\n"                  // 2: goes back in time
      "{\"frame\": 6, \"pointer\": [541, 10]}\n"          // 3: off the screen
      "{\"frame\": 6,}\n"                                 // 4: not JSON
      "{\"pointer\": [1, 1]}\n"                           // 5: no frame
      "{\"frame\": 0, \"down\": false}\n"                 // 6: frames start at 1
      "{\"frame\": 7}\n"                                  // 7: nothing to do
      "{\"frame\": 7, \"down\": \"yes\", \"hold\": 1}\n"  // 8: two faults
      "{\"frame\": 8, \"press\": \"NextButton\", \"down\": true}\n"  // 9: mixed
      "[1, 2]\n"                                          // 10: not an object
      "{\"frame\": 9, \"down\": true, \"down\": false}\n"     // 11: a key twice
      "{\"frame\": 9, \"damage\": \"lots\"}\n"              // 12: not a number
      "{\"frame\": 9, \"damage\": 1e9}\n"                   // 13: too much
      "{\"frame\": 9, \"damage\": 2, \"down\": true}\n";    // 14: mixed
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
  };
  EXPECT_EQ(lines, expected);
}

TEST(Script, MissingFileIsAnError) {
  std::vector<app::ScriptError> errors;
  app::ReadScript("/nonexistent/script.jsonl", Rules(), errors);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].ToString(), "/nonexistent/script.jsonl: cannot open the script");
}

}  // namespace
