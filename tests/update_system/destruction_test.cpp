// Destroyed host objects leave every set and buffer at once and are never called again.
#include <memory>
#include <string>
#include <vector>

#include "dispatch_fixture.h"
#include "host/core/game_object.h"

namespace UpdateSys::testing {
namespace {

using Journal = std::vector<std::string>;

class DestroyedMidPass : public UpdateSysTest, public ::testing::WithParamInterface<Phase> {};

TEST_P(DestroyedMidPass, IsNotCalledEvenIfNotYetReached) {
  const Phase phase = GetParam();
  Probe a("a", &journal), c("c", &journal);
  auto b = std::make_unique<HostProbe>("b", &journal);
  a.onCall = [&](Phase p) {
    if (p == phase) b.reset();  // the registry kills b's id now, mid-pass
  };
  for (Phase p : kAllPhases) {
    StartIn(a, p);
    StartIn(*b, p);
    StartIn(c, p);
  }
  Init();
  Step(3);
  EXPECT_EQ(b, nullptr);
  // In its only frame b ran just in the phases before the killing one, in the frame's order.
  Journal expected;
  for (Phase p : {Phase::Fixed, Phase::Update, Phase::Second, Phase::Tick, Phase::Late}) {
    if (p == phase) break;
    expected.push_back(std::string("b.") + PhaseName(p));
  }
  Journal calledB;
  for (const std::string& call : journal)
    if (call.rfind("b.", 0) == 0) calledB.push_back(call);
  EXPECT_EQ(calledB, expected);
  for (Phase p : kAllPhases) {
    SCOPED_TRACE(PhaseName(p));
    EXPECT_EQ(a.Calls(p), 3);
    EXPECT_EQ(c.Calls(p), 3);
  }
}

INSTANTIATE_TEST_SUITE_P(UpdateSys, DestroyedMidPass, ::testing::ValuesIn(kAllPhases),
                         [](const auto& info) { return std::string(PhaseName(info.param)); });

TEST_F(UpdateSysTest, DestroyedWhileRegistrationIsPendingIsNeverCalled) {
  Probe keep("keep", &journal);
  auto pendingStart = std::make_unique<HostProbe>("pendingStart", &journal);
  auto pendingStop = std::make_unique<HostProbe>("pendingStop", &journal);
  UpdateSystem::StartUpdate(&keep);
  UpdateSystem::StartUpdate(pendingStop.get());
  Init();
  Step();
  UpdateSystem::StartUpdate(pendingStart.get());
  UpdateSystem::StopUpdate(pendingStop.get());
  pendingStart.reset();
  pendingStop.reset();
  // A new object may take a dead one's address; it must start from a clean slate.
  auto fresh = std::make_unique<HostProbe>("fresh", &journal);
  EXPECT_EQ(Frame(), (Journal{"keep.update"}));
  UpdateSystem::StartUpdate(fresh.get());
  EXPECT_EQ(Frame(), (Journal{"keep.update", "fresh.update"}));
}

TEST_F(UpdateSysTest, SceneDestroyedComponentIsForgottenInEveryPhase) {
  host::GameObject& go = scene.CreateObject("probe");
  auto& probe = go.AddComponent<ProbeComponent>();
  probe.journal_ = &journal;
  probe.tickRate = 0.0f;
  UpdateSystemExt::StartAllUpdates(static_cast<IAnyUpdatable&>(probe));
  const host::ObjectId id = probe.Id();
  Init();
  Step();
  EXPECT_EQ(journal.size(), 5u);
  scene.Destroy(go);
  Step();  // goes at the end of this frame, after its late pass
  ASSERT_FALSE(host::ObjectRegistry::IsAlive(id));
  EXPECT_TRUE(Frame().empty());
  EXPECT_TRUE(Frame().empty());
}

// The dispatch remembers which objects it watches; a copy of a watched one is a new object and
// must be watched in its own right, or its destruction would go unheard.
TEST_F(UpdateSysTest, CopyOfAWatchedComponentIsForgottenWhenItIsDestroyed) {
  host::GameObject& original = scene.CreateObject("original");
  auto& probe = original.AddComponent<ProbeComponent>();
  probe.journal_ = &journal;
  UpdateSystem::StartUpdate(&probe);
  Init();
  EXPECT_EQ(Frame(), (Journal{"component.update"}));

  host::GameObject& copy = scene.Instantiate(original);
  auto* copied = copy.GetComponent<ProbeComponent>();
  copied->name_ = "copy";
  UpdateSystem::StartUpdate(copied);
  EXPECT_EQ(Frame(), (Journal{"component.update", "copy.update"}));
  scene.Destroy(copy);
  Step();
  EXPECT_EQ(Frame(), (Journal{"component.update"}));
}

/// A host object that deletes itself in its tick: nothing of it may be touched after.
class SelfDeleting final : public host::Object, public ITickUpdatable {
 public:
  explicit SelfDeleting(Journal* journal) : journal_(journal) {}
  float UpdateTickRate() const override { return 0.0f; }
  void OnSystemTickUpdate(float) override {
    journal_->push_back("self.tick");
    delete this;
  }

 private:
  Journal* journal_;
};

TEST_F(UpdateSysTest, TickObjectDestroyedInsideItsOwnTickIsLeftAlone) {
  Probe other("other", &journal);
  other.tickRate = -1.0f;
  TickUpdateSystem::StartTickUpdate(new SelfDeleting(&journal));
  TickUpdateSystem::StartTickUpdate(&other);
  Init();
  EXPECT_EQ(Frame(), (Journal{"self.tick", "other.tick"}));
  EXPECT_EQ(Frame(), (Journal{"other.tick"}));
  EXPECT_TRUE(errors.empty());
}

}  // namespace
}  // namespace UpdateSys::testing
