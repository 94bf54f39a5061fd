// Subscribe and Unsubscribe against a plain model of the list (append; remove the newest match
// of target, method and identity; skip the destroyed), through churn that blanks, squeezes and
// rehashes, with targets destroyed and their addresses reused.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game/flow/signal.h"
#include "host/core/component.h"
#include "host/core/scene.h"

namespace {

// Shared by the handlers of both tests, so it has to be cleared before a publication whose calls
// are to be compared.
std::vector<std::string> g_heard;

class Ear : public host::Component {
 public:
  HOST_COMPONENT(Ear)
  std::string tag;
  void A(int) { g_heard.push_back(tag + ".a"); }
  void B(int) { g_heard.push_back(tag + ".b"); }
};

struct Entry {
  Ear* ear;
  // Taken when subscribing. The pointer alone can't identify the target, since a later ear may
  // occupy the same address.
  host::ObjectId id;
  bool methodA;
};

TEST(SignalIndex, ChurnMatchesAPlainListThroughBlanksSqueezesAndReusedAddresses) {
  host::Scene scene;
  Signal<int> channel;
  std::vector<Ear*> ears;
  std::vector<Entry> model;
  // The fixed seed repeats the same operations on each run, so a failing op number can be
  // reproduced.
  std::uint32_t state = 7;
  auto next = [&state](std::uint32_t n) {
    // Unsigned overflow wraps by definition. The low bits of such a generator repeat quickly,
    // hence the shift: from 7 the state becomes 1025555898, shifted 4006077, and modulo 12 picks
    // ear 9.
    state = state * 1664525u + 1013904223u;
    return (state >> 8) % n;
  };
  int made = 0;
  auto make = [&] {
    Ear& e = scene.CreateObject("ear").AddComponent<Ear>();
    // The number is never reused, so a replacement ear can't be mistaken for the one it follows.
    e.tag = "e" + std::to_string(made++);
    return &e;
  };
  for (int i = 0; i < 12; ++i) ears.push_back(make());

  for (int op = 0; op < 6000; ++op) {
    Ear* ear = ears[next(static_cast<std::uint32_t>(ears.size()))];
    const bool methodA = next(2) == 0;
    switch (next(8)) {
      case 0:
      case 1:
      case 2:
        methodA ? channel.Subscribe<&Ear::A>(*ear) : channel.Subscribe<&Ear::B>(*ear);
        model.push_back({ear, ear->Id(), methodA});
        break;
      case 3:
      case 4:
      case 5: {
        methodA ? channel.Unsubscribe<&Ear::A>(*ear) : channel.Unsubscribe<&Ear::B>(*ear);
        // Runs from newest to oldest without the unsigned index passing below zero: size 3 visits
        // 2, 1, 0, and an empty model visits nothing.
        for (std::size_t i = model.size(); i-- > 0;)
          if (model[i].ear == ear && model[i].methodA == methodA && model[i].id == ear->Id()) {
            model.erase(model.begin() + static_cast<std::ptrdiff_t>(i));
            break;
          }
        break;
      }
      case 6: {  // destroyed without unsubscribing; a new one may take its address
        const std::size_t at = next(static_cast<std::uint32_t>(ears.size()));
        scene.Destroy(ears[at]->gameObject());
        scene.Step(1.0f / 60.0f);
        // Replaces the pointer to the destroyed ear before another operation can pick it. The
        // model keeps the old entries.
        ears[at] = make();
        break;
      }
      case 7: {
        g_heard.clear();
        channel.Publish(op);
        std::vector<std::string> expected;
        // The id is tested before the ear is read, because a dead entry's pointer may dangle.
        for (const Entry& e : model)
          if (host::ObjectRegistry::IsAlive(e.id)) expected.push_back(e.ear->tag + (e.methodA ? ".a" : ".b"));
        ASSERT_EQ(g_heard, expected) << "op " << op;
        ASSERT_EQ(channel.SubscriberCount(), expected.size());
        break;
      }
    }
  }
}

// A handler drops itself and a later subscriber: this publication, begun with both, calls both.
class Dropper : public host::Component {
 public:
  HOST_COMPONENT(Dropper)
  Signal<int>* channel = nullptr;
  Ear* later = nullptr;
  void Hear(int) {
    g_heard.push_back("dropper");
    // Both removals happen while this handler is still being called, one for itself and one for a
    // target not yet reached.
    channel->Unsubscribe<&Dropper::Hear>(*this);
    channel->Unsubscribe<&Ear::A>(*later);
  }
};

TEST(SignalIndex, UnsubscribingDuringAPublicationTakesEffectFromTheNextOne) {
  host::Scene scene;
  Signal<int> channel;
  Dropper& dropper = scene.CreateObject("dropper").AddComponent<Dropper>();
  Ear& later = scene.CreateObject("later").AddComponent<Ear>();
  later.tag = "later";
  dropper.channel = &channel;
  dropper.later = &later;
  channel.Subscribe<&Dropper::Hear>(dropper);
  channel.Subscribe<&Ear::A>(later);
  // Never removed, so it shows that the second publication still reaches what is left.
  channel.Subscribe<&Ear::B>(later);
  g_heard.clear();
  channel.Publish(1);
  EXPECT_EQ(g_heard, (std::vector<std::string>{"dropper", "later.a", "later.b"}));
  g_heard.clear();
  channel.Publish(2);
  EXPECT_EQ(g_heard, (std::vector<std::string>{"later.b"}));
}

}  // namespace
