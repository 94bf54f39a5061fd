// The level check: each kind of bad file is reported with its file, JSON pointer and fault,
// all faults at once; good files are read into the values they say; the shipped levels pass.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "content/level_file.h"
#include "tests/support/native_only.h"

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// A small level with one of everything, so a fault can be placed in any section.
json GoodLevel() {
  // The entries refer to each other on purpose: top counts on tower, which is listed after it, and
  // the second pickup names g1, a guard nested inside a hostage. Cases reach into these arrays by
  // index and expect pointers such as /enemies/2/reward, so adding or moving an entry here breaks
  // them.
  return json::parse(R"({
    "timeBeforeWinScreen": 2.5,
    "moneyForLevel": 80,
    "_lootLimit": 2,
    "levelCenter": [1, 2, 3],
    "distanceFromCenter": 10,
    "rotationLimit": [-20, 30],
    "heightLimit": [-1, 4],
    "enemyCount": 3,
    "blockColor": [0, 46, 76, 1],
    "groundColor": [255, 0, 51],
    "skyColor": [0, 0, 255],
    "horizonColor": [102, 204, 255],
    "blocks": [
      {"id": "ground", "position": [0, -0.5, 0], "size": [10, 1, 10]},
      {"id": "b1", "position": [0, 0.5, 0], "destroyable": true},
      {"id": "b2", "position": [0, 1.5, 0], "rotation": [0, 45, 0]}
    ],
    "structures": [
      {"id": "top", "blocks": ["b2"], "structures": ["tower"]},
      {"id": "tower", "blocks": ["b1", "b2"], "blocksToFall": 2}
    ],
    "enemies": [
      {"id": "e1", "position": [0, 2, 0], "gun": {}},
      {"id": "e2", "position": [2, 0, 0], "yaw": 90, "gun": {"eProjType": "Rocket", "ignoreWhenAim": [3, 5]}},
      {"id": "e3", "position": [-2, 0, 0], "isBoss": true, "reward": 20, "healthPoints": 30,
       "gun": {"eProjType": "Box", "isAnimationShooting": true, "damage": 3}}
    ],
    "loot": [
      {"upgradeType": "head", "enemy": "e1"},
      {"position": [1, 0, 1], "speed": 5}
    ],
    "healthPickups": [
      {"enemy": "e2"},
      {"guard": "g1", "healPower": 2}
    ],
    "hostages": [
      {"id": "h1", "position": [3, 0, 3], "jumpPoint": [5, 0, 5], "guard": {"id": "g1", "position": [3, 0, 2]}}
    ],
    "glassPanes": [
      {"position": [0, 1, 4], "shardColumns": 2, "shardRows": 0}
    ],
    "killZone": {"position": [0, -5, 0], "size": [50, 1, 50]}
  })");
}

// Throws the parsed level away and keeps the faults. The path is a label that comes back in each
// fault's file, while the text itself comes from memory.
std::vector<content::LevelError> Check(const std::string& text) {
  std::vector<content::LevelError> errors;
  content::ParseLevel(text, "levels/07-test.json", "07-test", errors);
  return errors;
}

// The pointer must match exactly, but the fault may sit anywhere in the message, so a case pins
// down the telling words and leaves the rest free to change.
struct Expected {
  std::string pointer;
  std::string fault;  // a part of the message
};

