// Deltas and TimeScale, and the tick countdown with its random offset.
#include <algorithm>
#include <set>
#include <vector>

#include "dispatch_fixture.h"
#include "host/core/random.h"

namespace UpdateSys::testing {
namespace {

// Checks the delta each phase receives under the host's time scale and the system's own TimeScale,
// then the countdown that decides when a tick is due. The countdown belongs to the object: a pass
// takes the frame's delta off it, and at zero or below the callback runs and the countdown
// restarts from the tick rate plus a small random offset. Tests set or read it through
// TimeBeforeTickUpdate and repeat the same float arithmetic or use values exact in binary.
struct ScaleCase {
  const char* name;
  float hostScale;
  float timeScale;
};

class TimeScaleTest : public UpdateSysTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(TimeScaleTest, ScalesEveryPhaseButTheTicks) {
  const ScaleCase& c = GetParam();
  host::Time::SetTimeScale(c.hostScale);
  UpdateSystem::TimeScale = c.timeScale;
  Probe x("x", nullptr);
  x.tickRate = -1.0f;  // below any offset: a tick every frame
  for (Phase p : kAllPhases) StartIn(x, p);
  Init();
  constexpr int kFrames = 30;
  float total = 0.0f;
  for (int i = 0; i < kFrames; ++i) {
    scene.Step(kFrame);
    // Summed frame by frame, since one multiplication by the number of frames could round
    // differently from a running total.
    total += host::Time::deltaTime() * c.timeScale;
  }
  // With a host scale of 0.5 and a TimeScale of 2 the two cancel: update, second and late see
  // kFrame, but ticks get half of it.
  const float frame = kFrame * c.hostScale;  // the host's delta, already scaled by its own scale
  EXPECT_FLOAT_EQ(x.LastDelta(Phase::Update), frame * c.timeScale);
  EXPECT_FLOAT_EQ(x.LastDelta(Phase::Second), frame * c.timeScale);
  EXPECT_FLOAT_EQ(x.LastDelta(Phase::Late), frame * c.timeScale);
  EXPECT_FLOAT_EQ(x.LastDelta(Phase::Fixed), host::Time::fixedDeltaTime() * c.timeScale);
  EXPECT_FLOAT_EQ(x.LastDelta(Phase::Tick), frame);
  for (Phase p : {Phase::Update, Phase::Second, Phase::Late, Phase::Tick}) EXPECT_EQ(x.Calls(p), kFrames);
  EXPECT_GT(x.Calls(Phase::Fixed), 0);
  EXPECT_FLOAT_EQ(UpdateSystem::TimeTotal(), total);
  if (c.timeScale == 0.0f) {
    EXPECT_EQ(UpdateSystem::TimeTotal(), 0.0f);
  }
}

INSTANTIATE_TEST_SUITE_P(UpdateSys, TimeScaleTest,
                         ::testing::Values(ScaleCase{"Normal", 1.0f, 1.0f}, ScaleCase{"Frozen", 1.0f, 0.0f},
                                           ScaleCase{"Double", 1.0f, 2.0f}, ScaleCase{"HostHalfDouble", 0.5f, 2.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UpdateSysTest, TickCountsDownAndRestartsWithARandomOffset) {
  host::Random::Seed(1234);
  Probe x("x", nullptr);
  x.TimeBeforeTickUpdate(0.0f);
  x.tickRate = 0.5f;
  TickUpdateSystem::StartTickUpdate(&x);
  Init();
  scene.Step(kFrame);
  ASSERT_EQ(x.Calls(Phase::Tick), 1);  // first pass after registration
  EXPECT_FLOAT_EQ(x.LastDelta(Phase::Tick), kFrame);
  const float restarted = x.TimeBeforeTickUpdate();
  EXPECT_GE(restarted, 0.48f);
  EXPECT_LE(restarted, 0.52f);
  // Reseeding replays the draw made at the restart. It matches only while that draw is the first
  // after the seed, so an extra draw earlier in the tick path would break the equality.
  host::Random::Seed(1234);
  EXPECT_EQ(restarted, 0.5f + host::Random::Range(-0.02f, 0.02f));  // drawn from the host's generator

  // The next tick falls in the first frame whose deltas since add up to the countdown.
  int expectedFrames = 0;
  // Subtracts in the same steps as the countdown, so rounding agrees. With a frame of 0.1, a
  // countdown of 0.25 would need three frames: 0.15, 0.05, -0.05.
  for (float t = restarted; t > 0.0f;) {
    t -= kFrame;
    ++expectedFrames;
  }
  int frames = 0;
  while (x.Calls(Phase::Tick) == 1 && frames < 100) {
    scene.Step(kFrame);
    ++frames;
    if (frames == 1) {
      EXPECT_EQ(x.TimeBeforeTickUpdate(), restarted - kFrame);
    }
  }
  EXPECT_EQ(frames, expectedFrames);
  EXPECT_EQ(x.Calls(Phase::Tick), 2);
}

TEST_F(UpdateSysTest, EqualTickRatesSpreadOverNeighbouringFrames) {
  std::vector<std::unique_ptr<Probe>> probes;
  for (int i = 0; i < 40; ++i) {
    probes.push_back(std::make_unique<Probe>("p", nullptr));
    probes.back()->tickRate = 0.5f;
    TickUpdateSystem::StartTickUpdate(probes.back().get());
  }
  Init();
  scene.Step(kFrame);
  std::set<float> countdowns;
  for (const auto& p : probes) {
    EXPECT_GE(p->TimeBeforeTickUpdate(), 0.5f + TickUpdateSystem::DistributionMinRange);
    EXPECT_LE(p->TimeBeforeTickUpdate(), 0.5f + TickUpdateSystem::DistributionMaxRange);
    countdowns.insert(p->TimeBeforeTickUpdate());
  }
  EXPECT_GT(countdowns.size(), 30u);
  // Zero marks a probe whose second tick has not been seen. The check against it below keeps the
  // first such frame, as the call count stays at 2 on later frames.
  std::vector<long long> secondTick(probes.size(), 0);
  for (int frame = 0; frame < 40; ++frame) {
    scene.Step(kFrame);
    for (std::size_t i = 0; i < probes.size(); ++i)
      if (probes[i]->Calls(Phase::Tick) == 2 && secondTick[i] == 0) secondTick[i] = host::Time::frameCount();
  }
  EXPECT_EQ(std::count(secondTick.begin(), secondTick.end(), 0), 0);
  EXPECT_GE(std::set<long long>(secondTick.begin(), secondTick.end()).size(), 2u);  // not all in one frame
}

struct ShortRateCase {
  float rate;
  float frame;
};

class ShortTickRate : public UpdateSysTest, public ::testing::WithParamInterface<ShortRateCase> {};

// Every frame once the interval plus the largest offset fits in a frame.
TEST_P(ShortTickRate, TicksEveryFrame) {
  Probe x("x", nullptr);
  x.TimeBeforeTickUpdate(0.0f);
  x.tickRate = GetParam().rate;
  TickUpdateSystem::StartTickUpdate(&x);
  Init();
  Step(8, GetParam().frame);
  EXPECT_EQ(x.Calls(Phase::Tick), 8);
}

// The largest offset is 0.02, so the longest countdowns are 0.02, -0.98 and 0.03 against frames of
// 0.02, about 0.017 and about 0.033. The first can land on exactly zero, which is due.
INSTANTIATE_TEST_SUITE_P(UpdateSys, ShortTickRate,
                         ::testing::Values(ShortRateCase{0.0f, 0.02f}, ShortRateCase{-1.0f, 1.0f / 60.0f},
                                           ShortRateCase{0.01f, 1.0f / 30.0f}));

// Four slices minus two passes leaves two; the five passes while stopped take nothing; after the
// restart the next two passes reach 1 and then 0, where the tick fires.
TEST_F(UpdateSysTest, StoppedTickObjectResumesItsOwnCountdown) {
  constexpr float kSlice = 1.0f / 32.0f;  // exact in binary, so the countdown is too
  Probe x("x", nullptr);
  x.TimeBeforeTickUpdate(4 * kSlice);
  // Were the second start to reload the countdown from this rate, it would hold 32 slices and no
  // tick would come within the test.
  x.tickRate = 1.0f;
  TickUpdateSystem::StartTickUpdate(&x);
  Init();
  Step(2, kSlice);
  TickUpdateSystem::StopTickUpdate(&x);
  Step(5, kSlice);
  EXPECT_EQ(x.TimeBeforeTickUpdate(), 2 * kSlice);  // not counted down while out
  TickUpdateSystem::StartTickUpdate(&x);
  Step(1, kSlice);
  EXPECT_EQ(x.Calls(Phase::Tick), 0);
  Step(1, kSlice);
  EXPECT_EQ(x.Calls(Phase::Tick), 1);
}

}  // namespace
}  // namespace UpdateSys::testing
