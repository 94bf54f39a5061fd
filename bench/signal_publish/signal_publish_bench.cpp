// Publications to 1, 10 and 100 subscribers: our Signal against direct calls of the same
// handlers (the baseline) and against Boost.Signals2 (the peer a C++ developer would reach for).
// Ends with "ratio NAME VALUE" (ours / direct) and "peer NAME VALUE" (ours / Boost) lines,
// from the medians of the same run.
#include <benchmark/benchmark.h>

#include <boost/signals2/signal.hpp>
#include <memory>
#include <string>
#include <vector>

#include "bench_runner.h"
#include "game/flow/signal.h"

namespace {

struct Listener : host::Object {
  int sum = 0;
  [[gnu::noinline]] void OnValue(int v) { sum += v; }
};

std::vector<std::unique_ptr<Listener>> MakeListeners(int n) {
  std::vector<std::unique_ptr<Listener>> out;
  for (int i = 0; i < n; ++i) out.push_back(std::make_unique<Listener>());
  return out;
}

void BM_Direct(benchmark::State& state) {
  auto listeners = MakeListeners(static_cast<int>(state.range(0)));
  std::vector<Listener*> targets;
  for (auto& l : listeners) targets.push_back(l.get());
  int v = 1;
  for (auto _ : state) {
    for (Listener* l : targets) l->OnValue(v);
    benchmark::DoNotOptimize(v);
  }
}

void BM_Signal(benchmark::State& state) {
  auto listeners = MakeListeners(static_cast<int>(state.range(0)));
  Signal<int> signal("Bench::signal");
  for (auto& l : listeners) signal.Subscribe<&Listener::OnValue>(*l);
  int v = 1;
  for (auto _ : state) {
    signal.Publish(v);
    benchmark::DoNotOptimize(v);
  }
}

void BM_Boost(benchmark::State& state) {
  auto listeners = MakeListeners(static_cast<int>(state.range(0)));
  boost::signals2::signal<void(int)> signal;
  for (auto& l : listeners) signal.connect([p = l.get()](int x) { p->OnValue(x); });
  int v = 1;
  for (auto _ : state) {
    signal(v);
    benchmark::DoNotOptimize(v);
  }
}

BENCHMARK(BM_Direct)->Arg(1)->Arg(10)->Arg(100);
BENCHMARK(BM_Signal)->Arg(1)->Arg(10)->Arg(100);
BENCHMARK(BM_Boost)->Arg(1)->Arg(10)->Arg(100);

}  // namespace

int main(int argc, char** argv) {
  return bench::Main(argc, argv, 9, [](const bench::Medians& m) {
    bool ok = true;
    for (const std::string n : {"1", "10", "100"}) {
      ok &= bench::PrintRatio(("signal_publish_" + n).c_str(), m, "BM_Signal/" + n, "BM_Direct/" + n);
      ok &= bench::PrintLine("peer", ("signal_publish_" + n).c_str(), m, "BM_Signal/" + n, "BM_Boost/" + n);
    }
    return ok;
  });
}