// The text is held as a function so that a document is built when its case runs, not while the
// tests are being registered. NestedTooDeep, for one, makes 150000 brackets.
struct BadCase {
  const char* name;
  std::function<std::string()> text;
  std::vector<Expected> faults;  // all of them, in the order reported
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of the
// struct's raw bytes, so it has to stay in the same namespace as BadCase.
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

// Each call edits a fresh copy, so no case sees another's change. The library keeps object keys
// sorted, which means the dumped text does not follow the order written in GoodLevel. An object
// also holds a key once, so a repeated key cannot be made this way.
std::string With(const std::function<void(json&)>& change) {
  json level = GoodLevel();
  change(level);
  return level.dump(2);
}

class BadLevel : public testing::TestWithParam<BadCase> {};

// Compares the whole fault list, in order, with the case's own. A fault too many fails just as a
// missing one does, which keeps one mistake from setting off unrelated reports.
TEST_P(BadLevel, IsReportedWithFilePointerAndFault) {
  const BadCase& c = GetParam();
  std::vector<content::LevelError> errors = Check(c.text());
  std::string all;
  for (const auto& e : errors) all += e.ToString() + "\n";
  // This has to be an ASSERT: the loop below indexes both lists with one counter and would run
  // past the shorter one if the sizes differed.
  ASSERT_EQ(errors.size(), c.faults.size()) << all;
  for (std::size_t i = 0; i < errors.size(); ++i) {
    EXPECT_EQ(errors[i].file, "levels/07-test.json");
    EXPECT_EQ(errors[i].pointer, c.faults[i].pointer) << all;
    EXPECT_NE(errors[i].message.find(c.faults[i].fault), std::string::npos) << all;
    // Searching backwards from position 0 can match at the start and nowhere else, so this asks
    // whether the text begins with the file name.
    EXPECT_EQ(errors[i].ToString().rfind("levels/07-test.json: ", 0), 0u) << all;
  }
}

// The lambda at the end turns each case's name into the test's name, so names must be unique and
// made of letters, digits or underscores. MoreEnemiesToKillThanListed sets the count to 4 against
// three listed enemies, which also shows that the hostage's guard does not count towards the
// total.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadLevel,
    testing::Values(
        BadCase{"NotJson",
                [] { return std::string("{\n  \"enemyCount\": 1,\n}\n"); },
                {{"", "not JSON: parse error at line 3, column 1"}}},
        BadCase{"NotAnObject", [] { return std::string("[1, 2]"); }, {{"", "expected an object, got an array"}}},
        BadCase{"NumberBeyondADouble",
                [] { return std::string("{\"levelCenter\": [0, 0, 1e999], \"enemyCount\": 0}"); },
                {{"", "number out of range at line 1, column 28: 1e999"}}},
        BadCase{"NestedTooDeep",
                [] { return "{\"enemyCount\": 0, \"x\": " + std::string(75000, '[') + std::string(75000, ']') + "}"; },
                {{"/x" +
                      [] {
                        // The outer object is depth 1 and the array at /x is depth 2, so each
                        // further /0 adds one. With 31 of them the depth is 33, the first past the
                        // limit of 32, and that is where the single fault is placed.
                        std::string p;
                        for (int i = 0; i < 31; ++i) p += "/0";
                        return p;
                      }(),
                  "nested deeper than 32 arrays and objects"}}},
        BadCase{"MissingField",
                [] { return With([](json& l) { l.erase("enemyCount"); }); },
                {{"/enemyCount", "missing required field"}}},
        BadCase{"MissingNestedField",
                [] { return With([](json& l) { l["hostages"][0]["guard"].erase("position"); }); },
                {{"/hostages/0/guard/position", "missing required field"}}},
        BadCase{"MistypedField",
                [] { return With([](json& l) { l["moneyForLevel"] = "50"; }); },
                {{"/moneyForLevel", "expected an integer, got a string"}}},
        BadCase{"FractionForInteger",
                [] { return With([](json& l) { l["_lootLimit"] = 2.5; }); },
                {{"/_lootLimit", "expected an integer, got 2.5"}}},
        BadCase{"ShortVector",
                [] { return With([](json& l) {
                       // A braced list of plain numbers becomes a JSON array, here [1, 2]. The
                       // fault points at the array itself, unlike a wrong element, whose index is
                       // added to the pointer.
                       l["levelCenter"] = {1, 2};
                     }); },
                {{"/levelCenter", "expected an array of 3 numbers, got 2 values"}}},
        BadCase{"MistypedVectorElement",
                [] { return With([](json& l) { l["blocks"][1]["position"][2] = nullptr; }); },
                {{"/blocks/1/position/2", "expected a number, got null"}}},
        BadCase{"OutOfRange",
                [] { return With([](json& l) { l["enemies"][2]["reward"] = -5; }); },
                {{"/enemies/2/reward", "out of range: -5 (expected an integer from 0 to 1000000)"}}},
        BadCase{"ExclusiveBound",
                [] { return With([](json& l) { l["distanceFromCenter"] = 0; }); },
                {{"/distanceFromCenter", "expected a number above 0 up to 1000"}}},
        BadCase{"LimitsReversed",
                [] { return With([](json& l) {
                       // One fault is expected, so both numbers must be acceptable by themselves
                       // and just their order is refused.
                       l["heightLimit"] = {5, -5};
                     }); },
                {{"/heightLimit", "min 5 is above max -5"}}},
        BadCase{
            "UnknownEnumName",
            [] { return With([](json& l) { l["enemies"][0]["gun"]["eProjType"] = "Laser"; }); },
            {{"/enemies/0/gun/eProjType", "unknown value \"Laser\" (expected one of Bullet, Grenade, Rocket, Box)"}}},
        BadCase{"UnknownKey",
                [] { return With([](json& l) { l["monyForLevel"] = 5; }); },
                {{"/monyForLevel", "unknown key (did you mean \"moneyForLevel\"?)"}}},
        BadCase{"UnknownNestedKey",
                [] { return With([](json& l) { l["enemies"][1]["gun"]["ammo"] = 5; }); },
                {{"/enemies/1/gun/ammo", "unknown key"}}},
        BadCase{"DuplicateKey",
                [] {
                  // The second key is spliced into the finished text, because a json object could
                  // not hold both. The result reads "enemyCount":9,"enemyCount":3, and it must
                  // give one fault even though both values are well-formed integers.
                  std::string text = GoodLevel().dump();
                  return text.replace(text.find("\"enemyCount\""), 0, "\"enemyCount\":9,");
                },
                {{"/enemyCount", "duplicate key"}}},
        BadCase{"DuplicateId",
                [] { return With([](json& l) { l["enemies"][1]["id"] = "b1"; }); },
                // The enemy is gone from the ids, so the pickup that named it fails as well.
                {{"/enemies/1/id", "duplicate id \"b1\" (first used at /blocks/1/id)"},
                 {"/healthPickups/0/enemy", "no enemy has the id \"e2\""}}},
        BadCase{"UnknownReference",
                [] { return With([](json& l) { l["loot"][0]["enemy"] = "nobody"; }); },
                {{"/loot/0/enemy", "no enemy has the id \"nobody\""}}},
        BadCase{"WrongKindOfReference",
                [] { return With([](json& l) { l["structures"][1]["blocks"][0] = "e1"; }); },
                {{"/structures/1/blocks/0", "\"e1\" is an enemy, expected a block"}}},
        BadCase{"ListedTwice",
                [] { return With([](json& l) { l["structures"][1]["blocks"][1] = "b1"; }); },
                {{"/structures/1/blocks/1", "\"b1\" is listed twice"}}},
        BadCase{"StructureOnItself",
                [] { return With([](json& l) { l["structures"][1]["structures"] = {"tower"}; }); },
                {{"/structures/1/structures", "cannot count on itself"}}},
        BadCase{"UnreachableStructureThreshold",
                [] { return With([](json& l) { l["structures"][0]["structuresToFall"] = 2; }); },
                {{"/structures/0/structuresToFall", "could never collapse"}}},
        BadCase{"LootBothPlaces",
                [] { return With([](json& l) {
                       l["loot"][0]["position"] = {0, 0, 0};
                     }); },
                {{"/loot/0", "not both"}}},
        BadCase{"PickupWithoutOwner",
                [] { return With([](json& l) { l["healthPickups"][1].erase("guard"); }); },
                {{"/healthPickups/1/enemy", "missing required field"}}},
        BadCase{"NegativeFirstShotSpread",
                [] { return With([](json& l) { l["enemies"][0]["gun"]["firstShotSpread"] = -0.5; }); },
                {{"/enemies/0/gun/firstShotSpread", "out of range: -0.5"}}},
        BadCase{"LookColoursOutOfRangeShortOrMisspelt",
                [] {
                  // Three different mistakes in three colours. The short array is reported at the
                  // colour, the bad component at its index, and the misspelt key at the wrong name
                  // with the right one suggested. The erased horizonColor adds no fault of its
                  // own, since the look's colours are optional.
                  return With([](json& l) {
                    l["groundColor"] = {1, 2};
                    l["skyColor"] = {0, 300, 0};
                    l.erase("horizonColor");
                    l["horizonColour"] = {0, 0, 0};
                  });
                },
                {{"/groundColor", "3"}, {"/skyColor/1", "out of range: 300"}, {"/horizonColour", "horizonColor"}}},
        BadCase{"MoreEnemiesToKillThanListed",
                [] { return With([](json& l) { l["enemyCount"] = 4; }); },
                {{"/enemyCount", "could never be won"}}},
        BadCase{"SeveralFaultsAllReported",
                [] {
                  // The expected order is neither the order of these edits nor that of the dumped
                  // keys: timeBeforeWinScreen comes before levelCenter, and the unknown key of the
                  // outer object comes after the faults inside the sections. The fault list below
                  // must change if the reader checks its fields in another order.
                  return With([](json& l) {
                    l.erase("levelCenter");
                    l["timeBeforeWinScreen"] = true;
                    l["enemies"][2]["reward"] = -1;
                    l["glassPanes"][0]["shardRows"] = 11;
                    l["killZone"]["colour"] = "red";
                    l["extra"] = 1;
                  });
                },
                {{"/timeBeforeWinScreen", "expected a number, got a boolean"},
                 {"/levelCenter", "missing required field"},
                 {"/enemies/2/reward", "out of range"},
                 {"/glassPanes/0/shardRows", "out of range: 11"},
                 {"/killZone/colour", "unknown key"},
                 {"/extra", "unknown key"}}}),
    [](const testing::TestParamInfo<BadCase>& info) { return std::string(info.param.name); });

