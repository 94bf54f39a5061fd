// FrameStats: the game time and draw time of each frame, kept as histograms of 10 us bins up
// to 200 ms (longer frames go in the last bin), so a run of any length records without
// allocating; at exit it gives the median and the 99th percentile of each.
#pragma once

#include <array>
#include <cstdint>
#include <iosfwd>

namespace app {

class Histogram {
 public:
  static constexpr double kBinSeconds = 10e-6;
  static constexpr int kBins = 20000;

  void Add(double seconds);
  long long count() const { return count_; }
  /// The time below which the fraction q of the samples lie (the bin's middle), seconds.
  double Quantile(double q) const;

 private:
  std::array<std::uint32_t, kBins> bins_{};
  long long count_ = 0;
};

class FrameStats {
 public:
  void Add(double gameSeconds, double drawSeconds) {
    game_.Add(gameSeconds);
    if (drawSeconds >= 0.0) draw_.Add(drawSeconds);
  }
  /// "frame stats over N frames: game median ... ms, 99th percentile ... ms; draw ..."
  void Print(std::ostream& out) const;

 private:
  Histogram game_;
  Histogram draw_;
};

}  // namespace app
