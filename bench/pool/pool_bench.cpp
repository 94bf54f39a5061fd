// Handing a laser shot out of the pool and taking it back, against the least a hand-made pool
// does with the same objects (the baseline): pop a pointer off a plain vector, place the shot
// and switch it on, then switch it off and push it back. The pool adds its record lookup, the
// shot's guns, level and update registration, its active map and the re-parenting. Both walk
// the same scene with the same 600 copies. Ends with "ratio pool_cycle VALUE" (pool / vector)
// from the medians of the same run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench_runner.h"
#include "content/pool_templates.h"
#include "game/pool/pool.h"
#include "game/weapons/laser.h"
#include "host/core/scene.h"
#include "host/platform/preferences.h"
#include "update_system/update_system.h"

namespace {

struct World {
  host::Scene scene;
  host::Ref<Pool> pool;
  World() {
    host::Preferences::UseMemory();
    pool = content::BuildPool(scene, content::PoolCounts{1, 600, 1});
    UpdateSys::UpdateSystem::Init();
  }
};

World& TheWorld() {
  static World world;
  return world;
}

constexpr int kBatch = 16;  // shots out at once, as a burst of fire would have
const host::Vec3 kAt(1.0f, 2.0f, 3.0f);

void BM_PoolCycle(benchmark::State& state) {
  World& w = TheWorld();
  Pool& pool = *w.pool;
  Laser* out[kBatch];
  for (auto _ : state) {
    for (Laser*& shot : out) shot = pool.GetLaser(kAt, nullptr, 1);
    for (Laser* shot : out) pool.ReturnLaser(shot);
    benchmark::ClobberMemory();
  }
  w.scene.Step(1.0f / 60.0f);  // lets the dispatch drop what the cycles registered
}

void BM_VectorCycle(benchmark::State& state) {
  World& w = TheWorld();
  std::vector<Laser*> store;
  for (const host::Ref<PooledShot>& shot : w.pool->laserTypes.front().pooledLasers)
    store.push_back(static_cast<Laser*>(shot.Get()));
  Laser* out[kBatch];
  for (auto _ : state) {
    for (Laser*& shot : out) {
      shot = store.back();
      store.pop_back();
      shot->node().SetPosition(kAt);
      shot->gameObject().SetActive(true);
    }
    for (Laser* shot : out) {
      shot->gameObject().SetActive(false);
      store.push_back(shot);
    }
    benchmark::ClobberMemory();
  }
}

BENCHMARK(BM_VectorCycle);
BENCHMARK(BM_PoolCycle);

}  // namespace

int main(int argc, char** argv) {
  return bench::Main(argc, argv, 9, [](const bench::Medians& m) {
    return bench::PrintRatio("pool_cycle", m, "BM_PoolCycle", "BM_VectorCycle");
  });
}