// Covers what the reader turns into something else, such as ids into indices, lists into bit masks
// and bytes into floats, as well as values copied straight across.
TEST(LevelFile, GoodLevelIsReadIntoItsValues) {
  std::vector<content::LevelError> errors;
  auto level = content::ParseLevel(GoodLevel().dump(), "07-test.json", "07-test", errors);
  // The level can be missing for a reason that left no fault behind, so the message checks for an
  // empty list before it takes the first one.
  ASSERT_TRUE(level) << (errors.empty() ? "" : errors[0].ToString());
  EXPECT_EQ(level->name, "07-test");
  EXPECT_FLOAT_EQ(level->timeBeforeWinScreen, 2.5f);
  EXPECT_EQ(level->moneyForLevel, 80);
  EXPECT_EQ(level->lootLimit, 2);
  EXPECT_EQ(level->center, host::Vec3(1, 2, 3));
  EXPECT_FLOAT_EQ(level->distanceFromCenter, 10.0f);
  EXPECT_EQ(level->rotationLimit, host::Vec2(-20, 30));
  EXPECT_EQ(level->heightLimit, host::Vec2(-1, 4));
  EXPECT_EQ(level->enemyCount, 3);

  ASSERT_EQ(level->structures.size(), 2u);
  // References are stored as positions in the level's own arrays: tower is the second structure,
  // so it becomes 1. Since it stands after top in the file, ids must be resolved once the whole
  // list is known.
  EXPECT_EQ(level->structures[0].structures, std::vector<int>{1});  // a reference further down
  // The blocks b1 and b2 follow ground, which is block 0, so they become 1 and 2.
  EXPECT_EQ(level->structures[1].blocks, (std::vector<int>{1, 2}));
  EXPECT_EQ(level->structures[1].blocksToFall, 2);
  EXPECT_TRUE(level->blocks[1].destroyable);
  EXPECT_EQ(level->blocks[2].size, host::Vec3(1.0f));  // the default

  ASSERT_EQ(level->enemies.size(), 3u);
  // The first enemy's gun is an empty object, so its projectile type and its delay are both
  // defaults.
  EXPECT_EQ(level->enemies[0].gun.eProjType, EProjType::Bullet);
  EXPECT_FLOAT_EQ(level->enemies[0].gun.delayBetweenShots, 0.5f);
  EXPECT_EQ(level->enemies[1].gun.eProjType, EProjType::Rocket);
  // Each listed number sets the bit of that position: 3 gives 8 and 5 gives 32, so the mask is 40.
  EXPECT_EQ(level->enemies[1].gun.ignoreWhenAim, (1u << 3) | (1u << 5));
  EXPECT_TRUE(level->enemies[2].isBoss);
  EXPECT_EQ(level->enemies[2].reward, 20);

  EXPECT_EQ(level->loot[0].enemy, 0);
  EXPECT_EQ(level->loot[0].upgradeType, UpgradeType::head);
  // The second loot entry gives a position and no enemy, and -1 marks that. Zero could not serve,
  // being the index of the first enemy.
  EXPECT_EQ(level->loot[1].enemy, -1);
  EXPECT_EQ(level->loot[1].upgradeType, UpgradeType::body);
  EXPECT_EQ(level->healthPickups[0].enemy, 1);
  // The guard is stored as an index too. g1 belongs to the first hostage, so it is 0.
  EXPECT_EQ(level->healthPickups[1].guard, 0);
  EXPECT_EQ(level->hostages[0].guard.id, "g1");
  EXPECT_EQ(level->glassPanes[0].shardRows, 0);
  ASSERT_TRUE(level->killZone);
  EXPECT_EQ(level->killZone->size, host::Vec3(50, 1, 50));
  // The look's colours are 0..255 in the file, opaque floats in the game.
  EXPECT_EQ(level->groundColor, host::Color(1.0f, 0.0f, 0.2f, 1.0f));
  // Each component is divided by 255 and the alpha, absent from the file, is set to 1. For the
  // horizon below, 102 / 255 is 0.4 and 204 / 255 is 0.8.
  EXPECT_EQ(level->skyColor, host::Color(0.0f, 0.0f, 1.0f, 1.0f));
  EXPECT_EQ(level->horizonColor, host::Color(0.4f, 0.8f, 1.0f, 1.0f));
}

