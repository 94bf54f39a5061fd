// Frame-time statistics: quantiles from the histogram bins, the long-frame and bad-sample
// edges, and the line printed at exit.
#include "app/frame_stats.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <utility>
#include <sstream>

namespace {

// A hundred samples, one per millisecond, make rank and value agree: quantile 0.5 is the 50th
// sample, 50 ms, and 0.99 the 99th.
TEST(Histogram, QuantilesAreTheMiddleOfTheBinWhereTheirRankFalls) {
  app::Histogram h;
  EXPECT_EQ(h.Quantile(0.5), 0.0) << "nothing recorded";
  for (int ms = 1; ms <= 100; ++ms) h.Add(ms * 1e-3);
  EXPECT_EQ(h.count(), 100);
  const double half = app::Histogram::kBinSeconds / 2;
  EXPECT_NEAR(h.Quantile(0.5), 50e-3 + half, 1e-9);
  EXPECT_NEAR(h.Quantile(0.99), 99e-3 + half, 1e-9);
  EXPECT_NEAR(h.Quantile(1.0), 100e-3 + half, 1e-9);
  // Quantile 0 must pass over the empty bins below 1 ms instead of answering with the first bin.
  EXPECT_NEAR(h.Quantile(0.0), 1e-3 + half, 1e-9) << "the smallest sample";
}

TEST(Histogram, FramesOfAnyLengthAreReportedWithinATenthOfAPercent) {
  // Past 200 ms the bins grow by 0.1% each: a 600 ms frame reads 600 ms, not the end of a bin.
  for (double seconds : {0.1999, 0.2, 0.6, 2.5, 42.0, 3600.0, 9.9e6}) {
    SCOPED_TRACE(seconds);
    app::Histogram h;
    for (int i = 0; i < 5; ++i) h.Add(seconds);
    // The shorter sample sorts first, so both quantiles still fall among the five of the tested
    // length.
    h.Add(seconds / 2);
    // A sample lies at most half a bin from its bin's middle: 0.05% of its value where bins grow
    // (0.3 ms at 0.6 s), half the fixed width below that.
    EXPECT_NEAR(h.Quantile(0.5), seconds, std::max(seconds * 0.0005, app::Histogram::kBinSeconds / 2));
    EXPECT_NEAR(h.Quantile(0.99), seconds, std::max(seconds * 0.0005, app::Histogram::kBinSeconds / 2));
  }
}

TEST(Histogram, LongAndBadSamplesLandInTheEndBins) {
  app::Histogram h;
  h.Add(1e12);  // far past the last bin
  h.Add(std::numeric_limits<double>::infinity());
  h.Add(-1.0);
  h.Add(std::numeric_limits<double>::quiet_NaN());
  h.Add(0.0);
  EXPECT_EQ(h.count(), 5);
  // The negative, NaN and zero samples share the first bin; they are three of the five, so the
  // median falls there.
  EXPECT_NEAR(h.Quantile(0.5), app::Histogram::kBinSeconds / 2, 1e-12);
  // The middle is the mean of two neighbouring starts, so BinStart must also answer for kBins, one
  // past the last bin.
  const double last =
      (app::Histogram::BinStart(app::Histogram::kBins - 1) + app::Histogram::BinStart(app::Histogram::kBins)) / 2;
  EXPECT_DOUBLE_EQ(h.Quantile(1.0), last);
  EXPECT_GT(app::Histogram::BinStart(app::Histogram::kBins - 1), 1e7) << "the bins reach past 10^7 s";
}

TEST(FrameStats, PrintsGameAndDrawOrSaysThereWasNoDrawing) {
  app::FrameStats window, headless, stillMenu, timed;
  for (int i = 0; i < 10; ++i) {
    window.Add(1.003e-3, 4.003e-3);
    // A negative draw time marks a frame that was not drawn: it counts as a game frame but stays
    // out of the draw figures.
    headless.Add(2.003e-3, -1.0);
    stillMenu.Add(1.003e-3, i % 5 == 0 ? 4.003e-3 : -1.0);
    // Of ten CPU times the lower six hold the median, 9.005 ms, and the upper four the 99th
    // percentile, 20.005 ms.
    timed.Add(1.003e-3, 4.003e-3, i < 6 ? 9.003e-3 : 20.003e-3);
  }
  std::ostringstream a, b, c, d;
  window.Print(a);
  headless.Print(b);
  stillMenu.Print(c);
  timed.Print(d);
  // Only frames 0 and 5 were drawn. The drawn count is printed because it is below the frame
  // count; the fully drawn run leaves it out.
  EXPECT_EQ(c.str(),
            "orbit-strike: frame stats over 10 frames: game median 1.005 ms, 99th percentile 1.005 ms; "
            "draw median 4.005 ms, 99th percentile 4.005 ms over the 2 frames drawn\n");
  EXPECT_EQ(a.str(),
            "orbit-strike: frame stats over 10 frames: game median 1.005 ms, 99th percentile 1.005 ms; "
            "draw median 4.005 ms, 99th percentile 4.005 ms\n");
  EXPECT_EQ(b.str(),
            "orbit-strike: frame stats over 10 frames: game median 2.005 ms, 99th percentile 2.005 ms; "
            "no drawing (headless)\n");
  EXPECT_EQ(d.str(),
            "orbit-strike: frame stats over 10 frames: game median 1.005 ms, 99th percentile 1.005 ms; "
            "draw median 4.005 ms, 99th percentile 4.005 ms; draw CPU median 9.005 ms, 99th percentile 20.005 ms\n");
}

}  // namespace

namespace app {
namespace {

// At most two decimals, rounded, with trailing zeros dropped: 59.999 becomes 60, 0.001 becomes 0,
// and ten million shows no exponent.
TEST(PlainSeconds, AreDecimalsAPlayerReads) {
  const std::pair<double, const char*> cases[] = {{0.0, "0"},
                                                  {0.5, "0.5"},
                                                  {2.333333, "2.33"},
                                                  {2420.0, "2420"},
                                                  {1016.666667, "1016.67"},
                                                  {10000000.0, "10000000"},
                                                  {0.001, "0"},
                                                  {59.999, "60"}};
  for (const auto& [seconds, text] : cases) EXPECT_EQ(PlainSeconds(seconds), text) << seconds;
}

}  // namespace
}  // namespace app
