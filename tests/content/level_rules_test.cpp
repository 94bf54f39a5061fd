// The level rules: each way a level can trap the player is refused with its place and reason,
// and the near misses beside each refusal (a box with a way out, a delay of exactly one frame)
// are not.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/level_file.h"
#include "content/level_rules.h"

namespace {

using nlohmann::json;

// One enemy in the open on a ground slab, well within reach of a 12-unit orbit.
json OpenLevel() {
  // The slab is 1 thick and centred at -0.5, so its top is at height 0, where the enemy stands.
  // Every case starts from this level and must break one thing, because the unedited level has to
  // pass.
  return json::parse(R"({
    "levelCenter": [0, 1.5, 0],
    "distanceFromCenter": 12,
    "rotationLimit": [-30, 30],
    "heightLimit": [-1, 4],
    "enemyCount": 1,
    "blocks": [{"id": "ground", "position": [0, -0.5, 0], "size": [16, 1, 16]}],
    "enemies": [{"id": "e1", "position": [0, 0, 0], "gun": {}}]
  })");
}

// Five walls and a lid of 1-unit-thick blocks around the enemy at the origin (the ground is the
// floor); `door` names the block that is made destroyable or put in a structure, if any.
void AddBox(json& level) {
  // A list of pairs that start with a string becomes a JSON object, and a list of numbers an
  // array. The east and west walls span -1.5 to 1.5 in depth and meet the inner faces of north and
  // south, so the box has no gap at its corners.
  const std::vector<std::pair<std::string, json>> walls{{"north", {{"position", {0, 1, 2}}, {"size", {5, 4, 1}}}},
                                                        {"south", {{"position", {0, 1, -2}}, {"size", {5, 4, 1}}}},
                                                        {"east", {{"position", {2, 1, 0}}, {"size", {1, 4, 3}}}},
                                                        {"west", {{"position", {-2, 1, 0}}, {"size", {1, 4, 3}}}},
                                                        {"lid", {{"position", {0, 2.5, 0}}, {"size", {5, 1, 5}}}}};
  // The walls go in after the ground, so north is blocks[1]. SealedWithAShootableDoor relies on
  // that index.
  for (const auto& [id, wall] : walls) {
    json block = wall;
    block["id"] = id;
    level["blocks"].push_back(block);
  }
}

// The edit is a plain function pointer, so the lambdas below must not capture anything.
struct RuleCase {
  const char* name;
  void (*edit)(json&);
  const char* pointer;  // "" for a level that must pass
  const char* says;
};

// The level must parse before the rules can be tried, so a parse fault counts as a mistake in the
// test itself. CheckPlayable adds its refusals to the same list.
std::vector<content::LevelError> Check(const json& level) {
  std::vector<content::LevelError> errors;
  auto data = content::ParseLevel(level.dump(), "rules.json", "01-rules", errors);
  EXPECT_TRUE(data.has_value()) << (errors.empty() ? "" : errors.front().ToString());
  // EXPECT does not stop the function, and reading an empty optional is undefined, so the check is
  // repeated here.
  if (data) content::CheckPlayable(*data, errors);
  return errors;
}

class LevelRules : public testing::TestWithParam<RuleCase> {};

TEST_P(LevelRules, RefusesWithPlaceAndReasonOrPasses) {
  json level = OpenLevel();
  GetParam().edit(level);
  const std::vector<content::LevelError> errors = Check(level);
  // An empty pointer means the level has to pass with no refusal at all. Otherwise exactly one is
  // expected, which shows that the edit did not trip a second rule.
  if (*GetParam().pointer == '\0') {
    EXPECT_TRUE(errors.empty()) << errors.front().ToString();
    return;
  }
  ASSERT_EQ(errors.size(), 1u) << (errors.empty() ? "no error" : errors.back().ToString());
  EXPECT_EQ(errors[0].file, "rules.json");
  EXPECT_EQ(errors[0].pointer, GetParam().pointer);
  EXPECT_NE(errors[0].message.find(GetParam().says), std::string::npos) << errors[0].ToString();
}

// n is the total with the enemy already there, so the loop starts at 1 and adds n - 1. They stand
// in rows of 8: i = 1 goes to (-3, 0, -4) and i = 9 to (-3, 0, -3).
void AddEnemies(json& level, int n) {
  for (int i = 1; i < n; ++i)
    level["enemies"].push_back(
        {{"id", "e" + std::to_string(i + 1)}, {"position", {(i % 8) - 4, 0, i / 8 - 4}}, {"gun", json::object()}});
  level["enemyCount"] = n;
}

