/*
 * Checks a bone that lags behind its moving parent on a limited leash and is drawn back to its
 * rest offset. The fixture hangs the bone one unit above the parent and steps once. Each test then
 * moves the parent, steps the scene and measures how far the bone is from RestWorld(), the place a
 * rigidly attached child would have.
 */
#include "host/anim/spring_bone.h"

#include <gtest/gtest.h>

#include "host/core/scene.h"

namespace host {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class SpringBoneTest : public ::testing::Test {
 protected:
  SpringBoneTest() {
    bone_.node().SetLocalPosition(Vec3(0.0f, 1.0f, 0.0f));
    spring_ = &bone_.AddComponent<SpringBone>();
    // Runs before any test moves the parent, so the bone starts out settled at its rest pose.
    scene_.Step(kFrame);
  }

  Vec3 RestWorld() const { return parent_.node().TransformPoint(Vec3(0.0f, 1.0f, 0.0f)); }

  // Declared first, as the references below are created from it.
  Scene scene_;
  GameObject& parent_ = scene_.CreateObject("Character");
  GameObject& bone_ = scene_.CreateObject("Ponytail", &parent_.node());
  SpringBone* spring_ = nullptr;
};

TEST_F(SpringBoneTest, TrailsItsParentWithinTheLimitAndSettles) {
  EXPECT_EQ(spring_->restLocalPosition(), Vec3(0.0f, 1.0f, 0.0f));
  EXPECT_NEAR(glm::length(bone_.node().position() - RestWorld()), 0.0f, 1e-5f) << "at rest it stays put";

  parent_.node().SetPosition(Vec3(0.05f, 0.0f, 0.0f));
  scene_.Step(kFrame);
  const float lag = glm::length(bone_.node().position() - RestWorld());
  EXPECT_GT(lag, 0.0f) << "it lags a small move";
  EXPECT_LE(lag, spring_->maxOffset + 1e-5f);

  // A jump of almost 5 units, far more than the spring may trail, so the limit itself decides the
  // distance.
  parent_.node().SetPosition(Vec3(5.0f, 0.0f, 0.0f));
  scene_.Step(kFrame);
  EXPECT_NEAR(glm::length(bone_.node().position() - RestWorld()), spring_->maxOffset, 1e-4f)
      << "a jump leaves it on its leash";

  for (int i = 0; i < 120; ++i) scene_.Step(kFrame);
  EXPECT_LT(glm::length(bone_.node().position() - RestWorld()), 1e-3f) << "it settles back";
}

TEST_F(SpringBoneTest, DisabledItHoldsItsRestPose) {
  parent_.node().SetPosition(Vec3(0.1f, 0.0f, 0.0f));
  scene_.Step(kFrame);
  // Without a real lag here, the snap back checked next would prove nothing.
  ASSERT_GT(glm::length(bone_.node().position() - RestWorld()), 0.0f);

  spring_->SetEnabled(false);
  EXPECT_EQ(bone_.node().localPosition(), Vec3(0.0f, 1.0f, 0.0f)) << "snaps back when switched off";
  for (int i = 0; i < 5; ++i) {
    // Moves the parent a further unit each time, so a spring still working would show a lag at
    // once.
    parent_.node().SetPosition(Vec3(1.0f + i, 0.0f, 0.0f));
    scene_.Step(kFrame);
    EXPECT_EQ(bone_.node().localPosition(), Vec3(0.0f, 1.0f, 0.0f));
  }

  // Back on, it starts from where it rests rather than from where it was left.
  spring_->SetEnabled(true);
  scene_.Step(kFrame);
  EXPECT_LT(glm::length(bone_.node().position() - RestWorld()), 1e-4f);
}

}  // namespace
}  // namespace host
