// The multi-phase helpers: which phases each overload reaches.
#include <algorithm>
#include <string>
#include <vector>

#include "dispatch_fixture.h"
#include "host/core/game_object.h"

namespace UpdateSys::testing {
namespace {

// Checks which update phases the start-all and stop-all helpers reach when an object is passed as
// different static types. Objects are registered, Init starts the system, and Step advances it
// before call counts are compared phase by phase. A second round of steps after the stop must
// leave the counts unchanged. The overload is chosen at compile time, so a cast alone decides
// whether the same probe is driven in three phases or in five.
class UpdateAndLate final : public IUpdatable, public ILateUpdatable {
 public:
  int updates = 0;
  int lates = 0;
  void OnSystemUpdate(float) override { ++updates; }
  void OnSystemLateUpdate(float) override { ++lates; }
};

TEST_F(UpdateSysTest, AllUpdatesCoverExactlyTheImplementedPhases) {
  UpdateAndLate x;
  UpdateSystemExt::StartAllUpdates(x);
  Init();
  Step(2);
  EXPECT_EQ(x.updates, 2);
  EXPECT_EQ(x.lates, 2);
  UpdateSystemExt::StopAllUpdates(&x);
  Step(2);
  EXPECT_EQ(x.updates, 2);
  EXPECT_EQ(x.lates, 2);
}

struct OverloadCase {
  const char* name;
  bool asAny;                 // pass the component as IAnyUpdatable
  std::vector<Phase> driven;  // phases registered by StartAllUpdates
};

class ComponentOverload : public UpdateSysTest, public ::testing::WithParamInterface<OverloadCase> {};

TEST_P(ComponentOverload, ReachesItsPhasesAndStopsThem) {
  const OverloadCase& c = GetParam();
  host::GameObject& go = scene.CreateObject("probe");
  auto& probe = go.AddComponent<ProbeComponent>();
  // The zero rate keeps the restarted countdown short, so the tick phase is due in both steps and
  // matches the count of the other phases.
  probe.tickRate = 0.0f;
  if (c.asAny)
    UpdateSystemExt::StartAllUpdates(static_cast<IAnyUpdatable&>(probe));
  else
    UpdateSystemExt::StartAllUpdates(probe);
  Init();
  // Two for a driven phase, one call per step, and zero otherwise. Counts are cumulative, so the
  // same values hold after the stop; a phase the stop missed would show 4.
  auto expected = [&](Phase p) { return std::find(c.driven.begin(), c.driven.end(), p) != c.driven.end() ? 2 : 0; };
  Step(2);
  for (Phase p : kAllPhases) EXPECT_EQ(probe.Calls(p), expected(p)) << PhaseName(p);
  if (c.asAny)
    UpdateSystemExt::StopAllUpdates(static_cast<IAnyUpdatable*>(&probe));
  else
    UpdateSystemExt::StopAllUpdates(&probe);
  Step(2);
  for (Phase p : kAllPhases) EXPECT_EQ(probe.Calls(p), expected(p)) << PhaseName(p) << " after stop";
}

INSTANTIATE_TEST_SUITE_P(UpdateSys, ComponentOverload,
                         ::testing::Values(OverloadCase{"Component", false, {Phase::Update, Phase::Fixed, Phase::Late}},
                                           OverloadCase{
                                               "AnyUpdatable",
                                               true,
                                               {Phase::Update, Phase::Second, Phase::Fixed, Phase::Late, Phase::Tick}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Starts through the wide overload and stops through the component one, all before Init. The stop
// cancels the pending update, fixed and late registrations and leaves second and tick to run in
// both steps.
TEST_F(UpdateSysTest, ComponentStopLeavesSecondAndTickPhasesAlone) {
  host::GameObject& go = scene.CreateObject("probe");
  auto& probe = go.AddComponent<ProbeComponent>();
  probe.tickRate = 0.0f;
  UpdateSystemExt::StartAllUpdates(static_cast<IAnyUpdatable&>(probe));
  UpdateSystemExt::StopAllUpdates(probe);
  Init();
  Step(2);
  EXPECT_EQ(probe.Calls(Phase::Update), 0);
  EXPECT_EQ(probe.Calls(Phase::Fixed), 0);
  EXPECT_EQ(probe.Calls(Phase::Late), 0);
  EXPECT_EQ(probe.Calls(Phase::Second), 2);
  EXPECT_EQ(probe.Calls(Phase::Tick), 2);
}

}  // namespace
}  // namespace UpdateSys::testing
