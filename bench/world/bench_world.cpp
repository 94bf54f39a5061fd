// Whole headless frames of the game against their own physics step, in one run:
//  busy_frame_vs_physics         a busy level (four towers of four blocks collapsing under
//                                their lookouts, a dozen enemies firing every projectile kind):
//                                the frame against the physics step alone on the world the
//                                frames left;
//  busy_logic_vs_physics         the same frames, their game logic (the frame less its physics
//                                step) against the physics step, both timed inside each frame;
//  enemies_200_logic_vs_physics  200 enemies firing (damage 0, nothing ends) the same way;
//  enemy_scaling                 what one more enemy adds to a frame at 1,000 enemies against
//                                at 50, each over the same level with one enemy.
// The game keeps static state for the process, so every repetition builds its world in a
// child process of its own and hands its times back through a pipe. A 1/60 s frame holds 0 or
// 1 fixed step of 1/50 s, 5 in 6 frames on average.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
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
#include "game/weapons/gun.h"
#include "game/pool/pool.h"
#include "game/ui/pointer_movement.h"
#include "host/core/scene.h"
#include "host/input/input.h"
#include "host/physics/physics_world.h"
#include "host/platform/preferences.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kFrame = 1.0f / 60.0f;
const EProjType kKinds[] = {EProjType::Bullet, EProjType::Grenade, EProjType::Rocket, EProjType::Box};

content::LevelData BusyLevel(int n) {
  content::LevelData l;
  l.name = "0" + std::to_string(n) + "-busy";
  l.center = {0.0f, 1.5f, 0.0f};
  l.distanceFromCenter = 12.0f;
  l.enemyCount = 16;
  l.blocks.push_back({"ground", {0.0f, -0.5f, 0.0f}, {16.0f, 1.0f, 16.0f}});
  for (int t = 0; t < 4; ++t) {
    content::StructureData s;
    s.id = "tower" + std::to_string(t);
    const float x = -4.5f + 3.0f * static_cast<float>(t);
    for (int k = 0; k < 4; ++k) {
      s.blocks.push_back(static_cast<int>(l.blocks.size()));
      l.blocks.push_back(
          {"t" + std::to_string(t) + std::to_string(k), {x, 0.5f + static_cast<float>(k), 2.0f}, {1.0f, 1.0f, 1.0f}});
    }
    l.structures.push_back(s);
    content::EnemyData lookout;
    lookout.id = "lookout" + std::to_string(t);
    lookout.position = {x, 4.0f, 2.0f};
    lookout.healthPoints = 1e6f;
    lookout.gun.eProjType = kKinds[t];
    lookout.gun.delayBetweenShots = 0.4f;
    l.enemies.push_back(lookout);
  }
  for (int e = 0; e < 12; ++e) {
    content::EnemyData grunt;
    grunt.id = "grunt" + std::to_string(e);
    grunt.position = {-5.5f + static_cast<float>(e), 0.0f, 4.0f + static_cast<float>(e % 2)};
    grunt.healthPoints = 1e6f;
    grunt.gun.eProjType = kKinds[e % 4];
    grunt.gun.delayBetweenShots = 0.3f;
    l.enemies.push_back(grunt);
  }
  l.killZone = content::KillZoneData{{0.0f, -6.0f, 0.0f}, {60.0f, 2.0f, 60.0f}};
  return l;
}

// n enemies spread evenly over a band of a sphere round the player, each on a ledge of its
// own, facing the middle, in plain view of the player and firing (damage 0). All of them are
// the same distance away, and a line from any of them to the player crosses no other enemy or
// ledge (below 45 degrees up a line inwards falls more steeply than the sphere), so every
// enemy's rays and shots are the same work at any n. The band lies inside the level's backdrop
// (30 units out): an enemy beyond it would see only the backdrop and never fire.
content::LevelData EnemyLevel(int n) {
  content::LevelData l;
  l.name = "01-enemies";
  l.center = {0.0f, 1.5f, 0.0f};
  l.distanceFromCenter = 1.0f;
  l.enemyCount = n;
  l.blocks.push_back({"ground", {0.0f, -0.5f, 0.0f}, {60.0f, 1.0f, 60.0f}});
  constexpr float kPi = 3.14159265f;
  constexpr float kRadius = 28.5f;
  const float highest = std::sin(44.0f * kPi / 180.0f);  // from level with the player up to 44 degrees
  const float golden = kPi * (3.0f - std::sqrt(5.0f));   // each next enemy this far round
  for (int i = 0; i < n; ++i) {
    // Even in height is even in area on a sphere.
    const float up = highest * (static_cast<float>(i) + 0.5f) / static_cast<float>(n);
    const float out = std::sqrt(1.0f - up * up);
    const float a = golden * static_cast<float>(i);
    const host::Vec3 at = l.center + kRadius * host::Vec3(out * std::cos(a), up, out * std::sin(a));
    l.blocks.push_back({"ledge" + std::to_string(i), {at.x, at.y - 0.1f, at.z}, {0.8f, 0.2f, 0.8f}});
    content::EnemyData enemy;
    enemy.id = "enemy" + std::to_string(i);
    enemy.position = at;
    enemy.yaw = 270.0f - a * 180.0f / kPi;  // facing the middle
    enemy.healthPoints = 1e6f;
    enemy.gun.eProjType = kKinds[i % 4];
    enemy.gun.delayBetweenShots = 0.5f;
    enemy.gun.damage = 0;
    l.enemies.push_back(enemy);
  }
  l.killZone = content::KillZoneData{{0.0f, -6.0f, 0.0f}, {120.0f, 2.0f, 120.0f}};
  return l;
}

