// Publications to 1, 10 and 100 subscribers: our Signal against direct calls of the same
// handlers (the baseline) and against Boost.Signals2 (the peer a C++ developer would reach for).
// Ends with "ratio NAME VALUE" (ours / direct) and "peer NAME VALUE" (ours / Boost) lines,
// from the medians of the same run.
#include <benchmark/benchmark.h>

#include <boost/signals2/signal.hpp>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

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

BENCHMARK(BM_Direct)->Arg(1)->Arg(10)->Arg(100)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_Signal)->Arg(1)->Arg(10)->Arg(100)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_Boost)->Arg(1)->Arg(10)->Arg(100)->Repetitions(9)->ReportAggregatesOnly(true);

// Keeps the console output and remembers each benchmark's median.
class MedianReporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> medians;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (run.aggregate_name == "median") medians[run.run_name.function_name + "/" + run.run_name.args] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\n");  // the console reporter ends on a colour reset, not a newline
  for (const char* n : {"1", "10", "100"}) {
    std::string key = std::string("/") + n;
    double ours = reporter.medians["BM_Signal" + key];
    double direct = reporter.medians["BM_Direct" + key];
    double boost = reporter.medians["BM_Boost" + key];
    if (direct > 0) std::printf("ratio signal_publish_%s %.3f\n", n, ours / direct);
    if (boost > 0) std::printf("peer signal_publish_%s %.3f\n", n, ours / boost);
  }
  benchmark::Shutdown();
  return 0;
}
