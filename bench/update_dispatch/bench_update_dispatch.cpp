// One update pass over 10,000 registered objects against a plain loop of virtual calls over
// the same objects. Ends with "ratio update_pass VALUE": the pass's median time over the
// baseline's median, both from this run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "baseline_pass.h"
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

BENCHMARK(BM_UpdatePass)->Repetitions(15)->ReportAggregatesOnly(true);
BENCHMARK(BM_VirtualLoop)->Repetitions(15)->ReportAggregatesOnly(true);

/// Shows the usual table and keeps each benchmark's median.
class MedianReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& reports) override {
    for (const Run& run : reports)
      if (run.aggregate_name == "median") medians[run.run_name.function_name] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(reports);
  }
  std::map<std::string, double> medians;
};

}  // namespace

int main(int argc, char** argv) {
  std::vector<char*> args(argv, argv + argc);
  std::string interleave = "--benchmark_enable_random_interleaving=true";  // evens out clock drift
  args.push_back(interleave.data());
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
  TheWorld();
  MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  const auto ours = reporter.medians.find("BM_UpdatePass");
  const auto base = reporter.medians.find("BM_VirtualLoop");
  if (ours == reporter.medians.end() || base == reporter.medians.end() || base->second <= 0.0) {
    std::fprintf(stderr, "update_pass: a median is missing (filtered out?)\n");
    return 1;
  }
  std::printf("\nratio update_pass %.3f\n", ours->second / base->second);  // after the console colour reset
  return 0;
}
