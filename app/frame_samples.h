// FrameSamples: the last N frames' times, kept exactly, for a median finer than a histogram's
// bins (a frame's game logic can take a few microseconds). The store is made once, at
// construction; Add never allocates. The headless runner (--logic-times) and the browser page
// both time their game logic into one, so their medians compare like for like.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <vector>

namespace app {

class FrameSamples {
 public:
  /// Keeps the last `capacity` samples (at least one).
  explicit FrameSamples(std::size_t capacity);
  void Add(double value);
  /// Samples added in all, kept or not.
  long long count() const { return count_; }
  /// Samples held now: min(count, capacity).
  std::size_t held() const { return held_; }
  /// The held sample at rank q (0 the least, 1 the greatest, 0.5 the median: for an even count
  /// the mean of the two middle ones); 0 with none held. Sorts a copy: not for a frame's path.
  double Quantile(double q) const;

 private:
  std::vector<double> samples_;
  std::size_t next_ = 0;
  std::size_t held_ = 0;
  long long count_ = 0;
};

/// "game logic per frame over N frames: median X ms, 99th percentile Y ms" (samples in ms,
/// printed to the microsecond's thousandth), the line the browser test reads.
void PrintLogicTimes(const FrameSamples& logicMs, std::ostream& out);

}  // namespace app
