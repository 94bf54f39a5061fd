// The shared JSON reader: faults at their JSON pointers, the field getters' kinds and ranges,
// unknown keys, and clipped echoes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/json/json_document.h"
#include "host/json/json_fields.h"

namespace host {
namespace {

using nlohmann::json;

// Flattens the kept faults to "pointer: message", so one comparison covers place, wording and
// order. Faults beyond the list's limit do not show up here.
std::vector<std::string> Lines(const JsonFaults& faults) {
  std::vector<std::string> lines;
  for (const JsonFault& f : faults.kept()) lines.push_back(f.pointer + ": " + f.message);
  return lines;
}

TEST(JsonDocument, DuplicateKeysAreFaultsAtTheirEscapedPlace) {
  JsonFaults faults;
  json value;
  // A JSON pointer writes "/" within a key as ~1 and "~" as ~0, so "a/b" becomes a~1b and "x~"
  // becomes x~0, with the array index 0 between them. The parse still succeeds despite the faults.
  // The inner "k" belongs to another object and is no duplicate.
  ASSERT_TRUE(ParseJson(R"({"a/b": [{"x~": 1, "x~": 2}], "k": 1, "k": {"k": 3}})", value, faults));
  EXPECT_EQ(Lines(faults), (std::vector<std::string>{"/a~1b/0/x~0: duplicate key (only the last one would count)",
                                                     "/k: duplicate key (only the last one would count)"}));
  EXPECT_EQ(value["k"], json({{"k", 3}})) << "the last one is kept";

  JsonFaults none;
  JsonReadOptions lenient;
  // Only the reporting is switched off; the last value still wins.
  lenient.duplicateKeysAreFaults = false;
  EXPECT_TRUE(ParseJson(R"({"k": 1, "k": 2})", value, none, lenient));
  EXPECT_TRUE(none.empty());
  EXPECT_EQ(value["k"], 2);
}

TEST(JsonDocument, SyntaxFaultsGiveTheLibrarysLineAndColumn) {
  for (const char* text :
       {"{\n  \"a\": 1,\n}", "{\"a\": tru}", "", "[1] [2]", "\n\n  {\"a\": \"\\u12\"}", "[1,\n2,\n"}) {
    SCOPED_TRACE(text);
    std::string library;
    try {
      // The expected text comes from the library's own exception, so the test does not depend on
      // its exact wording.
      library = json::parse(text).dump();  // never reached: each text is bad
    } catch (const json::parse_error& e) {
      library = "not JSON: " + JsonErrorText(e);
    }
    JsonFaults faults;
    // Starts as a non-null value, so the null check below proves that a failed parse clears the
    // output.
    json value = 5;
    EXPECT_FALSE(ParseJson(text, value, faults));
    EXPECT_TRUE(value.is_null());
    ASSERT_EQ(faults.count(), 1u);
    EXPECT_EQ(faults.kept()[0].pointer, "");
    EXPECT_EQ(faults.kept()[0].message, library);
  }
  JsonFaults faults;
  json value;
  JsonReadOptions oneLine;
  oneLine.oneLine = true;
  EXPECT_FALSE(ParseJson("{\"frame\": 6,}", value, faults, oneLine));
  // The brace after the trailing comma is the 13th character. With oneLine set the message gives
  // the column alone; rfind from position 0 is a prefix test that leaves the rest of the wording
  // open.
  EXPECT_EQ(faults.kept().at(0).message.rfind("not JSON: parse error at column 13: syntax error", 0), 0u)
      << faults.kept()[0].message;
}

// The library throws out_of_range for such numbers, not the parse_error it uses for bad syntax, so
// they need handling of their own.
TEST(JsonDocument, NumbersBeyondADoubleAreAFaultNotAThrow) {
  for (const char* text : {"{\"x\": 1e999}", "[-1e400]",
                           "{\"a\": {\"b\": [1, 2, 1"
                           "0000000000e999]}}"}) {
    SCOPED_TRACE(text);
    JsonFaults faults;
    json value;
    EXPECT_FALSE(ParseJson(text, value, faults));
    ASSERT_EQ(faults.count(), 1u);
    EXPECT_EQ(faults.kept()[0].message.rfind("number out of range at line 1, column ", 0), 0u)
        << faults.kept()[0].message;
  }
}

TEST(JsonDocument, NestingIsBoundedWherever) {
  auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
  JsonFaults faults;
  json value;
  EXPECT_TRUE(ParseJson(nested(kMaxJsonDepth), value, faults));
  EXPECT_TRUE(faults.empty());
  // One level too many tests the limit itself; 75000 tests that very deep input ends in the same
  // single fault.
  for (int depth : {kMaxJsonDepth + 1, 75000}) {
    JsonFaults deep;
    EXPECT_FALSE(ParseJson(nested(depth), value, deep));
    ASSERT_EQ(deep.count(), 1u);
    const JsonFault& f = deep.kept()[0];
    // Each enclosing array adds "/0", two characters, to the pointer. The first array too deep
    // sits inside 32 others, so its pointer has 64.
    EXPECT_EQ(f.pointer.size(), 2u * kMaxJsonDepth) << "the place of the array one too deep";
    EXPECT_EQ(f.message, "nested deeper than 32 arrays and objects");
  }
  JsonFaults objects;
  std::string deepObjects;
  for (int i = 0; i < 40; ++i) deepObjects += "{\"k\": ";
  // Objects count towards the same limit, and 40 of them still give one fault because the parse
  // ends there.
  EXPECT_FALSE(ParseJson(deepObjects + "1" + std::string(40, '}'), value, objects));
  EXPECT_EQ(objects.count(), 1u);
}

TEST(JsonDocument, FaultListKeepsTheFirstAndCountsTheRest) {
  std::string text = "{";
  for (int i = 0; i < 1000; ++i) text += "\"k\": 1, ";
  text += "\"k\": 1}";
  JsonFaults faults(10);
  json value;
  EXPECT_TRUE(ParseJson(text, value, faults));
  // The text holds "k" 1001 times. The first is no duplicate, which leaves 1000 faults: 10 kept
  // and 990 only counted.
  EXPECT_EQ(faults.count(), 1000u);
  EXPECT_EQ(faults.kept().size(), 10u);
  EXPECT_EQ(faults.dropped(), 990u);
  EXPECT_TRUE(faults.full());
}

TEST(JsonFields, EachGetterChecksItsKindAndRange) {
  const json value = json::parse(R"({"n": 2.5, "i": 3.0, "f": 3.5, "b": "yes", "s": 7, "e": "Laser",
                                     "v": [1, 2], "w": [1, "x", 99], "o": 1, "far": 1e300, "nn": 1, "ok": true})");
  JsonFaults faults;
  // The last argument is the place of this object in the whole document and is put in front of
  // each fault's pointer.
  JsonFields f(faults, value, "/item");
  double n = 0;
  int i = 0, e = -1, far = 0;
  float farFloat = 0;
  bool b = false, ok = false;
  std::string s;
  std::array<float, 3> v{}, w{};
  EXPECT_TRUE(f.Number("n", n, Range{0, 10}));
  // 3.0 passes as an integer because it has no fraction; 3.5 on the next line does not.
  EXPECT_TRUE(f.Integer("i", i, Range{0, 10}));
  EXPECT_FALSE(f.Integer("f", i, Range{0, 10}));
  EXPECT_FALSE(f.Bool("b", b));
  EXPECT_FALSE(f.String("s", s));
  EXPECT_FALSE(f.Name("e", e, std::array<const char*, 2>{"Bullet", "Box"}));
  EXPECT_FALSE(f.Numbers("v", v, Range{0, 10}));
  // Each bad element gets its own fault: the string at index 1 does not keep 99 at index 2 from
  // being reported.
  EXPECT_FALSE(f.Numbers("w", w, Range{0, 10}));
  EXPECT_FALSE(f.Object("o").ok());
  // Even with kAnyNumber the type of the output sets the limits, so the same 1e300 fails for an
  // int and for a float with different ranges in the message.
  EXPECT_FALSE(f.Integer("far", far, kAnyNumber)) << "an int holds no 1e300";
  EXPECT_FALSE(f.Number("far", farFloat, kAnyNumber)) << "nor does a float";
  EXPECT_FALSE(f.Number("missing", n, Range{0, 1}, Need::Required));
  EXPECT_TRUE(f.Bool("ok", ok));
  // Must follow the getters: the names they asked for are the known ones, and any key left over is
  // a fault. Here that is "nn".
  f.Finish();
  EXPECT_EQ(n, 2.5);
  // Still the 3 read from "i"; the failed read of "f" into the same variable did not touch it.
  EXPECT_EQ(i, 3);
  EXPECT_EQ(e, -1) << "outputs stay as they were on a fault";
  EXPECT_EQ(Lines(faults), (std::vector<std::string>{
                               "/item/f: expected an integer, got 3.5",
                               "/item/b: expected a boolean, got a string",
                               "/item/s: expected a string, got a number",
                               "/item/e: unknown value \"Laser\" (expected one of Bullet, Box)",
                               "/item/v: expected an array of 3 numbers, got 2 values",
                               "/item/w/1: expected a number, got a string",
                               "/item/w/2: out of range: 99 (expected a number from 0 to 10)",
                               "/item/o: expected an object, got a number",
                               "/item/far: out of range: 1e+300 (expected an integer from -2147483648 to 2147483647)",
                               "/item/far: out of range: 1e+300 (expected a number from -3.4028234663852886e+38 to "
                               "3.4028234663852886e+38)",
                               "/item/missing: missing required field",
                               "/item/nn: unknown key (did you mean \"n\"?)",
                           }));
}

TEST(JsonFields, UnknownKeysSuggestAClosePlaceOrListAFewFields) {
  const json value = json::parse(R"({"frme": 1, "hold": 2, "frame": 3})");
  JsonFaults faults;
  JsonFields f(faults, value, "");
  long long frame = 0;
  bool down = false;
  f.Integer("frame", frame, Range{1, 10});
  // "down" is not in the object. A field is optional unless Need::Required is passed, so this adds
  // no fault, yet it makes the name known for the list in the message about "hold".
  f.Bool("down", down);
  f.Finish();
  // "frme" is close enough to "frame" for a suggestion; "hold" is close to neither name, so both
  // are listed.
  EXPECT_EQ(Lines(faults), (std::vector<std::string>{"/frme: unknown key (did you mean \"frame\"?)",
                                                     "/hold: unknown key (expected frame or down)"}));
}

TEST(JsonMessages, EchoesAreClippedAtACharacterBoundary) {
  EXPECT_EQ(Clip("short"), "short");
  // The euro sign takes three bytes in UTF-8, here bytes 64 to 66. A cut at 64 would split it, so
  // the clip falls back to 63 and appends the ellipsis.
  const std::string euros = std::string(63, 'a') + "\u20ac\u20ac";  // the cut falls inside the first euro sign
  EXPECT_EQ(Clip(euros), std::string(63, 'a') + "\u2026");
  // The limit applies to the text inside the quotes; the quotes and the ellipsis come on top.
  EXPECT_EQ(Quote(std::string(100, 'k')), "\"" + std::string(64, 'k') + "\u2026\"");
  // The dumped array is 201 bytes long; 64 are kept and the ellipsis adds its three UTF-8 bytes.
  EXPECT_EQ(Echo(json(std::vector<int>(100, 7))).size(), 64u + 3u);
  // Only the key being joined is clipped, not the pointer before it.
  EXPECT_EQ(JoinPointer("/a", std::string(100, 'k')), "/a/" + std::string(64, 'k') + "\u2026");
}

}  // namespace
}  // namespace host