// What one repetition measured, per frame (seconds), and the physics step alone per step.
struct Sample {
  double frame = 0.0;    // whole frame
  double physics = 0.0;  // its physics steps, timed inside it
  double alone = 0.0;    // a physics step alone, after the frames
  double projectiles = 0.0;
};

// Builds the level as the runner does and starts play; every physics step is timed inside the
// frame that runs it.
struct World {
  host::Scene scene;
  content::MainScene main;
  Clock::duration inPhysics{};

  explicit World(const std::vector<content::LevelData>& levels) {
    host::Preferences::UseMemory();
    scene.latchInput = [] { host::Input::Latch(); };
    host::PhysicsWorld::Attach(scene);  // before the scene is built, as the runner does
    auto step = scene.physicsStep;
    scene.physicsStep = [this, step](float dt) {
      const auto start = Clock::now();
      step(dt);
      inPhysics += Clock::now() - start;
    };
    main = content::MainScene::Build(scene, levels);
    main.player().body->health = 1e9f;  // it takes every hit and lives: the guns never stop
    for (int i = 0; i < 5; ++i) scene.Step(kFrame);
    main.Press(*content::FindButton("StartButton"));
    PointerMovement::playerFirstInput.Publish();
  }

  Sample TimeFrames(int frames) {
    inPhysics = {};
    const auto start = Clock::now();
    for (int i = 0; i < frames; ++i) scene.Step(kFrame);
    Sample s;
    s.frame = std::chrono::duration<double>(Clock::now() - start).count() / frames;
    s.physics = std::chrono::duration<double>(inPhysics).count() / frames;
    s.projectiles = static_cast<double>(main.pool()->activeBullets.entries().size());
    return s;
  }
};

Sample Busy() {
  World w({BusyLevel(1), BusyLevel(2), BusyLevel(3)});
  for (int i = 0; i < 30; ++i) w.scene.Step(kFrame);
  // Every tower loses its lowest block: all of them come down at once.
  std::vector<Structure*> towers;
  w.main.sceneController()->currentLevel()->gameObject().GetComponentsInChildren(towers);
  for (Structure* s : towers) s->blocks.front()->DropThisBlock();
  Sample s = w.TimeFrames(60);
  // The physics alone on the world as the frames left it, bodies still settling.
  host::PhysicsWorld& physics = *host::PhysicsWorld::Of(w.scene);
  constexpr int kAlone = 50;
  const auto start = Clock::now();
  for (int i = 0; i < kAlone; ++i) physics.Step(0.02f);
  s.alone = std::chrono::duration<double>(Clock::now() - start).count() / kAlone;
  return s;
}

Sample Enemies(int n) {
  World w({EnemyLevel(n)});
  for (int i = 0; i < 120; ++i) w.scene.Step(kFrame);  // every gun has seen the player and fires
  // A gun that cannot see casts its rays every frame and never fires: other work.
  std::vector<Gun*> guns;
  w.main.sceneController()->currentLevel()->gameObject().GetComponentsInChildren(guns);
  const auto seeing = std::count_if(guns.begin(), guns.end(), [](const Gun* g) { return g->canSeePlayer(); });
  if (seeing != n) {
    std::fprintf(stderr, "bench_world: %ld of %d guns see the player\n", static_cast<long>(seeing), n);
    std::_Exit(1);
  }
  return w.TimeFrames(n >= 500 ? 30 : 120);
}

