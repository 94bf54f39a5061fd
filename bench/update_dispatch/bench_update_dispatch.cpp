// One update pass over 10,000 registered objects against a plain loop of virtual calls over
// the same objects. Ends with "ratio update_pass VALUE": the pass's median time over the
// baseline's median, both from this run.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "baseline_pass.h"
#include "bench_runner.h"
#include "update_system/update_system.h"

namespace {

using UpdateSys::IUpdatable;
using UpdateSys::ObjectSet;
using UpdateSys::UpdateSystem;

constexpr int kObjects = 10000;
constexpr float kDelta = 1.0f / 60.0f;

class Mover final : public IUpdatable {
 public:
  void OnSystemUpdate(float deltaTime) override { position += velocity * deltaTime; }
  float position = 0.0f;
  float velocity = 1.0f;
};

struct World {
  World() {
    for (int i = 0; i < kObjects; ++i) {
      movers.push_back(std::make_unique<Mover>());
      plain.push_back(movers.back().get());
      insertBuffer.Add(movers.back().get());
    }
    UpdateSystem::DoUpdateLogic(updatables, removeBuffer, insertBuffer, 0.0f);  // registers them all
  }
  std::vector<std::unique_ptr<Mover>> movers;
  std::vector<IUpdatable*> plain;
  ObjectSet<IUpdatable> updatables, removeBuffer, insertBuffer;
};

World& TheWorld() {
  static World world;
  return world;
}

void BM_UpdatePass(benchmark::State& state) {
  World& w = TheWorld();
  for (auto _ : state) {
    UpdateSystem::DoUpdateLogic(w.updatables, w.removeBuffer, w.insertBuffer, kDelta);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kObjects);
}

void BM_VirtualLoop(benchmark::State& state) {
  World& w = TheWorld();
  for (auto _ : state) {
    BaselinePass(w.plain, kDelta);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kObjects);
}

BENCHMARK(BM_UpdatePass);
BENCHMARK(BM_VirtualLoop);

}  // namespace

int main(int argc, char** argv) {
  TheWorld();
  return bench::Main(argc, argv, 15, [](const bench::Medians& m) {
    return bench::PrintRatio("update_pass", m, "BM_UpdatePass", "BM_VirtualLoop");
  });
}
