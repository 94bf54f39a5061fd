// Which frames draw the sun's disc pixel by pixel: every one whose view comes within the
// disc's reach of the sun, the corners of a tall view included; a frame that misses one would
// lose the sun where it shows. Which cells of the sky a view leaves to the frame's clear: only
// those whose every pixel is plain horizon colour.
#include "host/render/detail/sky_pass.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

namespace host::detail {
namespace {

FrameMatrices LookingAlong(const Vec3& forward, float aspect, const Vec3& up = Vec3(0.0f, 1.0f, 0.0f)) {
  FrameMatrices m;
  m.view = glm::lookAtLH(Vec3(0.0f), forward, up);
  m.projection = glm::perspectiveLH_NO(glm::radians(60.0f), aspect, 0.1f, 500.0f);
  m.viewProjection = m.projection * m.view;
  return m;
}

// The direction `yaw` degrees right of +z and `pitch` up from the horizon.
Vec3 Direction(float yawDegrees, float pitchDegrees) {
  const float yaw = glm::radians(yawDegrees), pitch = glm::radians(pitchDegrees);
  return Vec3(std::sin(yaw) * std::cos(pitch), std::sin(pitch), std::cos(yaw) * std::cos(pitch));
}

TEST(Sky, TheSunsDiscIsDrawnInEveryViewItCanReach) {
  // A phone held upright: 60 degrees tall, 36 wide; its corner about 33.5 degrees off centre.
  const float aspect = 540.0f / 960.0f;
  struct Case {
    float yaw, pitch;
    bool shows;
    const char* what;
  };
  const Case cases[] = {
      {0.0f, 0.0f, true, "at the centre"},
      {0.0f, 29.0f, true, "inside the top edge"},
      {0.0f, 38.0f, true, "past the top edge, its disc reaching in"},
      {17.0f, 29.0f, true, "by the top corner"},
      {0.0f, 45.0f, false, "beyond the top edge by more than the disc"},
      {50.0f, 0.0f, false, "beyond the side"},
      {180.0f, 0.0f, false, "behind"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SkyPass::SunMayShow(Direction(c.yaw, c.pitch), LookingAlong(Vec3(0.0f, 0.0f, 1.0f), aspect)), c.shows)
        << c.what;
  // Whichever way the view turns.
  const Vec3 view = Direction(130.0f, -20.0f);
  EXPECT_TRUE(SkyPass::SunMayShow(Direction(130.0f, 5.0f), LookingAlong(view, aspect)));
  EXPECT_FALSE(SkyPass::SunMayShow(Direction(-50.0f, 5.0f), LookingAlong(view, aspect)));
}

TEST(Sky, OnlyCellsOfPlainHorizonColourAreLeftToTheClear) {
  const float aspect = 540.0f / 960.0f;
  constexpr int kCells = SkyPass::kColumns * SkyPass::kRows;
  struct Case {
    Vec3 forward, up, toSun;
    int leftOutAtLeast, leftOutAtMost;
    const char* what;
  };
  const Vec3 upright(0.0f, 1.0f, 0.0f);
  const Case cases[] = {
      {Direction(0.0f, -20.0f), upright, Direction(90.0f, 40.0f), kCells / 2, kCells, "looking down at a level"},
      {Direction(0.0f, 0.0f), upright, Direction(180.0f, 40.0f), kCells * 2 / 5, kCells * 3 / 5, "looking level"},
      {Direction(30.0f, 40.0f), upright, Direction(180.0f, 40.0f), 0, 0, "looking up past the horizon"},
      {Direction(0.0f, -70.0f), upright, Direction(180.0f, 60.0f), kCells, kCells, "looking steeply down"},
      {Direction(0.0f, 0.0f), Vec3(1.0f, 0.0f, 0.0f), Direction(180.0f, 40.0f), kCells * 2 / 5, kCells * 3 / 5,
       "turned on its side"},
      {Direction(0.0f, -10.0f), upright, Direction(0.0f, 8.0f), 0, kCells / 3, "the sun low ahead, its glow below"},
  };
  std::vector<GLint> cells;
  for (const Case& c : cases) {
    const FrameMatrices m = LookingAlong(c.forward, aspect, c.up);
    SkyPass::PlanCells(c.toSun, 1.0f, m, cells);
    EXPECT_TRUE(std::is_sorted(cells.begin(), cells.end())) << c.what;
    const int leftOut = kCells - static_cast<int>(cells.size());
    EXPECT_GE(leftOut, c.leftOutAtLeast) << c.what;
    EXPECT_LE(leftOut, c.leftOutAtMost) << c.what;
    // Every pixel of a cell left out looks below the horizon, where the glow does not show.
    const Mat4 inverse = glm::inverse(m.viewProjection);
    for (int cell = 0; cell < kCells; ++cell) {
      if (std::binary_search(cells.begin(), cells.end(), cell)) continue;
      const int column = cell % SkyPass::kColumns, row = cell / SkyPass::kColumns;
      for (int i = 0; i <= 4; ++i) {
        for (int j = 0; j <= 4; ++j) {
          const Vec2 grid(static_cast<float>(column) + 0.25f * static_cast<float>(i),
                          static_cast<float>(row) + 0.25f * static_cast<float>(j));
          const Vec2 p = grid / Vec2(SkyPass::kColumns, SkyPass::kRows) * 2.0f - 1.0f;
          const Vec4 far = inverse * Vec4(p, 1.0f, 1.0f);
          const Vec3 dir = glm::normalize(Vec3(far) / far.w);
          ASSERT_LT(dir.y, 0.0f) << c.what << ": cell " << cell;
          ASSERT_LT(SkyPass::Glow(dir, c.toSun, 1.0f), 0.25f / 255.0f) << c.what << ": cell " << cell;
        }
      }
    }
  }
}

}  // namespace
}  // namespace host::detail
