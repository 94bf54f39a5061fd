// A busy level's headless frame against the physics step alone, in one run: four towers of
// four blocks collapse under their lookouts while a dozen enemies fire at the player (every
// projectile kind), and each frame steps the whole scene; the baseline steps only the same
// scene's physics world, once per fixed step. Ends with "ratio busy_frame_vs_physics VALUE"
// (the frame's median over the physics step's median) and the two medians in microseconds.
// A 1/60 s frame holds 0 or 1 fixed step of 1/50 s, 5 in 6 frames on average.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench_runner.h"
#include "content/buttons.h"
#include "content/level_data.h"
#include "content/main_scene.h"
#include "game/flow/scene_controller.h"
#include "game/objects/block.h"
#include "game/objects/structure.h"
#include "game/player/body.h"
#include "game/pool/pool.h"
#include "game/ui/pointer_movement.h"
#include "host/core/scene.h"
#include "host/input/input.h"
#include "host/physics/physics_world.h"
#include "host/platform/preferences.h"

namespace {

content::LevelData BusyLevel(int n) {
  content::LevelData l;
  l.name = "0" + std::to_string(n) + "-busy";
  l.center = {0.0f, 1.5f, 0.0f};
  l.distanceFromCenter = 12.0f;
  l.enemyCount = 16;
  l.blocks.push_back({"ground", {0.0f, -0.5f, 0.0f}, {16.0f, 1.0f, 16.0f}});
  const EProjType kinds[] = {EProjType::Bullet, EProjType::Grenade, EProjType::Rocket, EProjType::Box};
  for (int t = 0; t < 4; ++t) {
    content::StructureData s;
    s.id = "tower" + std::to_string(t);
    const float x = -4.5f + 3.0f * static_cast<float>(t);
    for (int k = 0; k < 4; ++k) {
      s.blocks.push_back(static_cast<int>(l.blocks.size()));
      l.blocks.push_back({"t" + std::to_string(t) + std::to_string(k), {x, 0.5f + static_cast<float>(k), 2.0f}, {1.0f, 1.0f, 1.0f}});
    }
    l.structures.push_back(s);
    content::EnemyData lookout;
    lookout.id = "lookout" + std::to_string(t);
    lookout.position = {x, 4.0f, 2.0f};
    lookout.healthPoints = 1e6f;
    lookout.gun.eProjType = kinds[t];
    lookout.gun.delayBetweenShots = 0.4f;
    l.enemies.push_back(lookout);
  }
  for (int e = 0; e < 12; ++e) {
    content::EnemyData grunt;
    grunt.id = "grunt" + std::to_string(e);
    grunt.position = {-5.5f + static_cast<float>(e), 0.0f, 4.0f + static_cast<float>(e % 2)};
    grunt.healthPoints = 1e6f;
    grunt.gun.eProjType = kinds[e % 4];
    grunt.gun.delayBetweenShots = 0.3f;
    l.enemies.push_back(grunt);
  }
  l.killZone = content::KillZoneData{{0.0f, -6.0f, 0.0f}, {60.0f, 2.0f, 60.0f}};
  return l;
}

struct World {
  host::Scene scene;
  content::MainScene main;
  World() {
    host::Preferences::UseMemory();
    scene.latchInput = [] { host::Input::Latch(); };
    host::PhysicsWorld::Attach(scene);  // as the runner does, before the scene is built
    main = content::MainScene::Build(scene, {BusyLevel(1), BusyLevel(2), BusyLevel(3)});
    main.player().body->health = 1e9f;  // it takes every hit and lives: the guns never stop
    for (int i = 0; i < 5; ++i) scene.Step(1.0f / 60.0f);
    main.Press(*content::FindButton("StartButton"));
    PointerMovement::playerFirstInput.Publish();
    for (int i = 0; i < 30; ++i) scene.Step(1.0f / 60.0f);
    // Every tower loses its lowest block: all of them come down at once.
    std::vector<Structure*> towers;
    main.sceneController()->currentLevel()->gameObject().GetComponentsInChildren(towers);
    for (Structure* s : towers) s->blocks.front()->DropThisBlock();
  }
};

World& TheWorld() {
  static World world;
  return world;
}

void BM_BusyFrame(benchmark::State& state) {
  World& w = TheWorld();
  for (auto _ : state) w.scene.Step(1.0f / 60.0f);
  state.counters["projectiles_out"] = static_cast<double>(w.main.pool()->activeBullets.entries().size());
}

void BM_PhysicsStepAlone(benchmark::State& state) {
  World& w = TheWorld();
  host::PhysicsWorld& physics = *host::PhysicsWorld::Of(w.scene);
  for (auto _ : state) physics.Step(0.02f);
}

// The frames run first, while the towers come down; the physics alone then runs on the same
// world as it stands after them, bodies still settling and projectiles in flight.
BENCHMARK(BM_BusyFrame)->Iterations(60)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsStepAlone)->Iterations(50)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  // The physics-alone arm reads the world the frames left, so the two run in order, not interleaved.
  std::vector<char*> args(argv, argv + argc);
  std::string inOrder = "--benchmark_enable_random_interleaving=false";
  bool given = false;
  for (int i = 1; i < argc; ++i) given = given || std::string(argv[i]).rfind("--benchmark_enable_random_interleaving", 0) == 0;
  if (!given) args.push_back(inOrder.data());
  return bench::Main(static_cast<int>(args.size()), args.data(), 5, [](const bench::Medians& m) {
    const bool ratio = bench::PrintRatio("busy_frame_vs_physics", m, "BM_BusyFrame", "BM_PhysicsStepAlone");
    if (ratio)
      std::printf("info busy_frame_median_us %.1f\ninfo physics_step_median_us %.1f\n", m.Of("BM_BusyFrame") * 1e6,
                  m.Of("BM_PhysicsStepAlone") * 1e6);
    return ratio;
  });
}
