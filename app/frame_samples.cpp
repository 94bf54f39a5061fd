/*
 * Keeps recent samples in a fixed ring and reads quantiles from a sorted copy, so reading never
 * disturbs the order in which Add overwrites. PrintLogicTimes formats two such quantiles into one
 * line.
 */
#include "app/frame_samples.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>

namespace app {

FrameSamples::FrameSamples(std::size_t capacity) : samples_(std::max<std::size_t>(capacity, 1), 0.0) {}

void FrameSamples::Add(double value) {
  samples_[next_] = value;
  // Wraps to slot 0 after the last, so a full ring overwrites its oldest sample.
  next_ = next_ + 1 == samples_.size() ? 0 : next_ + 1;
  held_ = std::min(held_ + 1, samples_.size());
  ++count_;
}

double FrameSamples::Quantile(double q) const {
  if (held_ == 0) return 0.0;
  // Until the ring fills, the samples sit in the first held_ slots; the rest are still initial
  // zeros and must stay out.
  std::vector<double> sorted(samples_.begin(), samples_.begin() + static_cast<std::ptrdiff_t>(held_));
  std::sort(sorted.begin(), sorted.end());
  // Linear between the two nearest ranks, so the median of an even count is the middle pair's mean.
  const double rank = std::clamp(std::isnan(q) ? 0.5 : q, 0.0, 1.0) * static_cast<double>(held_ - 1);
  // Four samples at q 0.5 give rank 1.5: halfway between sorted[1] and sorted[2].
  const auto low = static_cast<std::size_t>(std::floor(rank));
  const std::size_t high = std::min(low + 1, held_ - 1);
  return sorted[low] + (sorted[high] - sorted[low]) * (rank - static_cast<double>(low));
}

void PrintLogicTimes(const FrameSamples& logicMs, std::ostream& out) {
  char line[160];
  std::snprintf(line, sizeof line, "game logic per frame over %zu frames: median %.6f ms, 99th percentile %.6f ms\n",
                logicMs.held(), logicMs.Quantile(0.5), logicMs.Quantile(0.99));
  out << "orbit-strike: " << line;
}

}  // namespace app
