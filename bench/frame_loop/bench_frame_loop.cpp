// The frame loop at the scale of the game's pools, each against a baseline of the same run:
//  frame_idle_pool  a frame of a scene holding 6,000 inactive pooled shots and 200 flying ones,
//                   against a plain loop of the 200 shots' Update;
//  churn_scaling    one shot put away and handed out again (SetActive false, then true: its
//                   update registration and a channel subscription made on enable and dropped
//                   on disable), among 6,000 live shots against the same among 600, the way the
//                   game's pool does it: its store is a stack, so what it took back last goes
//                   out next, and the same few shots go out and back;
//  destroy_scaling  a frame in which one two-object tree is instantiated and destroyed, in a
//                   scene holding 6,000 pooled shots against one holding 600.
// And, for the notes ("info" lines): a world-position read eight levels deep against one at the
// root, an idle frame among 6,000 pooled shots against one among 600, and churn_scaling with
// each toggle on a shot far from the last (churn_cold_scaling): at 6,000 every toggle then
// finds its shot, and its entries in the channel and the dispatch, out of the near caches.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "bench_runner.h"
#include "host/core/scene.h"
#include "pooled_shot.h"

namespace {

using bench::Mover;
using bench::PooledShot;

constexpr float kFrame = 1.0f / 60.0f;

// A pool node holding `pooled` inactive copies of a shot template; `flying` more are handed out.
template <class Shot>
struct PoolScene {
  host::Scene scene;
  host::GameObject& shotTemplate = scene.CreateTemplate("shot");
  host::GameObject& pool = scene.CreateObject("pool");
  Signal<int> channel{"Bench::channel"};
  std::vector<host::GameObject*> pooled, flying;
  std::vector<host::Component*> flyingComponents;

