// The physics layer against the same world stepped through Bullet alone, in the same run:
//  physics_step     500 boxes dropped into a tumbling pile on a floor, 300 fixed steps, per
//                   awake body-step (each arm's count printed);
//  physics_resting  2,000 boxes standing in 200 towers, two levels under a root as level files
//                   place them, settled until every one sleeps, then 300 fixed steps.
// And through the layer alone:
//  remove_scaling   16 solid colliders leaving the world (they join again in each step) among
//                   2,000 resting boxes, against the same among 200.
// Our side is a Scene of GameObjects with BoxCollider + Rigidbody stepped one frame per fixed
// step. Each repetition builds its world afresh and reports the time per step.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "bench_runner.h"
#include "host/core/scene.h"
#include "host/math/rotation.h"
#include "host/physics/collider.h"
#include "host/physics/physics_world.h"
#include "host/physics/rigidbody.h"

namespace {

constexpr int kSteps = 300;
constexpr float kStep = 0.02f;

struct Placement {
  btVector3 position;
  float yawDegrees;
};

// A 5 x 5 column, 20 layers high, each layer shifted and turned so the column tumbles.
constexpr int kPileBoxes = 500;
Placement PileBox(int i) {
  const int layer = i / 25, x = i % 5, z = (i / 5) % 5;
  const float shift = (layer % 2) * 0.3f;
  return {btVector3(x * 1.1f - 2.2f + shift, 1.0f + layer * 1.15f, z * 1.1f - 2.2f + shift),
          static_cast<float>(layer * 7)};
}

// 200 towers of 10 unit boxes on a 20 x 10 grid, each box resting on the one below.
constexpr int kTowers = 200, kTowerHeight = 10, kSettleSteps = 400;
btVector3 TowerBase(int tower) { return btVector3((tower % 20) * 2.0f - 19.0f, 0.0f, (tower / 20) * 2.0f - 9.0f); }
float BlockHeight(int level) { return 0.5f + static_cast<float>(level); }

double SecondsPerStep(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / kSteps;
}

host::Vec3 ToVec3(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

// The two piles need not fall asleep at the same step, and a sleeping box costs next to
// nothing: the tumbling pile is timed per awake body-step (a box awake as a step begins),
// counted outside the timed steps, so each arm is charged for the work it had.
std::vector<double> g_layerAwake, g_bulletAwake;
struct AwakeWork {
  std::chrono::steady_clock::duration time{};
  long long awakeBodySteps = 0;
  void Report(benchmark::State& state, std::vector<double>& counts) const {
    state.SetIterationTime(std::chrono::duration<double>(time).count() /
                           static_cast<double>(std::max(awakeBodySteps, 1LL)));
    state.counters["awake_body_steps"] = static_cast<double>(awakeBodySteps);
    counts.push_back(static_cast<double>(awakeBodySteps));
  }
};
double MedianOf(std::vector<double> v) {
  if (v.empty()) return -1.0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// ---- through the layer ----------------------------------------------------------------------

struct LayerWorld {
  host::Scene scene;
  std::vector<host::Rigidbody*> bodies;
  LayerWorld() {
    host::PhysicsWorld::Attach(scene);
    host::GameObject& ground = scene.CreateObject("ground");
    ground.node().SetPosition({0.0f, -0.5f, 0.0f});
    ground.AddComponent<host::BoxCollider>().SetSize({60.0f, 1.0f, 60.0f});
  }
  host::GameObject& AddBox(host::Node* parent, const host::Vec3& localPosition, float yawDegrees) {
    host::GameObject& box = scene.CreateObject("box", parent);
    box.node().SetLocalPosition(localPosition);
    box.node().SetLocalEulerAngles({0.0f, yawDegrees, 0.0f});
    box.AddComponent<host::BoxCollider>();
    bodies.push_back(&box.AddComponent<host::Rigidbody>());
    return box;
  }
  // Towers of boxes two levels under a root, as level files place them.
  void AddTowers(int towers) {
    host::GameObject& level = scene.CreateObject("level");
    for (int t = 0; t < towers; ++t) {
      host::GameObject& structure = scene.CreateObject("structure", &level.node());
      structure.node().SetLocalPosition(ToVec3(TowerBase(t)));
      for (int k = 0; k < kTowerHeight; ++k) AddBox(&structure.node(), {0.0f, BlockHeight(k), 0.0f}, 0.0f);
    }
  }
  int Sleeping() const {
    int n = 0;
    for (const host::Rigidbody* rb : bodies) n += rb->IsSleeping() ? 1 : 0;
    return n;
  }
};

void BM_PileThroughLayer(benchmark::State& state) {
  for (auto _ : state) {
    LayerWorld w;
    for (int i = 0; i < kPileBoxes; ++i) w.AddBox(nullptr, ToVec3(PileBox(i).position), PileBox(i).yawDegrees);
    w.scene.Step(kStep);  // everything joins the world
    AwakeWork work;
    for (int s = 0; s < kSteps; ++s) {
      work.awakeBodySteps += kPileBoxes - w.Sleeping();
      const auto start = std::chrono::steady_clock::now();
      w.scene.Step(kStep);
      work.time += std::chrono::steady_clock::now() - start;
    }
    work.Report(state, g_layerAwake);
  }
}

void BM_RestingThroughLayer(benchmark::State& state) {
  for (auto _ : state) {
    LayerWorld w;
    w.AddTowers(kTowers);
    for (int s = 0; s < kSettleSteps; ++s) w.scene.Step(kStep);
    state.counters["asleep"] = w.Sleeping();
    const auto start = std::chrono::steady_clock::now();
    for (int s = 0; s < kSteps; ++s) w.scene.Step(kStep);
    state.SetIterationTime(SecondsPerStep(start));
    state.counters["asleep_after"] = w.Sleeping();
  }
}

// ---- solids leaving among resting towers ----------------------------------------------------

constexpr int kLeavers = 16;

// Times the leaving alone: the colliders leave Bullet inside SetActive(false), and join again
// in the step that follows, untimed.
void BM_Leaving(benchmark::State& state) {
  const int towers = static_cast<int>(state.range(0));
  for (auto _ : state) {
    LayerWorld w;
    w.AddTowers(towers);
    // High above the towers, touching nothing: what they cost is their leaving alone.
    std::vector<host::GameObject*> leavers;
    for (int i = 0; i < kLeavers; ++i) {
      host::GameObject& o = w.scene.CreateObject("leaver");
      o.node().SetPosition({static_cast<float>(i) * 2.0f - 16.0f, 40.0f, 0.0f});
      o.AddComponent<host::BoxCollider>();
      leavers.push_back(&o);
    }
    for (int s = 0; s < kSettleSteps; ++s) w.scene.Step(kStep);
    std::chrono::steady_clock::duration leaving{};
    for (int s = 0; s < kSteps; ++s) {
      const auto start = std::chrono::steady_clock::now();
      for (host::GameObject* o : leavers) o->SetActive(false);
      leaving += std::chrono::steady_clock::now() - start;
      for (host::GameObject* o : leavers) o->SetActive(true);
      w.scene.Step(kStep);
    }
    state.SetIterationTime(std::chrono::duration<double>(leaving).count() / kSteps);
  }
}

// ---- through Bullet alone -------------------------------------------------------------------

struct BulletWorld {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  btBoxShape groundShape{btVector3(30.0f, 0.5f, 30.0f)};
  btBoxShape boxShape{btVector3(0.5f, 0.5f, 0.5f)};
  std::unique_ptr<btRigidBody> ground;
  std::vector<std::unique_ptr<btRigidBody>> boxes;

  BulletWorld() {
    world.setGravity(btVector3(0.0f, -9.81f, 0.0f));
    btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, &groundShape);
    info.m_startWorldTransform.setOrigin(btVector3(0.0f, -0.5f, 0.0f));
    ground = std::make_unique<btRigidBody>(info);
    world.addRigidBody(ground.get());
  }
  ~BulletWorld() {
    for (auto& b : boxes) world.removeRigidBody(b.get());
    world.removeRigidBody(ground.get());
  }
  void AddBox(const btVector3& position, float yawDegrees) {
    btVector3 inertia;
    boxShape.calculateLocalInertia(1.0f, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &boxShape, inertia);
    const host::Quat q = glm::normalize(host::EulerToQuat({0.0f, yawDegrees, 0.0f}));  // the pose the layer starts from
    info.m_startWorldTransform = btTransform(btQuaternion(q.x, q.y, q.z, q.w), position);
    boxes.push_back(std::make_unique<btRigidBody>(info));
    world.addRigidBody(boxes.back().get());
  }
  int Sleeping() const {
    int n = 0;
    for (const auto& b : boxes) n += b->getActivationState() == ISLAND_SLEEPING ? 1 : 0;
    return n;
  }
  void Step() { world.stepSimulation(kStep, 0, kStep); }
};

void BM_PileThroughBullet(benchmark::State& state) {
  for (auto _ : state) {
    BulletWorld w;
    for (int i = 0; i < kPileBoxes; ++i) w.AddBox(PileBox(i).position, PileBox(i).yawDegrees);
    w.Step();
    AwakeWork work;
    for (int s = 0; s < kSteps; ++s) {
      work.awakeBodySteps += kPileBoxes - w.Sleeping();
      const auto start = std::chrono::steady_clock::now();
      w.Step();
      work.time += std::chrono::steady_clock::now() - start;
    }
    work.Report(state, g_bulletAwake);
  }
}

void BM_RestingThroughBullet(benchmark::State& state) {
  for (auto _ : state) {
    BulletWorld w;
    for (int t = 0; t < kTowers; ++t)
      for (int k = 0; k < kTowerHeight; ++k) w.AddBox(TowerBase(t) + btVector3(0.0f, BlockHeight(k), 0.0f), 0.0f);
    for (int s = 0; s < kSettleSteps; ++s) w.Step();
    state.counters["asleep"] = w.Sleeping();
    const auto start = std::chrono::steady_clock::now();
    for (int s = 0; s < kSteps; ++s) w.Step();
    state.SetIterationTime(SecondsPerStep(start));
    state.counters["asleep_after"] = w.Sleeping();
  }
}

BENCHMARK(BM_PileThroughBullet)->Iterations(1)->UseManualTime()->Unit(benchmark::kNanosecond);
BENCHMARK(BM_PileThroughLayer)->Iterations(1)->UseManualTime()->Unit(benchmark::kNanosecond);
BENCHMARK(BM_RestingThroughBullet)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RestingThroughLayer)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Leaving)->Arg(20)->Arg(200)->Iterations(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return bench::Main(argc, argv, 7, [](const bench::Medians& m) {
    const bool step = bench::PrintRatio("physics_step", m, "BM_PileThroughLayer", "BM_PileThroughBullet");
    std::printf("info physics_step_awake_body_steps_ours %.0f\ninfo physics_step_awake_body_steps_bullet %.0f\n",
                MedianOf(g_layerAwake), MedianOf(g_bulletAwake));
    const bool resting = bench::PrintRatio("physics_resting", m, "BM_RestingThroughLayer", "BM_RestingThroughBullet");
    const bool leaving = bench::PrintRatio("remove_scaling", m, "BM_Leaving/200", "BM_Leaving/20");
    return step && resting && leaving;
  });
}
