#include "app/frame_stats.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <ostream>

namespace app {

void Histogram::Add(double seconds) {
  const double bin = seconds > 0.0 ? std::floor(seconds / kBinSeconds) : 0.0;  // NaN goes in the first bin
  bins_[static_cast<std::size_t>(std::min(bin, static_cast<double>(kBins - 1)))]++;
  ++count_;
}

double Histogram::Quantile(double q) const {
  if (count_ == 0) return 0.0;
  // The smallest bin whose running count reaches rank ceil(q * n).
  const auto rank = static_cast<long long>(std::max(1.0, std::ceil(q * static_cast<double>(count_))));
  long long seen = 0;
  for (int i = 0; i < kBins; ++i) {
    seen += bins_[static_cast<std::size_t>(i)];
    if (seen >= rank) return (i + 0.5) * kBinSeconds;
  }
  return kBins * kBinSeconds;
}

void FrameStats::Print(std::ostream& out) const {
  auto ms = [](double s) { return s * 1000.0; };
  out << std::fixed << std::setprecision(3) << "orbit-strike: frame stats over " << game_.count()
      << " frames: game median " << ms(game_.Quantile(0.5)) << " ms, 99th percentile " << ms(game_.Quantile(0.99))
      << " ms";
  if (draw_.count())
    out << "; draw median " << ms(draw_.Quantile(0.5)) << " ms, 99th percentile " << ms(draw_.Quantile(0.99)) << " ms";
  else
    out << "; no drawing (headless)";
  out << '\n' << std::defaultfloat;
}

}  // namespace app
