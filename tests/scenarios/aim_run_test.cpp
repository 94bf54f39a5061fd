// What the marker shows is what the shots hit, through the executable: a finger held still
// on an enemy under the untouched aim kills it (its gun, held in front of its chest, does not
// take the shots), and a head alone under the aim marks its enemy.
#include <sstream>
#include <string>

#include "tests/scenarios/headless_run.h"

namespace {

using nlohmann::json;
using scenario::HeadlessRun;
namespace fs = std::filesystem;

// The first shipped level's orbit, a ground whose top is at `groundTop`, and one enemy of
// health 4 facing the player at (0, groundTop, z), its gun never firing (range 1).
json OneEnemy(double groundTop, double z) {
  return {{"levelCenter", {0, 1.5, 0}},
          {"distanceFromCenter", 12},
          {"rotationLimit", {-5, 30}},
          {"heightLimit", {1.25, 4}},
          {"enemyCount", 1},
          {"blocks", {{{"id", "ground"}, {"position", {0, groundTop - 0.5, 0}}, {"size", {26, 1, 26}}}}},
          {"enemies",
           {{{"id", "target"},
             {"position", {0, groundTop, z}},
             {"yaw", 180},
             {"healthPoints", 4},
             {"gun", {{"range", 1}}}}}}};
}

class Aim : public HeadlessRun {
 protected:
  // Holds the finger down without moving from frame 20 on; returns the frames the enemy was
  // marked and the frame it died (0: alive at the end).
  std::pair<int, int> HoldStill(const json& level, int frames) {
    Write("levels/01-tiny.json", level.dump());
    fs::remove(dir_ / "prefs.json");  // each run from the first sector
    Write("hold.jsonl",
          "{\"frame\": 5, \"press\": \"StartButton\"}\n{\"frame\": 20, \"pointer\": [270, 480], \"down\": true}\n");
    EXPECT_EQ(Game({"--headless", "--frames", std::to_string(frames), "--levels-dir", Path("levels"), "--prefs",
                    Path("prefs.json"), "--script", Path("hold.jsonl"), "--trace", Path("trace.jsonl"), "--positions",
                    Path("positions.jsonl")}),
              0)
        << Read("err.txt");
    int marked = 0, died = 0;
    std::istringstream positions(Read("positions.jsonl"));
    for (std::string text; std::getline(positions, text);)
      if (json::parse(text)["marked"] == "target") ++marked;
    for (const json& line : TraceLines("trace.jsonl"))
      if (line["channel"] == "Enemy::EnemyDeath" && died == 0) died = line["frame"];
    return {marked, died};
  }
};

TEST_F(Aim, AFingerHeldOnAMarkedEnemyKillsItWhereverItsGunIs) {
  // At z -0.5 on a ground 0.2 high the sight passes through the gun's place before the chest.
  for (const auto& [top, z] : {std::pair{0.2, -0.5}, std::pair{0.2, 0.0}, std::pair{0.0, 0.5}}) {
    SCOPED_TRACE(testing::Message() << "ground " << top << ", z " << z);
    const auto [marked, died] = HoldStill(OneEnemy(top, z), 20 * 60);
    EXPECT_GT(marked, 30) << "the marker was red on it";
    EXPECT_GT(died, 20) << "alive after 20 s of fire";
    EXPECT_LT(died, 20 + 3 * 60) << "a few hits of a held finger kill it";
  }
}

TEST_F(Aim, AHeadAloneUnderTheAimMarksItsEnemy) {
  // Sunk a quarter below the usual ground, only the head volume reaches the untouched sight.
  const auto [marked, died] = HoldStill(OneEnemy(-0.25, 0.0), 60);
  EXPECT_GT(marked, 30);
}

}  // namespace
