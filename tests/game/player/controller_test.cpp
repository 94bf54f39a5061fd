// Controller: the aim window and its strict bounds, the unclamped aim in the window test,
// unbounded yaw with pitch and absolute height clamped, per-frame orbit steps against the
// frame-time-scaled height and decay, the level reset, and every level start saved.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/flow/level.h"
#include "game/flow/saver.h"
#include "game/flow/scene_controller.h"
#include "host/input/input.h"
#include "host/platform/preferences.h"
#include "tests/game/player/player_fixture.h"
#include "tests/support/channel_log.h"

namespace {

using host::Vec2;
using host::Vec3;
using player_test::PlayerWorld;

constexpr Vec2 kPress{270.0f, 480.0f};

// Started, with the finger down at kPress (the first frame only places the pointer).
void StartAndPress(PlayerWorld& w, float distance = 10.0f, Vec2 rotationLimit = {-40, 40}, Vec2 heightLimit = {-5, 5}) {
  w.Load(distance, rotationLimit, heightLimit);
  Level::startThisLevel.Publish();
  w.Frame(kPress, false);
  w.Frame(kPress, true);
}

TEST(Controller, AnAimOnTheWindowBoundDoesNotOrbitJustPastItDoes) {
  // With an aim speed of 1, a drag of 50 pixels is an aim of exactly 5 degrees.
  struct Case {
    const char* name;
    Vec2 drag;  // pixels, from the press
    Vec2 past;  // a further 0.1 pixel
  } cases[] = {
      {"yaw +5", {50, 0}, {0.1f, 0}},
      {"yaw -5", {-50, 0}, {-0.1f, 0}},
      {"pitch +5 (pointer down)", {0, -50}, {0, -0.1f}},
      {"pitch -5 (pointer up)", {0, 50}, {0, 0.1f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerWorld w;
    Controller& controller = *w.player().controller;
    controller.aimSpeed = 1.0f;
    StartAndPress(w);
    const Vec3 rigAt = w.player().rig->position();

    w.Frame(kPress + c.drag, true);
    const Vec2 aim = controller.aimAngles();
    ASSERT_EQ(std::max(std::abs(aim.x), std::abs(aim.y)), 5.0f);
    EXPECT_EQ(controller.orbitTarget(), Vec2(0.0f)) << "on the bound: inside";
    EXPECT_EQ(w.player().rig->position(), rigAt);

    w.Frame(kPress + c.drag + c.past, true);
    EXPECT_GT(std::max(std::abs(controller.aimAngles().x), std::abs(controller.aimAngles().y)), 5.0f);
    EXPECT_NE(controller.orbitTarget(), Vec2(0.0f)) << "just past it: the rig orbits";
  }
}

TEST(Controller, TheWindowTestSeesTheAimBeforeItIsClamped) {
  PlayerWorld w;
  Controller& controller = *w.player().controller;
  controller.aimSpeed = 1.0f;
  controller.aimRotationYToMove = {-12.0f, 12.0f};  // wider than the clamp of 10
  StartAndPress(w);

  w.Frame(kPress + Vec2(110, 0), true);  // aim 11: inside the window, clamped to 10
  EXPECT_EQ(controller.aimAngles().y, 10.0f);
  EXPECT_EQ(controller.orbitTarget(), Vec2(0.0f));

  w.Frame(kPress + Vec2(140, 0), true);  // 10 + 3 = 13 for the test: it orbits, then reads 10
  EXPECT_EQ(controller.aimAngles().y, 10.0f);
  const Vec2 orbited = controller.orbitTarget();
  EXPECT_GT(orbited.y, 0.0f) << "a drag to the right turns the view to the right";
  EXPECT_NEAR(w.player().aim->localEulerAngles().y, 10.0f, 1e-3f) << "the pivot shows the clamped aim";

  w.Frame(kPress + Vec2(140, 0), true);  // no movement: 10 is inside again
  EXPECT_EQ(controller.orbitTarget(), orbited);
}

TEST(Controller, YawIsUnboundedPitchAndTheCentresAbsoluteHeightStopAtTheLevelsLimits) {
  struct Case {
    const char* name;
    Vec2 drag;          // sets the aim outside the window and the joystick's direction
    float startHeight;  // of the level's centre
    float pitch, height;
  } cases[] = {
      {"right and up", {100, 100}, 1.0f, 20.0f, 3.0f},
      {"right and down", {100, -100}, 1.0f, -15.0f, -1.0f},
      {"a centre above the band is brought into it", {100, 100}, 8.0f, 20.0f, 3.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerWorld w;
    auto& p = w.player();
    p.center->SetPosition({2.0f, c.startHeight, -1.0f});
    StartAndPress(w, 10.0f, {-15.0f, 20.0f}, {-1.0f, 3.0f});
    w.Frame(kPress + c.drag, true);
    w.Step(1000);

    const Controller& controller = *p.controller;
    EXPECT_GT(controller.orbitTarget().y, 360.0f) << "more than a whole turn, never clamped";
    EXPECT_EQ(controller.orbitTarget().x, c.pitch);
    EXPECT_EQ(p.center->position().y, c.height);
    EXPECT_EQ(p.center->position().x, 2.0f);
    EXPECT_EQ(p.center->position().z, -1.0f);

    // Settled on the limit: on the sphere, at the pitch's height, facing the centre.
    const Vec3 offset = p.rig->position() - p.center->position();
    EXPECT_NEAR(glm::length(offset), 10.0f, 1e-3f);
    EXPECT_NEAR(offset.y, 10.0f * std::sin(glm::radians(c.pitch)), 1e-2f);
    EXPECT_NEAR(glm::dot(p.rig->forward(), -offset / 10.0f), 1.0f, 1e-5f);
  }
}

struct RateRun {
  float yawHeld, pitchHeld, heightHeld;  // changes over one second held
  float moveAtRelease, moveAfter;        // moveVector.y at release and one second later
  float yawAfter;                        // orbit yaw change in that second
};

RateRun RunAt(int framesPerSecond) {
  PlayerWorld w(1.0f / static_cast<float>(framesPerSecond));
  auto& p = w.player();
  StartAndPress(w);
  const float startHeight = p.center->position().y;

  w.Frame(kPress + Vec2(100, 100), true);  // aim out of the window, joystick right and up
  w.Step(framesPerSecond - 1);
  RateRun r{};
  r.yawHeld = p.controller->orbitTarget().y;
  r.pitchHeld = p.controller->orbitTarget().x;
  r.heightHeld = p.center->position().y - startHeight;

  w.Frame(kPress + Vec2(100, 100), false);
  r.moveAtRelease = p.controller->moveVector.y;
  w.Step(framesPerSecond);
  r.moveAfter = p.controller->moveVector.y;
  r.yawAfter = p.controller->orbitTarget().y - r.yawHeld;
  return r;
}

TEST(Controller, OrbitStepsArePerFrameWhileHeightAndDecayFollowTheFrameTime) {
  const RateRun fast = RunAt(60), slow = RunAt(30);
  EXPECT_NEAR(fast.yawHeld / slow.yawHeld, 2.0f, 1e-4f) << "twice the frames, twice the turn";
  EXPECT_NEAR(fast.pitchHeld / slow.pitchHeld, 2.0f, 1e-4f);
  EXPECT_NEAR(fast.heightHeld, slow.heightHeld, 1e-4f) << "a second of rising is the same at any rate";
  EXPECT_GT(fast.heightHeld, 1.0f);

  // Released, the movement decays by the same share of itself per second at either rate.
  EXPECT_LT(fast.moveAfter, 0.9f * fast.moveAtRelease);
  EXPECT_GT(fast.moveAfter, 0.0f);
  EXPECT_NEAR(fast.moveAfter / fast.moveAtRelease, slow.moveAfter / slow.moveAtRelease, 1e-3f);
  // And the rig keeps orbiting while it decays: the aim was left outside its window.
  EXPECT_GT(fast.yawAfter, 0.0f);
}

TEST(Controller, ReleasedTheAimStaysAndHeldStillTheJoystickStillMoves) {
  PlayerWorld w;
  auto& p = w.player();
  StartAndPress(w);
  w.Frame(kPress + Vec2(100, 0), true);  // aim 7.5: outside
  const Vec2 aim = p.controller->aimAngles();
  ASSERT_GT(aim.y, 5.0f);

  // Held without moving: the axes read 0, the aim holds, the rig goes on turning.
  float lastYaw = p.controller->orbitTarget().y;
  for (int i = 0; i < 3; ++i) {
    w.Step();
    EXPECT_EQ(p.controller->mousePositionX, 0.0f);
    EXPECT_EQ(p.controller->aimAngles(), aim);
    EXPECT_GT(p.controller->orbitTarget().y, lastYaw);
    lastYaw = p.controller->orbitTarget().y;
  }

  // Released: the aim is not re-centred, the pointer values read 0, the orbit decays.
  w.Frame(kPress + Vec2(100, 0), false);
  EXPECT_FALSE(p.controller->input());
  EXPECT_EQ(p.controller->aimAngles(), aim);
  EXPECT_EQ(p.controller->mousePositionX, 0.0f);
  EXPECT_EQ(p.controller->mousePositionY, 0.0f);
  float lastStep = 1e9f;
  for (int i = 0; i < 5; ++i) {
    const float before = p.controller->orbitTarget().y;
    w.Step();
    const float step = p.controller->orbitTarget().y - before;
    EXPECT_GT(step, 0.0f);
    EXPECT_LT(step, lastStep) << "smaller each frame";
    lastStep = step;
  }
}

TEST(Controller, BlockedItSamplesInputButNothingMoves) {
  PlayerWorld w;
  auto& p = w.player();
  w.Load();
  w.Frame(kPress, false);
  w.Frame(kPress, true);
  w.Frame(kPress + Vec2(100, 30), true);
  const Vec3 rigAt = p.rig->position();
  EXPECT_TRUE(p.controller->input());
  EXPECT_FLOAT_EQ(p.controller->mousePositionX, 100 * host::Input::kAxisPerPixel);
  EXPECT_EQ(p.controller->aimAngles(), Vec2(0.0f));
  w.Step(10);
  EXPECT_EQ(p.rig->position(), rigAt);

  // Started, it moves; the level's end drops the movement at once and stops it.
  Level::startThisLevel.Publish();
  w.Frame(kPress + Vec2(200, 30), true);
  w.Step(10);
  EXPECT_NE(p.rig->position(), rigAt);
  ASSERT_NE(p.controller->moveVector, Vec3(0.0f));
  Level::endThisLevel.Publish();
  EXPECT_EQ(p.controller->moveVector, Vec3(0.0f));
  const Vec3 stoppedAt = p.rig->position();
  w.Step(10);
  EXPECT_EQ(p.rig->position(), stoppedAt);
}

TEST(Controller, ALevelLoadPlacesTheRigAndAnnouncesTheBody) {
  PlayerWorld w;
  auto& p = w.player();
  StartAndPress(w);
  w.Frame(kPress + Vec2(100, 40), true);
  w.Step(20);
  const Vec2 aim = p.controller->aimAngles();
  const Vec3 move = p.controller->moveVector;

  p.center->SetPosition({1.0f, 2.0f, 3.0f});
  test_support::ChannelLog log;
  w.Load(7.0f, {-20.0f, 25.0f}, {0.0f, 4.0f});
  EXPECT_EQ(log.Lines(),
            (std::vector<std::string>{"Level::loadedLevel[]", R"(SceneController::loaded["Center",7,[-20,25],[0,4]])",
                                      R"(Controller::sendPlayerTransform["Character"])"}));
  EXPECT_NEAR(glm::distance(p.rig->position(), Vec3(1.0f, 2.0f, -4.0f)), 0.0f, 1e-5f);
  EXPECT_EQ(p.rig->localRotation(), host::Quat(1, 0, 0, 0));
  EXPECT_EQ(p.controller->orbitTarget(), Vec2(0.0f));
  EXPECT_EQ(p.controller->orbitRadius(), 7.0f);
  EXPECT_EQ(p.controller->levelCenter(), p.center);
  EXPECT_EQ(p.body->levelCenter(), p.center);
  EXPECT_EQ(p.aim->rotation(), host::Quat(1, 0, 0, 0));
  EXPECT_EQ(p.target->rotation(), host::Quat(1, 0, 0, 0));
  // Kept: the aim angles, the movement and the moving state.
  EXPECT_EQ(p.controller->aimAngles(), aim);
  EXPECT_EQ(p.controller->moveVector, move);
  EXPECT_TRUE(p.controller->canMove());
}

TEST(Controller, TheAimMarkerIsSetUpOnceAndFacesTheCamera) {
  PlayerWorld w;
  auto& p = w.player();
  // Built at (0, 1, 4): moved 2 along world z and scaled when created.
  EXPECT_NEAR(glm::distance(p.target->position(), Vec3(0.0f, 1.0f, 6.0f)), 0.0f, 1e-5f);
  EXPECT_EQ(p.target->localScale(), Vec3(0.4f));
  StartAndPress(w);
  w.Frame(kPress + Vec2(100, 40), true);
  EXPECT_NEAR(glm::dot(p.target->forward(), glm::normalize(p.camera->position() - p.target->position())), 1.0f, 1e-5f);
}

TEST(Controller, EveryLevelStartIsCountedAndSaved) {
  PlayerWorld w;
  w.Load();
  SceneController::LevelCount = 4;
  Level::startThisLevel.Publish();
  EXPECT_EQ(SceneController::LevelCount, 5);
  EXPECT_EQ(host::Preferences::GetInt(Saver::kLevelCountKey), 5);

  w.player().body->changeHealth.Publish(100);
  Body::revivePlayer.Publish();  // its level start counts too
  EXPECT_EQ(SceneController::LevelCount, 6);
  EXPECT_EQ(host::Preferences::GetInt(Saver::kLevelCountKey), 6);
  EXPECT_TRUE(w.player().controller->canMove());
}

}  // namespace
