// Publications allocate nothing: global new is counted while channels are published,
// including while a handler changes the list it is being called from.
#include <gtest/gtest.h>

#include "game/flow/signal.h"
#include "tests/support/counting_new.h"

namespace {

struct Listener : host::Object {
  int sum = 0;
  void OnValue(int v) { sum += v; }
};

// Else a count of nothing would pass every test here.
TEST(SignalAllocation, TheCountSeesEveryNew) {
  const long before = test_support::AllocationCount();
  int* volatile kept = new int(1);  // volatile: the compiler may not leave the pair out
  delete kept;
  EXPECT_EQ(test_support::AllocationCount() - before, 1);
}

TEST(SignalAllocation, PublicationsAllocateNothing) {
  Signal<int> channel("Test::channel");
  std::vector<Listener> listeners(100);
  for (Listener& l : listeners) channel.Subscribe<&Listener::OnValue>(l);
  const long before = test_support::AllocationCount();
  for (int i = 0; i < 1000; ++i) channel.Publish(1);
  EXPECT_EQ(test_support::AllocationCount() - before, 0);
  EXPECT_EQ(listeners[99].sum, 1000);
}

struct Resubscriber : host::Object {
  Signal<int>* channel = nullptr;
  int calls = 0;
  void OnValue(int) {
    ++calls;
    channel->Unsubscribe<&Resubscriber::OnValue>(*this);
    channel->Subscribe<&Resubscriber::OnValue>(*this);
  }
};

TEST(SignalAllocation, ChangingTheListDuringAPublicationLeavesThatPublicationAlone) {
  Signal<int> channel;
  Resubscriber r;
  r.channel = &channel;
  channel.Subscribe<&Resubscriber::OnValue>(r);
  channel.Subscribe<&Resubscriber::OnValue>(r);
  channel.Publish(0);
  EXPECT_EQ(r.calls, 2) << "both subscriptions read at the start are called";
  EXPECT_EQ(channel.SubscriberCount(), 2u);
}

}  // namespace
