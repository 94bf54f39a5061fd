// Targets given through an interface, and trace lines that stay valid JSON.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "game/flow/signal.h"

namespace {

// A Listener is subscribed through IHear, a base with no host::Object in it, then destroyed
// between two publications: the 2 arrives, the 3 does not, and no subscription is left. The trace
// test installs a writer, publishes, and compares the argument text it received.
struct IHear {
  virtual ~IHear() = default;
  virtual void Hear(int v) = 0;
};

struct Listener : host::Object, IHear {
  // The total lives outside the listener, so it can be read after the listener is gone.
  int* heard = nullptr;
  void Hear(int v) override { *heard += v; }
};

TEST(SignalTargets, ATargetGivenThroughAnInterfaceIsStillNeverCalledOnceDestroyed) {
  Signal<int> channel;
  int heard = 0;
  auto listener = std::make_unique<Listener>();
  listener->heard = &heard;
  IHear& asInterface = *listener;
  channel.Subscribe<&IHear::Hear>(asInterface);
  channel.Publish(2);
  listener.reset();
  channel.Publish(3);
  EXPECT_EQ(heard, 2);
  EXPECT_EQ(channel.SubscriberCount(), 0u);
}

std::string g_args;
// Copies the text, since a view need not outlive the call.
void Keep(std::string_view, std::string_view args) { g_args = args; }

TEST(SignalTrace, NonFiniteNumbersAreWrittenAsStringsSoTheLineStaysJson) {
  Signal<float, double, float> channel("Test::numbers");
  game::SignalTrace::SetWriter(&Keep);
  channel.Publish(std::numeric_limits<float>::infinity(), -std::numeric_limits<double>::infinity(), std::nanf(""));
  EXPECT_EQ(g_args, R"(["Infinity","-Infinity","NaN"])");
  channel.Publish(0.5f, 2.0, -0.25f);
  EXPECT_EQ(g_args, "[0.5,2,-0.25]");
  // The writer is shared by all channels, so it is taken off before other tests publish.
  game::SignalTrace::SetWriter(nullptr);
}

}  // namespace
