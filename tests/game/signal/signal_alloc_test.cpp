// Publications allocate nothing: global new is counted while channels are published,
// including while a handler changes the list it is being called from.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "game/flow/signal.h"

namespace {
std::atomic<long> g_allocations{0};
}

void* operator new(std::size_t size) {
  ++g_allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

long AllocationCount() { return g_allocations.load(); }

namespace {

struct Listener : host::Object {
  int sum = 0;
  void OnValue(int v) { sum += v; }
};

TEST(SignalAllocation, PublicationsAllocateNothing) {
  Signal<int> channel("Test::channel");
  std::vector<Listener> listeners(100);
  for (Listener& l : listeners) channel.Subscribe<&Listener::OnValue>(l);
  const long before = g_allocations.load();
  for (int i = 0; i < 1000; ++i) channel.Publish(1);
  EXPECT_EQ(g_allocations.load() - before, 0);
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
