/*
 * Checks that pulses sent through Haptics land in a recorder by default, and reach a substituted
 * backend instead while one is set. Record and backend outlive a single test, so each test clears
 * the record before it sends pulses.
 */
#include "host/platform/haptics.h"

#include <gtest/gtest.h>

#include <vector>

#include "host/core/time.h"

namespace host {
namespace {

TEST(Haptics, DesktopRecordsEachPulseByKind) {
  Haptics::ClearRecord();
  EXPECT_FALSE(Haptics::record().any);

  Time::BeginFrame(1.0f / 60.0f);
  Haptics::Heavy();
  Haptics::Medium();
  Haptics::Heavy();
  // A new frame starts between the pulses, so lastFrame matches below only if it follows the
  // latest pulse, not the first.
  Time::BeginFrame(1.0f / 60.0f);
  Haptics::LightLong();
  Haptics::MediumLong();

  const Haptics::Record& r = Haptics::record();
  EXPECT_EQ(r.count(HapticPulse::Heavy), 2);
  EXPECT_EQ(r.count(HapticPulse::Medium), 1);
  EXPECT_EQ(r.count(HapticPulse::LightLong), 1);
  EXPECT_EQ(r.count(HapticPulse::MediumLong), 1);
  EXPECT_EQ(r.total, 5);
  EXPECT_TRUE(r.any);
  EXPECT_EQ(r.last, HapticPulse::MediumLong);
  EXPECT_EQ(r.lastFrame, Time::frameCount());

  Haptics::ClearRecord();
  EXPECT_EQ(Haptics::record().total, 0);
  EXPECT_EQ(Haptics::record().count(HapticPulse::Heavy), 0);
}

TEST(Haptics, AnotherBackendPlaysInsteadOfTheRecorder) {
  struct Device : HapticsBackend {
    std::vector<HapticPulse> played;
    void Play(HapticPulse pulse) override { played.push_back(pulse); }
  } device;
  Haptics::ClearRecord();
  Haptics::SetBackend(&device);
  Haptics::Heavy();
  Haptics::LightLong();
  Haptics::Play(static_cast<HapticPulse>(9));  // no such pulse: ignored
  // Null brings the recorder back, and must be set before device goes out of scope, or later
  // pulses would go to a dead local.
  Haptics::SetBackend(nullptr);
  EXPECT_EQ(device.played, (std::vector<HapticPulse>{HapticPulse::Heavy, HapticPulse::LightLong}));
  EXPECT_EQ(Haptics::record().total, 0);

  Haptics::Medium();
  EXPECT_EQ(Haptics::record().total, 1) << "the recorder is back";
}

}  // namespace
}  // namespace host
