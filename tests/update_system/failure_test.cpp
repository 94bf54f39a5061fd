// A throwing callback: one exact error line, dropped from its own phase only.
#include <string>
#include <vector>

#include "dispatch_fixture.h"

namespace UpdateSys::testing {
namespace {

// Drives probes whose callbacks throw and checks what is logged, who is dropped and who still
// runs. A failure is caught per member: it writes one error line and buffers a removal for that
// phase, which the next pass applies before its walk. The drop therefore shows only from the
// following step on, in the call counts and the collected errors. A start call made between the
// failure and that pass cancels the removal.
struct FailureCase {
  Phase phase;
  const char* line;
};

class FailingCallback : public UpdateSysTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(FailingCallback, IsLoggedOnceAndDroppedFromItsPhaseOnly) {
  const FailureCase& c = GetParam();
  Probe bad("bad", nullptr), next("next", nullptr);
  bad.throwIn = static_cast<int>(c.phase);
  for (Phase p : kAllPhases) {
    // bad goes in ahead of next, so the four calls to next prove that the walk resumed after the
    // throw.
    StartIn(bad, p);
    StartIn(next, p);
  }
  Init();
  Step(4);
  EXPECT_EQ(errors, (std::vector<std::string>{c.line}));
  for (Phase p : kAllPhases) {
    SCOPED_TRACE(PhaseName(p));
    EXPECT_EQ(bad.Calls(p), p == c.phase ? 1 : 4);
    EXPECT_EQ(next.Calls(p), 4);  // the rest of the pass goes on
  }

  // throwIn is still set, so the first of the two passes fails and the second no longer has bad:
  // its calls go from 1 to 2 and one more line is logged.
  StartIn(bad, c.phase);  // registered again: driven (and failing) again
  Step(2);
  EXPECT_EQ(bad.Calls(c.phase), 2);
  EXPECT_EQ(errors, (std::vector<std::string>{c.line, c.line}));
}

INSTANTIATE_TEST_SUITE_P(UpdateSys, FailingCallback,
                         ::testing::Values(FailureCase{Phase::Update, "[Update] Unhandled ex:: boom update Stack: "},
                                           FailureCase{Phase::Second, "[Update] Unhandled ex:: boom second Stack: "},
                                           FailureCase{Phase::Fixed, "[FixedUpdate] Unhandled ex:: boom fixed Stack: "},
                                           FailureCase{Phase::Late, "[LateUpdate] Unhandled ex:: boom late Stack: "},
                                           FailureCase{Phase::Tick, "[Update] Unhandled ex:: boom tick Stack: "}),
                         [](const auto& info) { return std::string(PhaseName(info.param.phase)); });

// Failures first, back to back and last in the pass: each is dropped alone, the rest still run.
TEST_F(UpdateSysTest, FailuresAnywhereInThePassDropOnlyTheFailedInOrder) {
  std::vector<std::string> journal;
  Probe first("first", &journal), second("second", &journal), good("good", &journal), last("last", &journal);
  for (Probe* p : {&first, &second, &last}) p->throwIn = static_cast<int>(Phase::Update);
  // Slots 0, 1 and 3 throw. The walk resumes one slot after each failure, so the throw right
  // behind the first is caught as well, and the one in slot 3 simply ends the pass. The second
  // pass finds good alone.
  for (Probe* p : {&first, &second, &good, &last}) StartIn(*p, Phase::Update);
  Init();
  Step(2);
  EXPECT_EQ(journal,
            (std::vector<std::string>{"first.update", "second.update", "good.update", "last.update", "good.update"}));
  EXPECT_EQ(errors.size(), 3u);
}

TEST_F(UpdateSysTest, StartCallAfterAFailureKeepsTheObjectRegistered) {
  Probe x("x", nullptr);
  bool failOnce = true;
  x.onCall = [&](Phase) {
    if (failOnce) {
      // Cleared before the throw, or the later calls would fail as well and the count of 3 would
      // not be reached.
      failOnce = false;
      throw std::runtime_error("once");
    }
  };
  UpdateSystem::StartUpdate(&x);
  Init();
  Step();
  UpdateSystem::StartUpdate(&x);  // before the pass that would drop it
  Step(2);
  EXPECT_EQ(x.Calls(Phase::Update), 3);
  EXPECT_EQ(errors.size(), 1u);
}

TEST_F(UpdateSysTest, ForeignExceptionIsLoggedWithAStandInMessage) {
  Probe x("x", nullptr);
  x.onCall = [](Phase) { throw 42; };
  UpdateSystem::StartUpdate(&x);
  Init();
  Step(2);
  EXPECT_EQ(errors, (std::vector<std::string>{"[Update] Unhandled ex:: unknown exception Stack: "}));
  EXPECT_EQ(x.Calls(Phase::Update), 1);
}

TEST_F(UpdateSysTest, SilencedLogStillDropsTheFailedObject) {
  Probe x("x", nullptr);
  x.throwIn = static_cast<int>(Phase::Update);
  UpdateSystem::StartUpdate(&x);
  Init();
  // Dropping must not hinge on the error line being written: with the log off, x still gets one
  // call in three steps.
  host::Log::SetEnabled(false);
  Step(3);
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(x.Calls(Phase::Update), 1);
}

TEST_F(UpdateSysTest, TickRateFailureAfterTheTickKeepsTheOldCountdown) {
  Probe x("x", nullptr);
  x.TimeBeforeTickUpdate(0.0f);
  // The throw comes after the callback and before a new countdown is stored, so the tick counts as
  // made, the countdown stays at 0 and only the tick registration goes.
  x.tickRateThrows = true;
  UpdateSystem::StartUpdate(&x);
  UpdateSystemExt::StartTickUpdate(x);
  Init();
  Step(3);
  EXPECT_EQ(x.Calls(Phase::Tick), 1);
  EXPECT_EQ(x.TimeBeforeTickUpdate(), 0.0f);  // not rewritten with 0 - dt
  EXPECT_EQ(errors, (std::vector<std::string>{"[Update] Unhandled ex:: rate broken Stack: "}));
  EXPECT_EQ(x.Calls(Phase::Update), 3);
}

}  // namespace
}  // namespace UpdateSys::testing
