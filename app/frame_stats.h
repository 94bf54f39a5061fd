// FrameStats: the game time and draw time of each frame, kept as histograms: 10 us bins up to
// 200 ms, then bins 0.1% wide up to 10^7 s (longer frames, and bad samples, go in the end bins),
// so a run of any length with frames of any length records without allocating and reports
// within 10 us or 0.1%; at exit it gives the median and the 99th percentile of each.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace app {

/// Seconds as a player reads them: plain decimals, at most two places ("2420.5", "0.5"),
/// whatever the stream's own format.
std::string PlainSeconds(double seconds);

class Histogram {
 public:
  /// Width of the linear bins, and how far they reach.
  static constexpr double kBinSeconds = 10e-6;
  static constexpr int kLinearBins = 20000;
  static constexpr double kLinearSeconds = kBinSeconds * kLinearBins;
  /// Each bin past the linear ones is this much wider than the one before.
  static constexpr double kGrowth = 1.001;
  /// All bins; the last ends past 10^7 s.
  static constexpr int kBins = kLinearBins + 17740;

  Histogram();
  void Add(double seconds);
  long long count() const { return count_; }
  /// The time below which the fraction q of the samples lie (the bin's middle), seconds.
  double Quantile(double q) const;
  /// Where bin i starts, seconds.
  static double BinStart(int i);

 private:
  std::vector<std::uint64_t> bins_;  // made once, here; Add never allocates
  long long count_ = 0;
};

class FrameStats {
 public:
  /// drawCpuSeconds: the process's CPU time over the draw, every thread's (a software GL
  /// rasterizes on threads of its own); it grows less than wall time on a loaded machine.
  void Add(double gameSeconds, double drawSeconds, double drawCpuSeconds = -1.0) {
    game_.Add(gameSeconds);
    if (drawSeconds >= 0.0) draw_.Add(drawSeconds);
    if (drawCpuSeconds >= 0.0) drawCpu_.Add(drawCpuSeconds);
  }
  /// "frame stats over N frames: game median ... ms, 99th percentile ... ms; draw ..."; a
  /// negative draw time is a frame that drew nothing (headless, or a still menu).
  void Print(std::ostream& out) const;

 private:
  Histogram game_;
  Histogram draw_;
  Histogram drawCpu_;
};

}  // namespace app
