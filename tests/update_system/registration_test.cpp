// Buffered registration, pass order, and changes made from inside a pass.
#include <string>
#include <vector>

#include "dispatch_fixture.h"

namespace UpdateSys::testing {
namespace {

using Journal = std::vector<std::string>;

// Checks that start and stop calls take effect at a pass boundary and that members are called in
// the order they joined. The calls fill buffers; a pass applies removals, then insertions, and
// then walks the members, so a call made from inside a callback waits for the next pass. Objects
// are not called until Init has run, but may be registered earlier. Ordering tests compare the
// journal Frame returns for one frame, the others compare call counts.
struct OpsCase {
  const char* name;
  bool memberBefore;  // registered and through one pass before the calls
  const char* ops;    // '+' start, '-' stop, in order, all before the next pass
  bool calledAfter;
};

class BufferedRegistration : public UpdateSysTest, public ::testing::WithParamInterface<OpsCase> {};

TEST_P(BufferedRegistration, LastCallBeforeThePassDecidesInEveryPhase) {
  const OpsCase& c = GetParam();
  Probe x("x", nullptr);
  Init();
  // One pass moves x from the insert buffer into the member set, so these cases apply the calls to
  // a member instead of a pending start.
  if (c.memberBefore) {
    for (Phase p : kAllPhases) StartIn(x, p);
    Step();
  }
  for (Phase p : kAllPhases) {
    for (const char* op = c.ops; *op; ++op) (*op == '+' ? StartIn(x, p) : StopIn(x, p));
  }
  const ProbeCore before = x;
  Step(2);
  for (Phase p : kAllPhases) {
    SCOPED_TRACE(PhaseName(p));
    EXPECT_EQ(x.Calls(p) - before.Calls(p), c.calledAfter ? 2 : 0);  // once per pass, never twice
  }
}

// In each row the last sign decides: "-+-" on a member ends with a stop and gives 0 calls in two
// passes, while "++" gives 2 and not 4.
INSTANTIATE_TEST_SUITE_P(
    UpdateSys, BufferedRegistration,
    ::testing::Values(OpsCase{"StartTwice", false, "++", true}, OpsCase{"StartThenStop", false, "+-", false},
                      OpsCase{"StartStopStart", false, "+-+", true}, OpsCase{"StopOnly", false, "-", false},
                      OpsCase{"StopThenStart", false, "-+", true}, OpsCase{"MemberStartAgain", true, "+", true},
                      OpsCase{"MemberStop", true, "-", false}, OpsCase{"MemberStopThenStart", true, "-+", true},
                      OpsCase{"MemberStopStartStop", true, "-+-", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UpdateSysTest, PassesRunInRegistrationOrderAndKeepAMembersPlace) {
  Probe a("a", &journal), b("b", &journal), c("c", &journal), d("d", &journal);
  for (Probe* p : {&c, &a, &d, &b}) UpdateSystem::StartUpdate(p);
  Init();
  EXPECT_EQ(Frame(), (Journal{"c.update", "a.update", "d.update", "b.update"}));

  UpdateSystem::StopUpdate(&a);  // cancelled before the pass: a keeps its place
  UpdateSystem::StartUpdate(&a);
  EXPECT_EQ(Frame(), (Journal{"c.update", "a.update", "d.update", "b.update"}));

  // This time a pass runs between stop and start. It applies the removal and gives up c's slot, so
  // the later start appends c at the end.
  UpdateSystem::StopUpdate(&c);
  EXPECT_EQ(Frame(), (Journal{"a.update", "d.update", "b.update"}));
  UpdateSystem::StartUpdate(&c);  // back in, at the end
  EXPECT_EQ(Frame(), (Journal{"a.update", "d.update", "b.update", "c.update"}));
}

TEST_F(UpdateSysTest, OrderSurvivesManyRemovals) {
  // Enough removals to make the set compact itself; the survivors keep their order and
  // can still be found and removed afterwards.
  std::vector<std::unique_ptr<Probe>> probes;
  // The dispatch keeps raw pointers, so each probe is allocated on its own: growing the vector
  // must not move them.
  for (int i = 0; i < 60; ++i) {
    probes.push_back(std::make_unique<Probe>("p" + std::to_string(i), &journal));
    UpdateSystem::StartUpdate(probes.back().get());
  }
  Init();
  Step();
  Journal expected;
  for (int i = 0; i < 60; ++i) {
    // Keeps 12 of 60. The 48 holes exceed a quarter of the slots, the share above which Tidy
    // squeezes them out.
    if (i % 5 == 0)
      expected.push_back("p" + std::to_string(i) + ".update");
    else
      UpdateSystem::StopUpdate(probes[static_cast<std::size_t>(i)].get());
  }
  EXPECT_EQ(Frame(), expected);

  UpdateSystem::StopUpdate(probes[10].get());
  UpdateSystem::StartUpdate(probes[1].get());
  // p10 is third after p0 and p5, hence offset 2; p1 was removed earlier and rejoins at the end.
  expected.erase(expected.begin() + 2);
  expected.push_back("p1.update");
  EXPECT_EQ(Frame(), expected);
}

TEST_F(UpdateSysTest, SelfStopTakesEffectNextPass) {
  Probe x("x", &journal), y("y", &journal);
  x.onCall = [&](Phase) { UpdateSystem::StopUpdate(&x); };
  UpdateSystem::StartUpdate(&x);
  UpdateSystem::StartUpdate(&y);
  Init();
  EXPECT_EQ(Frame(), (Journal{"x.update", "y.update"}));
  EXPECT_EQ(Frame(), (Journal{"y.update"}));
}

TEST_F(UpdateSysTest, StoppingALaterObjectLetsItRunThisPassOnly) {
  Probe a("a", &journal), b("b", &journal);
  // The stop is buffered after this pass has applied its removals, so b's slot is still filled
  // when the walk gets there.
  a.onCall = [&](Phase) { UpdateSystem::StopUpdate(&b); };
  UpdateSystem::StartUpdate(&a);
  UpdateSystem::StartUpdate(&b);
  Init();
  EXPECT_EQ(Frame(), (Journal{"a.update", "b.update"}));
  EXPECT_EQ(Frame(), (Journal{"a.update"}));
}

TEST_F(UpdateSysTest, StartingDuringAPassWaitsForTheNextPass) {
  Probe a("a", &journal), c("c", &journal);
  a.onCall = [&](Phase) { UpdateSystem::StartUpdate(&c); };
  UpdateSystem::StartUpdate(&a);
  Init();
  EXPECT_EQ(Frame(), (Journal{"a.update"}));
  EXPECT_EQ(Frame(), (Journal{"a.update", "c.update"}));
}

TEST_F(UpdateSysTest, NothingRunsBeforeInitAndEarlyRegistrationsRunFromTheFirstPass) {
  Probe x("x", nullptr);
  x.tickRate = 0.0f;
  for (Phase p : kAllPhases) StartIn(x, p);
  // These steps leave the registrations pending. The single step after Init then gives one call
  // per phase, with no catching up for the three before it.
  Step(3);
  for (Phase p : kAllPhases) EXPECT_EQ(x.Calls(p), 0) << PhaseName(p);
  Init();
  Step();
  for (Phase p : kAllPhases) EXPECT_EQ(x.Calls(p), 1) << PhaseName(p);
}

TEST_F(UpdateSysTest, PhasesRunInTheHostsFrameOrder) {
  Probe x("x", &journal);
  x.tickRate = 0.0f;
  for (Phase p : kAllPhases) StartIn(x, p);
  Init();  // the tick routine starts after the update routine, so it runs after it
  EXPECT_EQ(Frame(), (Journal{"x.fixed", "x.update", "x.second", "x.tick", "x.late"}));
}

}  // namespace
}  // namespace UpdateSys::testing
