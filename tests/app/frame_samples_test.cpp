// Exact frame samples: quantiles between ranks, the ring that keeps only the last frames, and
// the line the browser test reads.
#include "app/frame_samples.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace {

TEST(FrameSamples, QuantilesInterpolateBetweenTheNearestRanksInAnyOrderAdded) {
  struct Case {
    std::vector<double> added;
    double q, expected;
  } cases[] = {
      {{}, 0.5, 0.0},                    // nothing yet
      {{7.0}, 0.99, 7.0},                // one sample is every quantile
      {{3.0, 1.0, 2.0}, 0.5, 2.0},       // odd count: the middle one
      {{4.0, 1.0, 3.0, 2.0}, 0.5, 2.5},  // even count: the middle pair's mean
      {{5.0, 1.0, 4.0, 2.0, 3.0}, 0.0, 1.0},
      {{5.0, 1.0, 4.0, 2.0, 3.0}, 1.0, 5.0},
      {{5.0, 1.0, 4.0, 2.0, 3.0}, 0.25, 2.0},
      {{5.0, 1.0, 4.0, 2.0, 3.0}, 2.0, 5.0},  // past the ends: clamped
  };
  for (const Case& c : cases) {
    app::FrameSamples samples(16);
    for (double v : c.added) samples.Add(v);
    EXPECT_DOUBLE_EQ(samples.Quantile(c.q), c.expected) << c.added.size() << " samples, q " << c.q;
  }
}

TEST(FrameSamples, KeepOnlyTheLastFramesOnceFull) {
  app::FrameSamples samples(3);
  for (double v : {100.0, 200.0, 1.0, 2.0, 3.0}) samples.Add(v);
  EXPECT_EQ(samples.count(), 5);
  EXPECT_EQ(samples.held(), 3u);
  EXPECT_DOUBLE_EQ(samples.Quantile(1.0), 3.0) << "the first two frames were pushed out";
  EXPECT_DOUBLE_EQ(samples.Quantile(0.5), 2.0);

  app::FrameSamples none(0);  // a store of nothing would lose every frame: it keeps one
  none.Add(4.0);
  EXPECT_DOUBLE_EQ(none.Quantile(0.5), 4.0);
}

TEST(FrameSamples, PrintTheMedianAndTheTailToTheNanosecond) {
  app::FrameSamples samples(200);
  for (int i = 1; i <= 100; ++i) samples.Add(0.001 * i);  // 1 us to 100 us
  std::ostringstream out;
  app::PrintLogicTimes(samples, out);
  EXPECT_EQ(out.str(),
            "orbit-strike: game logic per frame over 100 frames: median 0.050500 ms, 99th percentile 0.099010 ms\n");
}

}  // namespace
