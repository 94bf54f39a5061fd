#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/core/component.h"
#include "host/core/scene.h"
#include "host/core/time.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
std::vector<std::string> g_events;

class Runner : public host::Component {
 public:
  HOST_COMPONENT(Runner)
  int resumed = 0;
  host::RoutineHandle handle;

  host::Routine EveryFrame() {
    for (;;) {
      co_await host::NextFrame();
      ++resumed;
    }
  }
  host::Routine AfterSeconds(float s) {
    co_await host::WaitSeconds(s);
    g_events.push_back("seconds@" + std::to_string(host::Time::frameCount()));
  }
  host::Routine AtEndOfFrame() {
    g_events.push_back("begun");
    co_await host::EndOfFrame();
    g_events.push_back("end@" + std::to_string(host::Time::frameCount()));
  }
  host::Routine StopsItself() {
    co_await host::NextFrame();
    g_events.push_back("before");
    StopRoutine(handle);
    co_await host::NextFrame();
    g_events.push_back("after");
  }
  host::Routine EveryWait(std::string name) {  // by value: the routine outlives the call
    for (;;) {
      co_await host::NextFrame();
      g_events.push_back(name + ".next");
      co_await host::EndOfFrame();
      g_events.push_back(name + ".end");
      co_await host::WaitSeconds(0.02f);
      g_events.push_back(name + ".seconds");
    }
  }
  void LateUpdate() override { g_events.push_back("late@" + std::to_string(host::Time::frameCount())); }
};

struct Routines : ::testing::Test {
  host::Scene scene;
  host::GameObject* go = nullptr;
  Runner* runner = nullptr;
  void SetUp() override {
    g_events.clear();
    go = &scene.CreateObject("runner");
    runner = &go->AddComponent<Runner>();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) scene.Step(kFrame);
  }
};

TEST_F(Routines, NextFrameResumesOncePerFrameStartingWithTheNext) {
  runner->StartRoutine(runner->EveryFrame());
  EXPECT_EQ(runner->resumed, 0);
  Frames(3);
  EXPECT_EQ(runner->resumed, 3);
}

TEST_F(Routines, WaitSecondsCountsGameTime) {
  Frames(1);
  g_events.clear();
  const long long start = host::Time::frameCount();
  runner->StartRoutine(runner->AfterSeconds(0.5f));
  Frames(40);
  // 0.5 s at 60 fps is 30 frames.
  EXPECT_EQ(g_events.size(), 40u + 1u);
  EXPECT_NE(std::find(g_events.begin(), g_events.end(), "seconds@" + std::to_string(start + 30)), g_events.end());
}

TEST_F(Routines, EndOfFrameResumesAfterLateUpdateOfTheSameFrame) {
  // Started from outside a frame: the next frame's end.
  runner->StartRoutine(runner->AtEndOfFrame());
  Frames(1);
  // The frame count runs on over the process, so this frame is named by the count it left.
  const std::string frame = std::to_string(host::Time::frameCount());
  EXPECT_EQ(g_events, (std::vector<std::string>{"begun", "late@" + frame, "end@" + frame}));
}

TEST_F(Routines, StoppedByHandleDeactivationOrDestructionNeverResumes) {
  runner->handle = runner->StartRoutine(runner->EveryFrame());
  Frames(1);
  runner->StopRoutine(runner->handle);
  Frames(2);
  EXPECT_EQ(runner->resumed, 1);

  runner->StartRoutine(runner->EveryFrame());
  go->SetActive(false);
  go->SetActive(true);
  Frames(2);
  EXPECT_EQ(runner->resumed, 1) << "deactivation ends routines for good";

  // Long enough to come due only after the end-of-frame destruction.
  runner->StartRoutine(runner->AfterSeconds(0.1f));
  scene.Destroy(*go);
  Frames(10);
  EXPECT_TRUE(
      std::none_of(g_events.begin(), g_events.end(), [](const std::string& e) { return e.rfind("seconds", 0) == 0; }));
}