// The two fields in this text are the required ones; everything else must come from a default or
// stay unset. Changing a default in the reader changes every level file that leaves that field
// out, so the numbers are written out here.
TEST(LevelFile, DefaultsHoldWhenOnlyTheRequiredFieldsAreGiven) {
  std::vector<content::LevelError> errors;
  // An enemyCount of 0 gets through the parser. Refusing it is the work of CheckPlayable, which
  // level_rules_test.cpp covers.
  auto level = content::ParseLevel(R"({"levelCenter": [0, 0, 0], "enemyCount": 0})", "f", "f", errors);
  ASSERT_TRUE(level);
  EXPECT_FLOAT_EQ(level->timeBeforeWinScreen, 1.0f);
  EXPECT_EQ(level->moneyForLevel, 50);
  EXPECT_EQ(level->lootLimit, 3);
  EXPECT_FLOAT_EQ(level->distanceFromCenter, 3.0f);
  EXPECT_EQ(level->rotationLimit, host::Vec2(-40, 40));
  EXPECT_EQ(level->heightLimit, host::Vec2(-5, 5));
  EXPECT_FALSE(level->killZone);
  // An absent colour is left empty and not filled with black, so a caller can tell "not given"
  // from a colour that was chosen.
  EXPECT_FALSE(level->groundColor || level->skyColor || level->horizonColor);
}

