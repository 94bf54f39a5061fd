// Starting the game on each level of the shipped set against the same for a set of three small
// levels, in one run: per level, the files are read and checked, the main scene is built with
// every level's template, progress points at that level and the first frame is stepped
// headless. Ends with "ratio shipped_vs_small_level_start VALUE" (the time per level of the
// shipped set over that of the small set) and, for notes, the milliseconds per level of each.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "bench_runner.h"
#include "content/level_file.h"
#include "content/main_scene.h"
#include "host/core/scene.h"
#include "host/input/input.h"
#include "host/physics/physics_world.h"
#include "host/platform/preferences.h"

namespace {

// One iteration starts the game once on each level of dir.
void StartEveryLevel(benchmark::State& state, const char* dir) {
  std::size_t count = 0;
  for (auto _ : state) {
    const content::LevelSet set = content::ReadLevelDir(dir);
    if (!set.ok()) {
      state.SkipWithError((std::string(dir) + ": the level files have faults").c_str());
      return;
    }
    count = set.levels.size();
    for (std::size_t i = 0; i < count; ++i) {
      host::Preferences::UseMemory();
      host::Preferences::SetInt("Level", static_cast<int>(i) + 1);
      host::Scene scene;
      scene.latchInput = [] { host::Input::Latch(); };
      host::PhysicsWorld::Attach(scene);
      content::MainScene main = content::MainScene::Build(scene, set.levels);
      scene.Step(1.0f / 60.0f);
      benchmark::DoNotOptimize(main.sceneController());
    }
  }
  state.counters["levels"] = static_cast<double>(count);  // main divides the time by it
}

void BM_ShippedLevelStart(benchmark::State& state) { StartEveryLevel(state, ORBIT_LEVELS_SOURCE_DIR); }
void BM_SmallLevelStart(benchmark::State& state) { StartEveryLevel(state, ORBIT_SMALL_LEVELS_DIR); }

BENCHMARK(BM_ShippedLevelStart)->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SmallLevelStart)->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return bench::Main(argc, argv, 3, [](const bench::Medians& m) {
    const content::LevelSet shipped = content::ReadLevelDir(ORBIT_LEVELS_SOURCE_DIR);
    const content::LevelSet small = content::ReadLevelDir(ORBIT_SMALL_LEVELS_DIR);
    const double shippedPerLevel = m.Of("BM_ShippedLevelStart") / static_cast<double>(shipped.levels.size());
    const double smallPerLevel = m.Of("BM_SmallLevelStart") / static_cast<double>(small.levels.size());
    if (!(shippedPerLevel > 0.0) || !(smallPerLevel > 0.0)) {
      std::fprintf(stderr, "bench_levels: a level set did not run\n");
      return false;
    }
    std::printf("ratio shipped_vs_small_level_start %.3f\n", shippedPerLevel / smallPerLevel);
    std::printf("info shipped_level_start_ms %.2f (%zu levels)\ninfo small_level_start_ms %.2f (%zu levels)\n",
                shippedPerLevel * 1e3, shipped.levels.size(), smallPerLevel * 1e3, small.levels.size());
    return true;
  });
}