// Runs measure in a child process and returns what it measured; aborts the run on failure.
Sample InChild(const std::function<Sample()>& measure) {
  std::fflush(nullptr);
  int fds[2];
  if (::pipe(fds) != 0) std::abort();
  const pid_t pid = ::fork();
  if (pid < 0) std::abort();
  if (pid == 0) {
    ::close(fds[0]);
    const Sample s = measure();
    const bool written = ::write(fds[1], &s, sizeof s) == static_cast<ssize_t>(sizeof s);
    ::_exit(written ? 0 : 1);  // no teardown: the parent wants the numbers, not the cleanup
  }
  ::close(fds[1]);
  Sample s;
  const bool read = ::read(fds[0], &s, sizeof s) == static_cast<ssize_t>(sizeof s);
  ::close(fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (!read || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "bench_world: a measuring child failed (status %d)\n", status);
    std::exit(1);
  }
  return s;
}

// Per-repetition figures the medians of Google Benchmark do not keep.
std::map<std::string, std::vector<double>> g_extra;

double Median(std::vector<double> v) {
  if (v.empty()) return -1.0;
  std::sort(v.begin(), v.end());
  const std::size_t m = v.size() / 2;
  return v.size() % 2 ? v[m] : 0.5 * (v[m - 1] + v[m]);
}

void BM_BusyFrame(benchmark::State& state) {
  for (auto _ : state) {
    const Sample s = InChild(Busy);
    state.SetIterationTime(s.frame);
    g_extra["busy_logic"].push_back(s.frame - s.physics);
    g_extra["busy_physics"].push_back(s.physics);
    g_extra["busy_alone"].push_back(s.alone);
    state.counters["projectiles_out"] = s.projectiles;
  }
}

void BM_Enemies(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    const Sample s = InChild([n] { return Enemies(n); });
    state.SetIterationTime(s.frame);
    g_extra["enemies_logic/" + std::to_string(n)].push_back(s.frame - s.physics);
    g_extra["enemies_physics/" + std::to_string(n)].push_back(s.physics);
    state.counters["projectiles_out"] = s.projectiles;
  }
}

BENCHMARK(BM_BusyFrame)->Iterations(1)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Enemies)
    ->Arg(1)
    ->Arg(50)
    ->Arg(200)
    ->Arg(1000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

bool Report(const bench::Medians& m) {
  const double frame = m.Of("BM_BusyFrame");
  const double alone = Median(g_extra["busy_alone"]);
  const double logic = Median(g_extra["busy_logic"]);
  const double physics = Median(g_extra["busy_physics"]);
  const double e1 = m.Of("BM_Enemies/1"), e50 = m.Of("BM_Enemies/50"), e1000 = m.Of("BM_Enemies/1000");
  const double logic200 = Median(g_extra["enemies_logic/200"]);
  const double physics200 = Median(g_extra["enemies_physics/200"]);
  if (frame <= 0 || alone <= 0 || physics <= 0 || e1 <= 0 || e50 <= 0 || e1000 <= 0 || physics200 <= 0) {
    std::fprintf(stderr, "bench_world: a case did not run; no ratios\n");
    return false;
  }
  std::printf("ratio busy_frame_vs_physics %.3f\n", frame / alone);
  std::printf("ratio busy_logic_vs_physics %.3f\n", logic / physics);
  std::printf("ratio enemies_200_logic_vs_physics %.3f\n", logic200 / physics200);
  // Marginal costs: the one-enemy level's frame is what the rest of the frame costs.
  std::printf("ratio enemy_scaling %.3f\n", ((e1000 - e1) / 999.0) / ((e50 - e1) / 49.0));
  std::printf(
      "info busy_frame_median_us %.1f\ninfo busy_logic_median_us %.1f\ninfo busy_physics_in_frame_median_us %.1f\n"
      "info physics_step_alone_median_us %.1f\n",
      frame * 1e6, logic * 1e6, physics * 1e6, alone * 1e6);
  std::printf("info enemies_200_logic_median_us %.1f\ninfo enemies_200_physics_median_us %.1f\n", logic200 * 1e6,
              physics200 * 1e6);
  std::printf("info enemy_frame_us_1 %.1f\ninfo enemy_frame_us_50 %.1f\ninfo enemy_frame_us_1000 %.1f\n", e1 * 1e6,
              e50 * 1e6, e1000 * 1e6);
  std::printf("info per_enemy_us_at_50 %.3f\ninfo per_enemy_us_at_1000 %.3f\n", (e50 - e1) / 49.0 * 1e6,
              (e1000 - e1) / 999.0 * 1e6);
  // Where it goes: each case's game logic and physics step, and the shots in flight.
  for (const int n : {1, 50, 200, 1000})
    std::printf("info enemies_%d_logic_us %.1f physics_us %.1f\n", n,
                Median(g_extra["enemies_logic/" + std::to_string(n)]) * 1e6,
                Median(g_extra["enemies_physics/" + std::to_string(n)]) * 1e6);
  return true;
}

}  // namespace

int main(int argc, char** argv) { return bench::Main(argc, argv, 3, Report); }