// ---- files and directories --------------------------------------------------------------------

class LevelDir : public testing::Test {
 protected:
  // Each test gets an empty directory of its own. The process id and the test's name keep tests
  // that run side by side apart, and the first remove_all clears what an aborted run with the same
  // id may have left.
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("orbit-levels-" + std::to_string(::getpid()) + "-" +
                                        testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  // Links are removed without being followed, and a file with no permissions can still be deleted,
  // because deleting needs rights on the directory and not on the file.
  void TearDown() override { fs::remove_all(dir_); }

  // The stream is a temporary, so it is flushed and closed by the end of the statement and the
  // reader sees the full file. Binary mode keeps the byte count exact, which the size-limit test
  // depends on.
  void Write(const std::string& name, const std::string& text) { std::ofstream(dir_ / name, std::ios::binary) << text; }
  void WriteGood(const std::string& name) { Write(name, GoodLevel().dump(2)); }
  // Gives the path as the faults spell it, so expected lines can be built by joining strings.
  std::string File(const std::string& name) const { return (dir_ / name).string(); }

  fs::path dir_;
};

TEST_F(LevelDir, ReadsLevelFilesInFileNameOrderAndSkipsOtherFiles) {
  // Written last to first, so a reader that returned files in the order they were created would
  // fail here.
  WriteGood("10-last.json");
  WriteGood("02-second.json");
  WriteGood("01-first.json");
  Write("README.md", "not a level");
  content::LevelSet set = content::ReadLevelDir(dir_);
  ASSERT_TRUE(set.ok()) << set.errors[0].ToString();
  ASSERT_EQ(set.levels.size(), 3u);
  EXPECT_EQ(set.levels[0].name, "01-first");
  EXPECT_EQ(set.levels[1].name, "02-second");
  EXPECT_EQ(set.levels[2].name, "10-last");
}

// Mixes the ways a directory can be wrong: broken JSON, a bad value, a number used twice and a
// name that does not fit the pattern. The faults must come back grouped by file, in name order.
TEST_F(LevelDir, CollectsTheFaultsOfEveryFile) {
  WriteGood("01-a.json");
  Write("02-b.json", "{oops");
  Write("03-c.json", With([](json& l) { l["moneyForLevel"] = -1; }));
  Write("Level4.json", "{}");
  WriteGood("03-again.json");
  content::LevelSet set = content::ReadLevelDir(dir_);
  // 01-a.json and 03-again.json are good by themselves, yet no level is handed out once the set
  // has a fault.
  EXPECT_TRUE(set.levels.empty());
  std::vector<std::string> lines;
  for (const auto& e : set.errors) lines.push_back(e.ToString());
  ASSERT_EQ(lines.size(), 4u) << testing::PrintToString(lines);
  EXPECT_EQ(lines[0].rfind(File("02-b.json") + ": not JSON: ", 0), 0u) << lines[0];
  // 03-again.json sorts before 03-c.json, so it holds the number first and the clash is reported
  // on the later file. That file is still read, which gives its second fault on the next line.
  EXPECT_EQ(lines[1], File("03-c.json") + ": level number 03 is also used by 03-again.json");
  EXPECT_EQ(lines[2].rfind(File("03-c.json") + ": /moneyForLevel: out of range: -1", 0), 0u) << lines[2];
  // The content is {}, which lacks both required fields, but the bad name is the one thing
  // reported about this file.
  EXPECT_EQ(lines[3].rfind(File("Level4.json") + ": not a level file name", 0), 0u) << lines[3];
}

// The files are read a few at a time: what each says still comes in file-name order, and the
// levels too, whichever file is done first (the large ones take longest).
TEST_F(LevelDir, ManyFilesKeepFileOrderInLevelsAndFaults) {
  // Of the 24 files, 8 are broken JSON, 8 hold a value out of range and 8 are good, interleaved so
  // that each kind is spread over the whole run.
  const std::string good = GoodLevel().dump();
  auto name = [](int i) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d-f.json", i);
    return std::string(text);
  };
  std::vector<std::string> expected;
  for (int i = 1; i <= 24; ++i) {
    if (i % 3 == 0) {
      // An opening brace followed by blanks is not JSON, and the blanks set how long the file
      // takes: 60000 bytes for file 3 up to 480000 for file 24.
      Write(name(i), "{" + std::string(static_cast<std::size_t>(i) * 20000, ' '));
      expected.push_back(File(name(i)) + ": not JSON: ");
    } else if (i % 3 == 1) {
      Write(name(i), With([](json& l) { l["moneyForLevel"] = -1; }));
      expected.push_back(File(name(i)) + ": /moneyForLevel: out of range: -1");
    } else {
      // Blanks after the document are legal JSON. Here the padding shrinks as the number grows,
      // from 440000 bytes for file 2 to 20000 for file 23, so early files tend to finish after
      // later ones.
      Write(name(i), good + std::string(static_cast<std::size_t>(24 - i) * 20000, ' '));
    }
  }
  content::LevelSet set = content::ReadLevelDir(dir_);
  ASSERT_EQ(set.errors.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i)
    EXPECT_EQ(set.errors[i].ToString().rfind(expected[i], 0), 0u) << i << ": " << set.errors[i].ToString();
  // Files that failed are counted as well as those that passed.
  EXPECT_EQ(set.filesRead, 24u);