// The owner keeps count of its routines to skip the search when it has none: routines that end
// in every way must leave the count right for the one still running.
TEST_F(Routines, RoutinesEndingEachWayLeaveTheirSiblingStoppableByDeactivation) {
  for (int way = 0; way < 3; ++way) {
    runner->resumed = 0;
    switch (way) {
      case 0: runner->StartRoutine(runner->AfterSeconds(0.0f)); break;                 // ends by returning
      case 1: runner->StopRoutine(runner->StartRoutine(runner->EveryFrame())); break;  // from outside
      case 2: runner->handle = runner->StartRoutine(runner->StopsItself()); break;     // from inside
    }
    runner->StartRoutine(runner->EveryFrame());
    Frames(3);
    EXPECT_EQ(runner->resumed, 3) << "way " << way;
    go->SetActive(false);
    go->SetActive(true);
    Frames(2);
    EXPECT_EQ(runner->resumed, 3) << "way " << way;
  }
}

// The scene counts suspended routines by what they wait for and skips the waits nobody is in:
// a routine going from wait to wait, and a sibling stopped while it waits, must leave the
// counts right for every wait that follows.
TEST_F(Routines, ARoutineGoingFromWaitToWaitIsResumedByEachInTurn) {
  runner->StartRoutine(runner->EveryWait("a"));
  const host::RoutineHandle b = runner->StartRoutine(runner->EveryWait("b"));
  Frames(1);
  const long long f = host::Time::frameCount();
  auto late = [](long long frame) { return "late@" + std::to_string(frame); };
  EXPECT_EQ(g_events, (std::vector<std::string>{"a.next", "b.next", late(f), "a.end", "b.end"}));
  g_events.clear();
  runner->StopRoutine(b);  // while it waits for seconds
  Frames(4);
  // 0.02 s is two frames at 60 per second, counted from the frame the wait began in; the
  // waits for time and the next frame end before LateUpdate, the end of the frame after it.
  EXPECT_EQ(g_events, (std::vector<std::string>{late(f + 1), "a.seconds", late(f + 2), "a.next", late(f + 3), "a.end",
                                                late(f + 4)}));
}

TEST_F(Routines, InactiveOwnerStartsNothing) {
  go->SetActive(false);
  EXPECT_TRUE(runner->StartRoutine(runner->EveryFrame()).IsNull());
}

TEST_F(Routines, RoutineStoppingItselfFinishesAtItsNextWait) {
  runner->handle = runner->StartRoutine(runner->StopsItself());
  Frames(4);
  EXPECT_EQ(std::count(g_events.begin(), g_events.end(), "after"), 0);
  EXPECT_EQ(std::count(g_events.begin(), g_events.end(), "before"), 1);
}

host::Routine PhaseLoop(int& passes) {
  for (;;) {
    ++passes;
    co_await host::NextFrame();
  }
}

TEST_F(Routines, PhaseRoutinesRunOncePerPassOfTheirPhase) {
  int update = 0, fixed = 0, late = 0;
  scene.StartPhaseRoutine(host::DispatchPhase::Update, PhaseLoop(update));
  scene.StartPhaseRoutine(host::DispatchPhase::FixedUpdate, PhaseLoop(fixed));
  scene.StartPhaseRoutine(host::DispatchPhase::LateUpdate, PhaseLoop(late));
  Frames(60);  // one second: 60 frames, 50 fixed steps of 0.02 s
  EXPECT_EQ(update, 60);
  EXPECT_EQ(late, 60);
  EXPECT_EQ(fixed, 50);
}

TEST(Time, TimeScaleScalesDeltaAndDeltaIsCapped) {
  host::Scene scene;
  host::Time::SetTimeScale(2.0f);
  scene.Step(0.1f);
  EXPECT_FLOAT_EQ(host::Time::deltaTime(), 0.2f);
  EXPECT_FLOAT_EQ(host::Time::unscaledDeltaTime(), 0.1f);
  host::Time::SetTimeScale(1.0f);
  scene.Step(2.0f);
  EXPECT_FLOAT_EQ(host::Time::deltaTime(), host::Time::kMaxDeltaTime);
}

}  // namespace
