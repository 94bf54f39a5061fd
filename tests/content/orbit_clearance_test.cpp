// Where a level's orbit can take the camera and the character, against its blocks.
#include "content/orbit_clearance.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace content {
namespace {

// The first shipped level's shape: a 26 x 26 ground, top at 0, two towers near the centre,
// orbit radius 12 around (0, 1.5, 0).
LevelData Outpost() {
  LevelData level;
  level.name = "01-outpost";
  level.center = {0.0f, 1.5f, 0.0f};
  level.distanceFromCenter = 12.0f;
  level.rotationLimit = {-5.0f, 30.0f};
  level.heightLimit = {1.25f, 4.0f};
  level.blocks.push_back({"ground", {0.0f, -0.5f, 0.0f}, {26.0f, 1.0f, 26.0f}});
  level.blocks.push_back({"a1", {-2.5f, 0.5f, 1.0f}});
  level.blocks.push_back({"b1", {2.5f, 0.5f, -1.0f}});
  return level;
}

std::vector<std::string> Faults(const LevelData& level) {
  std::vector<std::string> out;
  for (const OrbitFault& f : CheckOrbitClearance(level)) out.push_back(f.pointer + ": " + f.message);
  return out;
}

TEST(OrbitClearance, AGoodLevelAndALevelWithoutBlocksPass) {
  EXPECT_TRUE(Faults(Outpost()).empty());
  LevelData bare = Outpost();
  bare.blocks.clear();
  bare.rotationLimit = {-89.0f, 89.0f};
  EXPECT_TRUE(Faults(bare).empty()) << "nothing to hit";
}

TEST(OrbitClearance, EachWayOutOfBoundsIsNamedWithItsField) {
  struct Case {
    const char* what;
    void (*change)(LevelData&);
    std::size_t count;
    const char* expected;  // the start of the first fault
  };
  const Case cases[] = {
      // The old limits: pitch -30 and centre height -1 put the camera about 6 under the floor.
      {"pitch and height far down",
       [](LevelData& l) {
         l.rotationLimit = {-30.0f, 30.0f};
         l.heightLimit = {-1.0f, 4.0f};
       },
       2,  // the character goes under with it
       "/rotationLimit: lets the camera down to height -5.98 at pitch -30 and centre height -1, below the top of "
       "the ground \"ground\" at 0"},
      // The camera stays up, but the character at radius 12, pitch -10, goes 0.83 into the floor.
      {"feet into the floor",
       [](LevelData& l) {
         l.rotationLimit = {-10.0f, 30.0f};
       },
       1, "/heightLimit: lets the player sink to height -0.834 at pitch -10 and centre height 1.25"},
      // The centre starts below its own band's bottom: that start counts too.
      {"centre starting low", [](LevelData& l) { l.center.y = 0.5f; }, 1, "/heightLimit: lets the player sink"},
      {"ground too small",
       [](LevelData& l) {
         l.blocks[0].size = {16.0f, 1.0f, 16.0f};
       },
       1, "/distanceFromCenter: puts the player 12 from the centre, off the ground \"ground\", which reaches only 8"},
      {"centre off the middle of the ground", [](LevelData& l) { l.center.x = 1.0f; }, 1,
       "/distanceFromCenter: puts the player 12 from the centre, off the ground \"ground\", which reaches only 12"},
      // A wall on the camera's ring (radius ~16 behind the character, 3.6 up).
      {"a block where the camera passes",
       [](LevelData& l) {
         l.blocks.push_back({"wall", {0, 4, 16}, {2, 2, 2}});
       },
       1, "/distanceFromCenter: lets the camera into block \"wall\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LevelData level = Outpost();
    c.change(level);
    const std::vector<std::string> faults = Faults(level);
    ASSERT_EQ(faults.size(), c.count) << (faults.empty() ? ""
                                                         : faults[0] + (faults.size() > 1 ? " | " + faults[1] : ""));
    EXPECT_EQ(faults[0].rfind(c.expected, 0), 0u) << faults[0];
  }
}

TEST(OrbitClearance, ABlockTurnedIntoTheCamerasWayIsCaught) {
  // A long bar: reaching out through the camera's ring it is in the way, short it is not, and
  // its turn counts.
  LevelData level = Outpost();
  level.blocks.push_back({"bar", {0.0f, 4.5f, 8.0f}, {4.0f, 1.0f, 30.0f}, {0.0f, 0.0f, 0.0f}});
  EXPECT_FALSE(Faults(level).empty()) << "a bar reaching out through the ring";
  level.blocks.back().size = {4.0f, 1.0f, 4.0f};
  EXPECT_TRUE(Faults(level).empty());
  level.blocks.back().size = {30.0f, 1.0f, 4.0f};
  level.blocks.back().position = {0.0f, 7.5f, 0.0f};
  EXPECT_FALSE(Faults(level).empty()) << "the same bar across the centre reaches the ring";
  level.blocks.back().rotation = {0.0f, 0.0f, 90.0f};
  EXPECT_TRUE(Faults(level).empty()) << "stood on its end it is a pillar at the centre";
}

}  // namespace
}  // namespace content
