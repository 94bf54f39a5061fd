// Steady-state passes allocate nothing: global operator new is replaced to count.
#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "dispatch_fixture.h"

namespace {
std::atomic<long> g_allocations{0};
}  // namespace

void* operator new(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return ::operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace UpdateSys::testing {
namespace {

/// Every phase, counting only: its callbacks allocate nothing themselves.
class Counter final : public IUpdatable,
                      public ISecondUpdatable,
                      public IFixedUpdatable,
                      public ILateUpdatable,
                      public ITickUpdatable {
 public:
  int calls = 0;
  ~Counter() override { UpdateSystemExt::StopAllUpdates(static_cast<IAnyUpdatable&>(*this)); }
  void OnSystemUpdate(float) override { ++calls; }
  void OnSystemSecondUpdate(float) override { ++calls; }
  void OnSystemFixedUpdate(float) override { ++calls; }
  void OnSystemLateUpdate(float) override { ++calls; }
  void OnSystemTickUpdate(float) override { ++calls; }
  float UpdateTickRate() const override { return 0.0f; }
};

class UpdateSysAllocation : public UpdateSysTest {
 public:
  void SetUp() override {
    UpdateSysTest::SetUp();
    for (int i = 0; i < 500; ++i) {
      counters.push_back(std::make_unique<Counter>());
      UpdateSystemExt::StartAllUpdates(*counters.back());
    }
    Init();
    Step(3);  // first passes grow the sets; from here on it is the steady state
  }
  long AllocationsOver(int frames, void (*between)(UpdateSysAllocation&) = nullptr) {
    const long before = g_allocations.load();
    for (int i = 0; i < frames; ++i) {
      if (between) between(*this);
      scene.Step(kStepFrame);
    }
    return g_allocations.load() - before;
  }
  std::vector<std::unique_ptr<Counter>> counters;
  int round = 0;
};

TEST_F(UpdateSysAllocation, SteadyStatePassesAllocateNothing) {
  const int before = counters[0]->calls;
  EXPECT_EQ(AllocationsOver(60), 0);
  EXPECT_EQ(counters[0]->calls - before, 60 * 5);  // the passes really ran, in all five phases
}

TEST_F(UpdateSysAllocation, RegistrationChurnAllocatesNothingOnceGrown) {
  // Pooled objects leave and rejoin all the time; after one round the buffers are big enough.
  auto churn = [](UpdateSysAllocation& t) {
    const bool leave = t.round++ % 2 == 0;
    for (std::size_t i = 0; i < t.counters.size(); i += 2) {
      if (leave)
        UpdateSystemExt::StopAllUpdates(*t.counters[i]);
      else
        UpdateSystemExt::StartAllUpdates(*t.counters[i]);
    }
  };
  AllocationsOver(10, churn);
  EXPECT_EQ(AllocationsOver(40, churn), 0);
}

}  // namespace
}  // namespace UpdateSys::testing
