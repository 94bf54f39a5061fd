// FacebookAnalytics: the activation is reported exactly once, whether the SDK was ready, got
// ready later, or never; the local stand-in writes it to the log.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/analytics/facebook_analytics.h"
#include "host/core/log.h"
#include "host/platform/analytics.h"

namespace {

// Stands in for the SDK and counts what is asked of it. Initialize either finds it ready or hands
// Init a callback, which the fake keeps until Complete runs it or drops for good. The first test
// checks the counts before and after Complete; the second leaves the fake out and reads the log of
// the local SDK.
class FakeSdk final : public host::AnalyticsSdk {
 public:
  enum class Completes { Never, Later };
  FakeSdk(bool ready, Completes completes) : ready_(ready), completes_(completes) {}
  bool IsInitialized() const override { return ready_; }
  void Init(const std::function<void()>& done) override {
    ++inits;
    if (completes_ == Completes::Later) pending = done;
  }
  void ActivateApp() override { ++activations; }
  // The SDK turns ready before the callback runs, so a callback that asks IsInitialized gets true.
  // With nothing pending, only the flag changes.
  void Complete() {
    ready_ = true;
    if (pending) pending();
  }
  int inits = 0;
  int activations = 0;
  std::function<void()> pending;

 private:
  bool ready_;
  Completes completes_;
};

TEST(FacebookAnalytics, ReportsActivationExactlyOnce) {
  struct Case {
    const char* name;
    bool ready;
    FakeSdk::Completes completes;
    int inits, activationsBefore, activationsAfter;
  };
  // The numbers are inits, then activations before and after Complete. A ready SDK gives 0, 1, 1:
  // Init is not called, and Complete adds no second report.
  for (const Case& c : {Case{"ready", true, FakeSdk::Completes::Never, 0, 1, 1},
                        Case{"ready later", false, FakeSdk::Completes::Later, 1, 0, 1},
                        Case{"never ready", false, FakeSdk::Completes::Never, 1, 0, 0}}) {
    FakeSdk sdk(c.ready, c.completes);
    host::Analytics::SetSdk(&sdk);
    FacebookAnalytics::Initialize();
    EXPECT_EQ(sdk.inits, c.inits) << c.name;
    EXPECT_EQ(sdk.activations, c.activationsBefore) << c.name;
    sdk.Complete();
    EXPECT_EQ(sdk.activations, c.activationsAfter) << c.name;
    // The fake lives on the stack of this pass, so its pointer must be withdrawn before it goes
    // out of scope.
    host::Analytics::SetSdk(nullptr);
  }
}

TEST(FacebookAnalytics, TheLocalStandInLogsTheActivation) {
  std::vector<std::string> lines;
  host::Log::SetSink([&](host::LogLevel, std::string_view line) { lines.emplace_back(line); });
  host::Log::SetEnabled(true);
  FacebookAnalytics::Initialize();
  EXPECT_TRUE(host::Analytics::Local().IsInitialized());
  EXPECT_EQ(host::Analytics::Local().activations(), 1);
  EXPECT_EQ(lines, std::vector<std::string>{host::LocalAnalyticsSdk::kActivationLine});
  // The sink holds a reference to lines and must be replaced before that vector is destroyed.
  host::Log::SetSink({});
}

}  // namespace