  // Deletes the 8 broken files and rewrites the 8 bad ones, leaving 16 good files, so the second
  // read can check the order of the levels. The first read could not, as faults leave the set
  // without levels.
  for (int i = 1; i <= 24; ++i)
    if (i % 3 == 0)
      fs::remove(dir_ / name(i));
    else if (i % 3 == 1)
      WriteGood(name(i));
  set = content::ReadLevelDir(dir_);
  ASSERT_TRUE(set.ok()) << set.errors[0].ToString();
  ASSERT_EQ(set.levels.size(), 16u);
  for (std::size_t i = 1; i < set.levels.size(); ++i) EXPECT_LT(set.levels[i - 1].name, set.levels[i].name);
}

TEST_F(LevelDir, NeedsThreeLevels) {
  WriteGood("01-a.json");
  WriteGood("02-b.json");
  content::LevelSet set = content::ReadLevelDir(dir_);
  // Both files are good, so the count is the sole fault. It belongs to the directory and has no
  // pointer, which is why the line goes straight from the path to the message.
  ASSERT_EQ(set.errors.size(), 1u);
  EXPECT_EQ(set.errors[0].ToString(), dir_.string() + ": found 2 level files, the game needs at least 3");
}

TEST_F(LevelDir, MissingDirectoryIsAFault) {
  content::LevelSet set = content::ReadLevelDir(dir_ / "nowhere");
  // Exactly one fault: a directory that is not there must not also be reported as holding too few
  // levels.
  ASSERT_EQ(set.errors.size(), 1u);
  EXPECT_EQ(set.errors[0].ToString(), (dir_ / "nowhere").string() + ": no such directory");
}