  PoolScene(int pooledCount, int flyingCount) {
    shotTemplate.AddComponent<Shot>();
    if constexpr (std::is_same_v<Shot, PooledShot>) shotTemplate.GetComponent<PooledShot>()->channel = &channel;
    shotTemplate.SetActive(false);
    for (int i = 0; i < pooledCount + flyingCount; ++i)
      pooled.push_back(&scene.Instantiate(shotTemplate, &pool.node()));
    for (int i = 0; i < flyingCount; ++i) {
      host::GameObject* shot = pooled.back();
      pooled.pop_back();
      shot->node().SetParent(nullptr);
      shot->SetActive(true);
      flying.push_back(shot);
      flyingComponents.push_back(shot->GetComponent<Shot>());
    }
    for (int i = 0; i < 3; ++i) scene.Step(kFrame);  // starts run, buffers grow
  }
};

// Kept until the process ends and never destroyed: the object registry they use may be gone by
// the time statics are torn down.
template <class World>
World& WorldFor(int pooled, int flying) {
  static auto& worlds = *new std::map<std::pair<int, int>, std::unique_ptr<World>>;
  auto& w = worlds[{pooled, flying}];
  if (!w) w = std::make_unique<World>(pooled, flying);
  return *w;
}

// ---- frame_idle_pool ---------------------------------------------------------------------------

constexpr int kIdlePool = 6000, kFlying = 200;

void BM_FrameIdlePool(benchmark::State& state) {
  auto& w = WorldFor<PoolScene<Mover>>(kIdlePool, kFlying);
  for (auto _ : state) w.scene.Step(kFrame);
}

void BM_PlainLoopFlying(benchmark::State& state) {
  auto& w = WorldFor<PoolScene<Mover>>(kIdlePool, kFlying);
  for (auto _ : state) {
    bench::PlainUpdates(w.flyingComponents);
    benchmark::ClobberMemory();
  }
}

// ---- churn_scaling -----------------------------------------------------------------------------

constexpr int kToggles = 64;

// The pool's own pattern: 64 shots, spread over the scene's order, go out and back again and again.
void BM_Churn(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  auto& w = WorldFor<PoolScene<PooledShot>>(0, n);  // every shot out and live
  const std::size_t spacing = w.flying.size() / kToggles;
  for (auto _ : state) {
    for (int i = 0; i < kToggles; ++i) {
      host::GameObject* shot = w.flying[static_cast<std::size_t>(i) * spacing];
      shot->SetActive(false);
      shot->SetActive(true);
    }
  }
  state.SetItemsProcessed(state.iterations() * kToggles);
}

// Each toggle on a shot far from the last: a prime stride visits every shot in turn.
void BM_ChurnCold(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  auto& w = WorldFor<PoolScene<PooledShot>>(0, n);
  std::size_t next = 0;
  for (auto _ : state) {
    for (int i = 0; i < kToggles; ++i) {
      host::GameObject* shot = w.flying[next];
      next = (next + 7919) % w.flying.size();
      shot->SetActive(false);
      shot->SetActive(true);
    }
  }
  state.SetItemsProcessed(state.iterations() * kToggles);
}

// ---- destroy_scaling ---------------------------------------------------------------------------

struct DestroyScene : PoolScene<PooledShot> {
  host::GameObject& debris = scene.CreateTemplate("debris");
  DestroyScene(int pooledCount, int flying) : PoolScene<PooledShot>(pooledCount, flying) {
    debris.AddComponent<PooledShot>().channel = &channel;
    scene.CreateObject("piece", &debris.node()).AddComponent<Mover>();
  }
};

void BM_InstantiateDestroyFrame(benchmark::State& state) {
  auto& w = WorldFor<DestroyScene>(static_cast<int>(state.range(0)), 0);
  for (auto _ : state) {
    host::GameObject& copy = w.scene.Instantiate(w.debris);
    w.scene.Destroy(copy);
    w.scene.Step(kFrame);
  }
}

void BM_IdleFrame(benchmark::State& state) {
  auto& w = WorldFor<DestroyScene>(static_cast<int>(state.range(0)), 0);
  for (auto _ : state) w.scene.Step(kFrame);
}

// ---- transform reads ---------------------------------------------------------------------------

struct Chain {
  host::Scene scene;
  std::vector<host::Node*> nodes;  // nodes[d] sits d levels below the root
  Chain() {
    host::Node* parent = nullptr;
    for (int d = 0; d <= 8; ++d) {
      host::GameObject& o = scene.CreateObject("link", parent);
      o.node().SetLocalPosition({1.0f, 0.5f, 0.25f});
      o.node().SetLocalEulerAngles({5.0f, 10.0f * static_cast<float>(d), 0.0f});
      nodes.push_back(&o.node());
      parent = &o.node();
    }
  }
};

Chain& TheChain() {
  static Chain& chain = *new Chain;  // never destroyed, as above
  return chain;
}

void BM_PositionAtDepth(benchmark::State& state) {
  host::Node* node = TheChain().nodes[static_cast<std::size_t>(state.range(0))];
  for (auto _ : state) benchmark::DoNotOptimize(node->position());
}

BENCHMARK(BM_FrameIdlePool);
BENCHMARK(BM_PlainLoopFlying);
BENCHMARK(BM_Churn)->Arg(600)->Arg(6000);
BENCHMARK(BM_ChurnCold)->Arg(600)->Arg(6000);
BENCHMARK(BM_InstantiateDestroyFrame)->Arg(600)->Arg(6000);
BENCHMARK(BM_IdleFrame)->Arg(600)->Arg(6000);
BENCHMARK(BM_PositionAtDepth)->Arg(0)->Arg(8);

}  // namespace

int main(int argc, char** argv) {
  return bench::Main(argc, argv, 9, [](const bench::Medians& m) {
    bool ok = bench::PrintRatio("frame_idle_pool", m, "BM_FrameIdlePool", "BM_PlainLoopFlying");
    ok &= bench::PrintRatio("churn_scaling", m, "BM_Churn/6000", "BM_Churn/600");
    ok &= bench::PrintRatio("destroy_scaling", m, "BM_InstantiateDestroyFrame/6000", "BM_InstantiateDestroyFrame/600");
    ok &= bench::PrintLine("info", "churn_cold_scaling", m, "BM_ChurnCold/6000", "BM_ChurnCold/600");
    ok &= bench::PrintLine("info", "frame_idle_scaling", m, "BM_IdleFrame/6000", "BM_IdleFrame/600");
    ok &= bench::PrintLine("info", "position_depth8", m, "BM_PositionAtDepth/8", "BM_PositionAtDepth/0");
    return ok;
  });
}
