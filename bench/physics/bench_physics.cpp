// 500 boxes dropped into a pile on a floor, 300 fixed steps: the time per step through our
// layer (a Scene of GameObjects with BoxCollider + Rigidbody) against the same world stepped
// through Bullet directly, in the same run. Prints "ratio physics_step VALUE" (ours over
// Bullet, medians of the repetitions).
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "host/core/scene.h"
#include "host/physics/collider.h"
#include "host/physics/physics_world.h"
#include "host/physics/rigidbody.h"

namespace {

constexpr int kBoxes = 500;
constexpr int kSteps = 300;
constexpr float kStep = 0.02f;

struct Placement {
  btVector3 position;
  float yawDegrees;
};

// A 5 x 5 column, 20 layers high, each layer shifted and turned so the column tumbles.
Placement PlaceBox(int i) {
  const int layer = i / 25, x = i % 5, z = (i / 5) % 5;
  const float shift = (layer % 2) * 0.3f;
  return {btVector3(x * 1.1f - 2.2f + shift, 1.0f + layer * 1.15f, z * 1.1f - 2.2f + shift),
          static_cast<float>(layer * 7)};
}

std::vector<double> g_ours, g_bullet;  // seconds per step, one entry per repetition

double StepSeconds(const std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / kSteps;
}

void BM_PileThroughLayer(benchmark::State& state) {
  for (auto _ : state) {
    host::Scene scene;
    host::PhysicsWorld::Attach(scene);
    host::GameObject& ground = scene.CreateObject("ground");
    ground.node().SetPosition({0.0f, -0.5f, 0.0f});
    ground.AddComponent<host::BoxCollider>().SetSize({40.0f, 1.0f, 40.0f});
    std::vector<host::GameObject*> boxes;
    for (int i = 0; i < kBoxes; ++i) {
      const Placement p = PlaceBox(i);
      host::GameObject& box = scene.CreateObject("box");
      box.node().SetPosition({p.position.x(), p.position.y(), p.position.z()});
      box.node().SetEulerAngles({0.0f, p.yawDegrees, 0.0f});
      box.AddComponent<host::BoxCollider>();
      box.AddComponent<host::Rigidbody>();
      boxes.push_back(&box);
    }
    scene.Step(kStep);  // everything joins the world

    const auto start = std::chrono::steady_clock::now();
    for (int s = 0; s < kSteps; ++s) scene.Step(kStep);
    const double perStep = StepSeconds(start);
    state.SetIterationTime(perStep);
    g_ours.push_back(perStep);

    double height = 0.0;
    for (host::GameObject* b : boxes) height += b->node().position().y;
    state.counters["mean_height"] = height / kBoxes;
  }
}

void BM_PileThroughBullet(benchmark::State& state) {
  for (auto _ : state) {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
    world.setGravity(btVector3(0.0f, -9.81f, 0.0f));

    btBoxShape groundShape(btVector3(20.0f, 0.5f, 20.0f));
    btRigidBody::btRigidBodyConstructionInfo groundInfo(0.0f, nullptr, &groundShape);
    groundInfo.m_startWorldTransform.setOrigin(btVector3(0.0f, -0.5f, 0.0f));
    btRigidBody ground(groundInfo);
    world.addRigidBody(&ground);

    btBoxShape boxShape(btVector3(0.5f, 0.5f, 0.5f));
    btVector3 inertia;
    boxShape.calculateLocalInertia(1.0f, inertia);
    std::vector<std::unique_ptr<btRigidBody>> boxes;
    for (int i = 0; i < kBoxes; ++i) {
      const Placement p = PlaceBox(i);
      btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &boxShape, inertia);
      const host::Quat q = glm::normalize(host::EulerToQuat({0.0f, p.yawDegrees, 0.0f}));  // the very pose the layer starts from
      info.m_startWorldTransform = btTransform(btQuaternion(q.x, q.y, q.z, q.w), p.position);
      auto body = std::make_unique<btRigidBody>(info);
      world.addRigidBody(body.get());
      boxes.push_back(std::move(body));
    }
    world.stepSimulation(kStep, 0, kStep);

    const auto start = std::chrono::steady_clock::now();
    for (int s = 0; s < kSteps; ++s) world.stepSimulation(kStep, 0, kStep);
    const double perStep = StepSeconds(start);
    state.SetIterationTime(perStep);
    g_bullet.push_back(perStep);

    double height = 0.0;
    for (auto& b : boxes) height += b->getWorldTransform().getOrigin().y();
    state.counters["mean_height"] = height / kBoxes;
    for (auto& b : boxes) world.removeRigidBody(b.get());
    world.removeRigidBody(&ground);
  }
}

BENCHMARK(BM_PileThroughBullet)->Iterations(1)->Repetitions(7)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PileThroughLayer)->Iterations(1)->Repetitions(7)->UseManualTime()->Unit(benchmark::kMillisecond);

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (g_ours.empty() || g_bullet.empty()) return 0;
  std::printf("ratio physics_step %.3f\n", Median(g_ours) / Median(g_bullet));
  return 0;
}