// Refusals are paired with near misses so that a rule cannot quietly grow too strict. A delay of
// 0.0166667, just above 1/60, passes where 1e-300 is refused, and 64 enemies pass where 65 do not.
INSTANTIATE_TEST_SUITE_P(
    Cases, LevelRules,
    testing::Values(
        RuleCase{"Open", [](json&) {}, "", ""},
        RuleCase{"NoEnemy",
                 [](json& l) {
                   l["enemies"] = json::array();
                   // With no enemies a count of 0 gets no refusal of its own; the empty list is
                   // the one thing reported.
                   l["enemyCount"] = 0;
                 },
                 "/enemies", "no enemy"},
        RuleCase{"CountZero", [](json& l) { l["enemyCount"] = 0; }, "/enemyCount",
                 "is 0: the win comes on the step from 1 to 0"},
        RuleCase{"CountBelowEnemies",
                 [](json& l) {
                   AddEnemies(l, 3);
                   // Three enemies with a count of 2 would leave 3 - 2 = 1 standing at the win,
                   // which is the number in the message.
                   l["enemyCount"] = 2;
                 },
                 "/enemyCount", "won with 1 still standing; give 3"},
        RuleCase{"Sealed", [](json& l) { AddBox(l); }, "/enemies/0", "enemy \"e1\" is enclosed"},
        RuleCase{"SealedWithAShootableDoor",
                 [](json& l) {
                   AddBox(l);
                   l["blocks"][1]["destroyable"] = true;
                 },
                 "", ""},
        // The door falls with its structure, which a destroyable block elsewhere brings down.
        RuleCase{"SealedWithACollapsibleWall",
                 [](json& l) {
                   AddBox(l);
                   // The key stands outside the box, where it can be shot, and shares a structure
                   // with the north wall. Bringing the structure down opens the box.
                   l["blocks"].push_back({{"id", "key"}, {"position", {6, 0.5, 6}}, {"destroyable", true}});
                   l["structures"] = json::array({{{"id", "door"}, {"blocks", {"north", "key"}}}});
                 },
                 "", ""},
        RuleCase{"SealedWallInAStructureThatCannotFall",
                 [](json& l) {
                   AddBox(l);
                   // The structure holds nothing but the north wall, which is not destroyable, so
                   // nothing can start its fall and the box stays shut.
                   l["structures"] = json::array({{{"id", "door"}, {"blocks", {"north"}}}});
                 },
                 "/enemies/0", "enclosed"},
        RuleCase{"BeyondAimRange", [](json& l) { l["distanceFromCenter"] = 200; }, "/enemies/0",
                 "beyond the guns' aim range of 50"},
        RuleCase{"FarFromTheOrbit",
                 [](json& l) {
                   // The orbit has a radius of 12 around the centre, so an enemy 80 units out is
                   // about 68 from its nearest point, past the range of 50.
                   l["enemies"][0]["position"] = {80, 0, 0};
                 },
                 "/enemies/0", "units from the nearest point of the orbit"},
        RuleCase{"ShotsBelowAFrame", [](json& l) { l["enemies"][0]["gun"]["delayBetweenShots"] = 1e-300; },
                 "/enemies/0/gun/delayBetweenShots", "below one frame"},
        RuleCase{"ShotsEveryFrame", [](json& l) { l["enemies"][0]["gun"]["delayBetweenShots"] = 0.0166667; }, "", ""},
        RuleCase{"FirstShotBelowAFrame", [](json& l) { l["enemies"][0]["gun"]["delayBetweenFirstShot"] = 0.001; },
                 "/enemies/0/gun/delayBetweenFirstShot", "give 0 to fire at once"},
        RuleCase{"AtTheEnemyCap", [](json& l) { AddEnemies(l, static_cast<int>(content::kMaxEnemies)); }, "", ""},
        RuleCase{"OverTheEnemyCap", [](json& l) { AddEnemies(l, static_cast<int>(content::kMaxEnemies) + 1); },
                 "/enemies", "more than the 64 a level may hold"}),
    [](const testing::TestParamInfo<RuleCase>& info) { return std::string(info.param.name); });

// Three rules are broken at once and none may hide another. The gun's delay is listed before the
// enclosed enemy that carries it, so the order follows the checks and not the pointers.
TEST(LevelRulesList, EveryRefusalOfOneLevelIsListed) {
  json level = OpenLevel();
  AddBox(level);
  level["enemyCount"] = 0;
  level["enemies"][0]["gun"]["delayBetweenShots"] = 0.001;
  const std::vector<content::LevelError> errors = Check(level);
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_EQ(errors[0].pointer, "/enemyCount");
  EXPECT_EQ(errors[1].pointer, "/enemies/0/gun/delayBetweenShots");
  EXPECT_EQ(errors[2].pointer, "/enemies/0");
}

TEST(LevelRulesList, TheShippedLevelsAreAccepted) {
  const content::LevelSet set = content::ReadLevelDir(ORBIT_LEVELS_SOURCE_DIR);
  // Each fault becomes a failure of its own, so one run shows everything wrong with the shipped
  // levels.
  for (const content::LevelError& e : set.errors) ADD_FAILURE() << e.ToString();
  EXPECT_GE(set.levels.size(), content::kMinLevelCount);
}

}  // namespace
