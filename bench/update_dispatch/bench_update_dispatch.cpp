// The dispatch against plain loops, each ratio from this run:
//  update_pass  one update pass over 10,000 registered objects / a plain loop of virtual calls
//               over the same objects;
//  tick_idle    a frame whose tick pass counts down 10,000 registered objects, none of them due
//               / a plain loop counting down 10,000 floats, one per object.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "baseline_pass.h"
#include "bench_runner.h"
#include "host/core/scene.h"
#include "update_system/tick_update_system.h"
#include "update_system/update_system.h"

namespace {

using UpdateSys::ITickUpdatable;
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

// ---- tick_idle -----------------------------------------------------------------------------

class Ticker final : public ITickUpdatable {
 public:
  Ticker() { TimeBeforeTickUpdate(1.0e6f); }  // never due while measured
  float UpdateTickRate() const override { return 1.0e6f; }
  void OnSystemTickUpdate(float) override { ++ticks; }
  int ticks = 0;
};

struct TickWorld {
  TickWorld() {
    UpdateSys::TickUpdateSystem::Init();
    // Allocated in turns, so both loops find their objects spread over memory alike.
    for (int i = 0; i < kObjects; ++i) {
      tickers.push_back(std::make_unique<Ticker>());
      boxes.push_back(std::make_unique<Countdown>());
      plain.push_back(boxes.back().get());
      UpdateSys::TickUpdateSystem::StartTickUpdate(tickers.back().get());
    }
    scene.Step(kDelta);  // the first pass takes them in
  }
  host::Scene scene;
  std::vector<std::unique_ptr<Ticker>> tickers;
  std::vector<std::unique_ptr<Countdown>> boxes;
  std::vector<Countdown*> plain;
};

TickWorld& TheTickWorld() {
  static TickWorld& world = *new TickWorld;  // never destroyed: the dispatch outlives main
  return world;
}

void BM_TickFrame(benchmark::State& state) {
  TickWorld& w = TheTickWorld();
  for (auto _ : state) {
    w.scene.Step(kDelta);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kObjects);
}

void BM_CountdownLoop(benchmark::State& state) {
  TickWorld& w = TheTickWorld();
  for (auto _ : state) {
    BaselineCountdown(w.plain, kDelta);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kObjects);
}

BENCHMARK(BM_UpdatePass);
BENCHMARK(BM_VirtualLoop);
BENCHMARK(BM_TickFrame);
BENCHMARK(BM_CountdownLoop);

}  // namespace

int main(int argc, char** argv) {
  TheWorld();
  TheTickWorld();
  return bench::Main(argc, argv, 15, [](const bench::Medians& m) {
    const bool pass = bench::PrintRatio("update_pass", m, "BM_UpdatePass", "BM_VirtualLoop");
    const bool tick = bench::PrintRatio("tick_idle", m, "BM_TickFrame", "BM_CountdownLoop");
    return pass && tick;
  });
}
