/*
 * Runs the registered benchmarks through a console reporter that also files each error-free
 * repetition's time by benchmark, then reduces each list to its median and passes the medians to
 * the caller's report function, whose answer becomes the exit status. Ratios go to stdout and the
 * reason for a missing one to stderr. A benchmark whose repetitions all fail leaves no entry, so
 * it looks the same as one that was filtered out.
 */
#include "bench_runner.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace bench {
namespace {

// Compares only the first n characters, so "--benchmark_repetitions=5" counts as given. The loop
// starts at 1 to pass over the program name.
bool Given(int argc, char** argv, const char* flag) {
  const std::size_t n = std::strlen(flag);
  for (int i = 1; i < argc; ++i)
    if (std::strncmp(argv[i], flag, n) == 0) return true;
  return false;
}

// Needs at least one value. Works on a copy, so the caller's order stays: {3, 1, 10, 2} sorts to
// {1, 2, 3, 10} and gives 2.5.
double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

// Shows the aggregates (or the single run when there is one) and keeps every repetition's time.
class Collector : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    std::vector<Run> shown;
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Aggregate) {
        shown.push_back(run);
        continue;
      }
      if (run.error_occurred) continue;
      // The adjusted time is in the benchmark's own unit: 250 microseconds / 1e6 is 0.00025 s. In
      // seconds, benchmarks with different units can be compared.
      const double seconds = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
      std::string key = run.run_name.function_name;
      if (!run.run_name.args.empty()) key += "/" + run.run_name.args;
      times[key].push_back(seconds);
      if (run.repetitions <= 1) shown.push_back(run);
    }
    if (!shown.empty()) ConsoleReporter::ReportRuns(shown);
  }
  std::map<std::string, std::vector<double>> times;
};

}  // namespace

double Medians::Of(const std::string& name) const {
  auto it = byName.find(name);
  return it == byName.end() ? -1.0 : it->second;
}

bool PrintLine(const char* prefix, const char* name, const Medians& m, const std::string& ours,
               const std::string& base) {
  const double a = m.Of(ours), b = m.Of(base);
  // Written as !(b > 0.0) so that a zero or NaN base is refused along with the -1 of a missing
  // one.
  if (a < 0.0 || !(b > 0.0)) {
    std::fprintf(stderr, "%s %s: %s or %s did not run (filtered out?)\n", prefix, name, ours.c_str(), base.c_str());
    return false;
  }
  std::printf("%s %s %.3f\n", prefix, name, a / b);
  return true;
}

bool PrintRatio(const char* name, const Medians& m, const std::string& ours, const std::string& base) {
  return PrintLine("ratio", name, m, ours, base);
}

int Main(int argc, char** argv, int defaultRepetitions, const std::function<bool(const Medians&)>& report) {
  std::vector<char*> args(argv, argv + argc);
  // args holds pointers into these two strings, so they must live as long as it is used.
  std::string repetitions = "--benchmark_repetitions=" + std::to_string(defaultRepetitions);
  std::string interleave = "--benchmark_enable_random_interleaving=true";
  if (!Given(argc, argv, "--benchmark_repetitions")) args.push_back(repetitions.data());
  if (!Given(argc, argv, "--benchmark_enable_random_interleaving")) args.push_back(interleave.data());
  int count = static_cast<int>(args.size());
  // The count is taken before this terminator goes in, so the null is not counted as an argument.
  args.push_back(nullptr);
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 2;
  Collector collector;
  benchmark::RunSpecifiedBenchmarks(&collector);
  benchmark::Shutdown();
  Medians medians;
  for (const auto& [name, times] : collector.times) medians.byName[name] = Median(times);
  std::printf("\n");  // the console reporter ends on a colour reset, not a newline
  return report(medians) ? 0 : 1;
}

}  // namespace bench