TEST_F(LevelDir, FileOverOneMebibyteIsRefusedUnread) {
  std::string good = GoodLevel().dump();
  // Padding with blanks keeps the document valid, so size is all that separates the two files. The
  // first is exactly at the limit and must be read; the second is one byte over.
  Write("01-exact.json", good + std::string(content::kMaxLevelFileBytes - good.size(), ' '));
  Write("02-over.json", good + std::string(content::kMaxLevelFileBytes - good.size() + 1, ' '));
  std::vector<content::LevelError> errors;
  EXPECT_TRUE(content::ReadLevelFile(dir_ / "01-exact.json", errors));
  EXPECT_TRUE(errors.empty());
  EXPECT_FALSE(content::ReadLevelFile(dir_ / "02-over.json", errors));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].ToString(),
            File("02-over.json") + ": file is 1048577 bytes, over the limit of 1 MiB (1048576 bytes)");
}

// Files the reader must refuse with the system's reason, never read as empty or waited on.
TEST_F(LevelDir, OddFilesAreFaultsWithTheirReason) {
  ORBIT_NATIVE_ONLY("FIFOs and the C library's own error texts");
  WriteGood("01-a.json");
  // The link's target is its own name, looked up in the directory that holds the link, so opening
  // it goes round until the system gives up.
  fs::create_symlink("02-loop.json", dir_ / "02-loop.json");
  fs::create_symlink("nowhere.json", dir_ / "03-dangling.json");
  // Opening a FIFO for reading normally blocks until something opens it for writing, and nothing
  // here does. A reader that did not check the file type first would hang this test instead of
  // failing it.
  ASSERT_EQ(::mkfifo((dir_ / "04-fifo.json").c_str(), 0644), 0);
  content::LevelSet set = content::ReadLevelDir(dir_);
  std::vector<std::string> lines;
  for (const auto& e : set.errors) lines.push_back(e.ToString());
  EXPECT_EQ(lines, (std::vector<std::string>{
                       File("02-loop.json") + ": file cannot be opened: Too many levels of symbolic links",
                       File("03-dangling.json") + ": file cannot be opened: No such file or directory",
                       File("04-fifo.json") + ": file is a FIFO, not a regular file",
                   }));
}

