// Which frames draw the sun's disc pixel by pixel: every one whose view comes within the
// disc's reach of the sun, the corners of a tall view included; a frame that misses one would
// lose the sun where it shows.
#include "host/render/detail/sky_pass.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

namespace host::detail {
namespace {

FrameMatrices LookingAlong(const Vec3& forward, float aspect) {
  FrameMatrices m;
  m.view = glm::lookAtLH(Vec3(0.0f), forward, Vec3(0.0f, 1.0f, 0.0f));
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

}  // namespace
}  // namespace host::detail
