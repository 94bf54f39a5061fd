/*
 * Sorts frame times into bins of fixed number and derives quantiles from the running counts, so
 * memory does not grow with the run. Add and BinStart must agree on the bin edges, since one files
 * a sample and the other turns its bin back into seconds. FrameStats prints from three such
 * histograms.
 */
#include "app/frame_stats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iomanip>
#include <ostream>

namespace app {

std::string PlainSeconds(double seconds) {
  char text[48];
  std::snprintf(text, sizeof text, "%.2f", seconds);
  std::string out = text;
  // Zeros are stripped only after a decimal point, or "100" would shrink to "1". "2420.50" becomes
  // "2420.5", and "3.00" becomes "3." and then "3".
  if (out.find('.') != std::string::npos) {
    out.erase(out.find_last_not_of('0') + 1);
    if (out.back() == '.') out.pop_back();
  }
  // A tiny negative such as -0.001 prints as "-0.00" and is stripped to "-0".
  return out == "-0" ? "0" : out;
}

namespace {
const double kLogGrowth = std::log(Histogram::kGrowth);
}  // namespace

Histogram::Histogram() : bins_(kBins, 0) {}

double Histogram::BinStart(int i) {
  if (i <= kLinearBins) return i * kBinSeconds;
  // The first bin past the linear ones starts at 0.2 s and the next at 0.2 * 1.001 = 0.2002 s.
  return kLinearSeconds * std::exp((i - kLinearBins) * kLogGrowth);
}

void Histogram::Add(double seconds) {
  double bin = 0.0;  // NaN and what is not above 0 go in the first bin
  if (seconds >= kLinearSeconds)
    bin = kLinearBins + std::floor(std::log(seconds / kLinearSeconds) / kLogGrowth);
  else if (seconds > 0.0)
    bin = std::floor(seconds / kBinSeconds);
  // Capped while still a double: an infinite or huge bin number would not fit the integer type,
  // and converting it is undefined.
  bins_[static_cast<std::size_t>(std::min(bin, static_cast<double>(kBins - 1)))]++;
  ++count_;
}

double Histogram::Quantile(double q) const {
  if (count_ == 0) return 0.0;
  // The smallest bin whose running count reaches rank ceil(q * n).
  const auto rank = static_cast<long long>(std::max(1.0, std::ceil(q * static_cast<double>(count_))));
  long long seen = 0;
  for (int i = 0; i < kBins; ++i) {
    seen += static_cast<long long>(bins_[static_cast<std::size_t>(i)]);
    // Five samples at q 0.5 give rank 3, so the bin holding the third smallest is reported by its
    // middle.
    if (seen >= rank) return (BinStart(i) + BinStart(i + 1)) / 2;
  }
  return BinStart(kBins);
}

void FrameStats::Print(std::ostream& out) const {
  auto ms = [](double s) { return s * 1000.0; };
  out << std::fixed << std::setprecision(3) << "orbit-strike: frame stats over " << game_.count()
      << " frames: game median " << ms(game_.Quantile(0.5)) << " ms, 99th percentile " << ms(game_.Quantile(0.99))
      << " ms";
  if (draw_.count()) {
    out << "; draw median " << ms(draw_.Quantile(0.5)) << " ms, 99th percentile " << ms(draw_.Quantile(0.99)) << " ms";
    if (draw_.count() < game_.count()) out << " over the " << draw_.count() << " frames drawn";
    if (drawCpu_.count())
      out << "; draw CPU median " << ms(drawCpu_.Quantile(0.5)) << " ms, 99th percentile "
          << ms(drawCpu_.Quantile(0.99)) << " ms";
  } else
    out << "; no drawing (headless)";
  out << '\n' << std::defaultfloat;
}

}  // namespace app