// A file the reader may not open says why. Run as root, the read happens in a child that has
// dropped to an unprivileged user, for whom a mode-000 file is unreadable.
TEST_F(LevelDir, UnreadableFileGivesTheSystemsReason) {
  ORBIT_NATIVE_ONLY("file permissions");
  WriteGood("01-locked.json");
  fs::permissions(dir_ / "01-locked.json", fs::perms::none);
  // After the fork the two processes no longer share memory, so the child sends its fault text
  // back through this pipe.
  int pipeFds[2];
  ASSERT_EQ(::pipe(pipeFds), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipeFds[0]);
    // Root can read a file whatever its mode, so the child must give that up first. Leaving
    // through _exit skips the exit handlers and stream buffers copied from the parent, and status
    // 3 tells the parent that the switch of user failed.
    if (::geteuid() == 0 && ::setuid(65534) != 0) ::_exit(3);
    std::vector<content::LevelError> errors;
    content::ReadLevelFile(dir_ / "01-locked.json", errors);
    // If the file could be read after all, the child sends the word "read", which cannot match the
    // expected fault and so fails the test.
    const std::string message = errors.empty() ? "read" : errors[0].ToString();
    (void)!::write(pipeFds[1], message.data(), message.size());
    ::_exit(0);
  }
  ::close(pipeFds[1]);
  std::string message;
  char buffer[512];
  // The read returns 0 once every write end of the pipe is closed. That is why the parent closes
  // its own copy first; with it open, this loop would wait for ever.
  for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;)
    message.append(buffer, static_cast<std::size_t>(n));
  ::close(pipeFds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  // Checked before the message, because a child that stopped early sent nothing, and an empty text
  // would hide the real cause.
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child could not drop its privileges";
  EXPECT_EQ(message, File("01-locked.json") + ": file cannot be opened: Permission denied");
}

// A file full of faults reports the first ones and a count, in time that grows with the file:
// 960 KB of duplicate keys 30 deep once took hours and gigabytes to report.
TEST_F(LevelDir, ManyFaultsReportTheFirstHundredThenACountQuickly) {
  std::string open, close;
  // Both strings grow in each pass, so braces stay balanced. Thirty wrappers and the innermost
  // object make 31 levels, just inside the limit of 32, so the nesting itself is not a fault.
  for (int i = 0; i < 30; ++i) open += "{\"level" + std::to_string(i) + "\": ", close += "}";
  // Each entry is 8 bytes, so the loop adds 122880 of them, and one more k follows when the file
  // is written. All but one are duplicates, and the file still stays below the size limit.
  std::string body;
  while (body.size() < 960 * 1024) body += "\"k\": 1, ";
  Write("01-full.json", open + "{" + body + "\"k\": 1}" + close);
  const auto start = std::chrono::steady_clock::now();
  std::vector<content::LevelError> errors;
  EXPECT_FALSE(content::ReadLevelFile(dir_ / "01-full.json", errors));
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // The extra entry is the closing one, which says how many faults were left out.
  ASSERT_EQ(errors.size(), content::kMaxReportedFaults + 1) << errors[0].ToString();
  EXPECT_EQ(errors[0].pointer.rfind("/level0/level1/", 0), 0u);
  EXPECT_NE(errors[0].message.find("duplicate key"), std::string::npos);
  EXPECT_EQ(errors.back().message.rfind("\u2026 and ", 0), 0u) << errors.back().message;
  // FaultCount has to get the full number from that closing entry, since the list holds just over
  // a hundred. Counting the entries would fall far short of 100000.
  content::LevelSet set;
  set.errors = errors;
  EXPECT_GT(set.FaultCount(), 100000u);
  // The bound is loose so that a slow machine passes, while work that grows with the square of the
  // file size would still go past it.
  EXPECT_LT(seconds, 10.0) << "linear work takes well under a second here";
}

// Runs the reader over the real level directory, whose path is set by the build, so a bad edit to
// a shipped level fails here with all its faults listed.
TEST(ShippedLevels, PassTheCheck) {
  content::LevelSet set = content::ReadLevelDir(ORBIT_LEVELS_SOURCE_DIR);
  std::string all;
  for (const auto& e : set.errors) all += e.ToString() + "\n";
  ASSERT_TRUE(set.ok()) << all;
  EXPECT_GE(set.levels.size(), content::kMinLevelCount);
  for (const auto& level : set.levels) {
    EXPECT_GT(level.enemyCount, 0) << level.name << " could never be won";
    // A level file may leave the kill zone out, so this is a stricter demand made of the shipped
    // levels alone.
    EXPECT_TRUE(level.killZone) << level.name << " has blocks but nowhere for fallen ones to go";
  }
}

}  // namespace
