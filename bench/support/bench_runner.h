// The shared main of every benchmark program: runs what is registered, keeps the median of each
// benchmark's repetitions, and prints "ratio NAME VALUE" lines (ours over a baseline of the same
// run) on lines of their own. The command line decides the repetitions; each program only gives
// a default for when it does not (--benchmark_repetitions=N). Repetitions are interleaved at
// random so clock drift spreads over both arms of a comparison.
#pragma once

#include <functional>
#include <map>
#include <string>

namespace bench {

/// Median seconds per iteration of each benchmark, by its name and arguments ("BM_Signal/10").
class Medians {
 public:
  /// The median, or a negative value if that benchmark did not run (filtered out).
  double Of(const std::string& name) const;
  std::map<std::string, double> byName;
};

/// Prints "ratio NAME ours/base"; says why on stderr and returns false if either is missing.
bool PrintRatio(const char* name, const Medians& m, const std::string& ours, const std::string& base);
/// The same line with another prefix ("peer", "info").
bool PrintLine(const char* prefix, const char* name, const Medians& m, const std::string& ours,
               const std::string& base);

/// Runs every registered benchmark and then report(medians). Returns the exit status.
int Main(int argc, char** argv, int defaultRepetitions, const std::function<bool(const Medians&)>& report);

}  // namespace bench
