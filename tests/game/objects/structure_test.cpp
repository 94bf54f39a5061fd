// Blocks and structures: the counting table (thresholds, spread along the lists and not back),
// the collapse order, a second drop of a fallen block, and the real fall on Bullet with the
// kill zone taking what falls or is pushed into it.
#include <gtest/gtest.h>

#include <pthread.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "game/objects/block.h"
#include "game/objects/block_destroyer.h"
#include "game/objects/structure.h"
#include "tests/support/level_world.h"
#include "tests/support/native_only.h"

namespace {

using World = test_support::LevelWorld;

// Notes, by object name, the order in which blocks announce their fall.
struct FallProbe : host::Component {
  HOST_COMPONENT(FallProbe)
  std::vector<std::string>* log = nullptr;
  void OnFall() { log->push_back(gameObject().name()); }
};

TEST(Structure, CountsItsBlocksAgainstItsThreshold) {
  struct Case {
    const char* name;
    int blocksToFall;
    std::vector<int> dropped;  // indices of the three blocks dropped one by one
    bool collapsed;
  } cases[] = {
      {"the default 1: the first fallen block takes the whole structure", 1, {1}, true},
      {"0 still needs one fallen block", 0, {}, false},
      {"0 collapses on the first", 0, {2}, true},
      {"below 0 is the same as 0", -3, {0}, true},
      {"2 stands after one", 2, {0}, false},
      {"2 falls at the second", 2, {0, 2}, true},
      {"a block dropped twice counts twice", 2, {1, 1}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World w;
    Block& a = w.AddBlock("a", {0, 0.5f, 0});
    Block& b = w.AddBlock("b", {0, 1.5f, 0});
    Block& d = w.AddBlock("c", {0, 2.5f, 0});
    w.AddStructure("tower", {&a, &b, &d}, c.blocksToFall);
    w.Play();
    w.Step();
    const char* names[] = {"a", "b", "c"};
    for (int i : c.dropped) w.Get<Block>(names[i]).DropThisBlock();
    EXPECT_EQ(w.Get<Structure>("tower").dropped(), c.collapsed);
    for (const char* n : names) {
      const bool droppedByHand =
          std::find_if(c.dropped.begin(), c.dropped.end(), [&](int i) { return names[i] == n; }) != c.dropped.end();
      EXPECT_EQ(w.Get<Block>(n)._isDropped, c.collapsed || droppedByHand) << n;
      EXPECT_EQ(w.Get<host::Rigidbody>(n).isKinematic(), !(c.collapsed || droppedByHand)) << n;
    }
  }
}

TEST(Structure, CollapseSpreadsToTheStructuresThatListItAndNotBack) {
  // base <- middle (lists base) <- top (lists middle, needs 2 of its list) ; side lists base too.
  struct Case {
    const char* name;
    const char* first;  // the structure whose block is dropped
    std::vector<std::string> collapsed;
  } cases[] = {
      {"from the bottom up the chain", "base", {"base", "middle", "side"}},
      {"a middle collapse leaves what it counts on", "middle", {"middle"}},
      {"the top alone", "top", {"top"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World w;
    Block& b0 = w.AddBlock("b0", {0, 0.5f, 0});
    Block& b1 = w.AddBlock("b1", {0, 1.5f, 0});
    Block& b2 = w.AddBlock("b2", {0, 2.5f, 0});
    Block& b3 = w.AddBlock("b3", {3, 0.5f, 0});
    Structure& base = w.AddStructure("base", {&b0});
    Structure& middle = w.AddStructure("middle", {&b1}, 1, {&base});
    w.AddStructure("side", {&b3}, 1, {&base});
    // Two needed of a list of one: the top never collapses through its list.
    w.AddStructure("top", {&b2}, 1, {&middle}, 2);
    w.Play();
    const std::string first = c.first;
    w.Get<Block>(first == "base" ? "b0" : first == "middle" ? "b1" : "b2").DropThisBlock();
    for (const char* s : {"base", "middle", "side", "top"}) {
      const bool expected = std::find(c.collapsed.begin(), c.collapsed.end(), s) != c.collapsed.end();
      EXPECT_EQ(w.Get<Structure>(s).dropped(), expected) << s;
    }
    EXPECT_EQ(w.Get<Structure>("top").fallenStructures(), first == "top" ? 0 : 1) << "counted, one short of its 2";
  }
}

TEST(Structure, AnEmptyListNeverCollapsesItThroughOthers) {
  World w;
  Block& b0 = w.AddBlock("b0", {0, 0.5f, 0});
  Block& b1 = w.AddBlock("b1", {2, 0.5f, 0});
  w.AddStructure("other", {&b0});
  w.AddStructure("lone", {&b1}, 1, {}, 0);  // a threshold of 0 over nothing
  w.Play();
  w.Get<Block>("b0").DropThisBlock();
  EXPECT_TRUE(w.Get<Structure>("other").dropped());
  EXPECT_FALSE(w.Get<Structure>("lone").dropped());
  EXPECT_FALSE(w.Get<Block>("b1")._isDropped);
}

TEST(Structure, AnnouncesItsCollapseBeforeItsBlocksMove) {
  World w;
  Block& b0 = w.AddBlock("b0", {0, 0.5f, 0});
  Block& b1 = w.AddBlock("b1", {0, 1.5f, 0});
  Block& b2 = w.AddBlock("b2", {0, 2.5f, 0});
  Structure& base = w.AddStructure("base", {&b0, &b1});
  w.AddStructure("upper", {&b2}, 1, {&base});
  w.Play();
  std::vector<std::string> order;
  for (const char* n : {"b0", "b1", "b2"}) {
    FallProbe& p = w.Live(n).AddComponent<FallProbe>();
    p.log = &order;
    w.Get<Block>(n).fallBlock.Subscribe<&FallProbe::OnFall>(p);
  }
  w.Get<Block>("b1").DropThisBlock();
  // The probes hear after the structures: b1's own announcement comes last. Inside it, base
  // announces its collapse first, so upper drops b2 before base drops b0 and b1 again.
  EXPECT_EQ(order, (std::vector<std::string>{"b2", "b0", "b1", "b1"}));
  EXPECT_EQ(w.Get<Structure>("base").fallenBlocks(), 3) << "the second drop of b1 is counted too";
}

// Runs fn on a thread of its own with a stack of stackBytes; false if the thread could not start.
template <class Fn>
bool RunOnStack(std::size_t stackBytes, Fn fn) {
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, stackBytes);
  pthread_t thread;
  auto body = [](void* f) -> void* {
    (*static_cast<Fn*>(f))();
    return nullptr;
  };
  const bool started = pthread_create(&thread, &attr, body, &fn) == 0;
  pthread_attr_destroy(&attr);
  if (started) pthread_join(thread, nullptr);
  return started;
}

TEST(Structure, AHundredThousandLinkChainFallsOnASmallStack) {
  ORBIT_NATIVE_ONLY("a thread on a stack of its own size");
  // Each structure counts on the one before; the first holds the only block. The collapse
  // runs down the whole chain in order, on a stack of 256 KB.
  constexpr int kLinks = 100000;
  World w;
  Block& first = w.AddBlock("first", {0, 0.5f, 0});
  Structure* link = &w.AddStructure("s0", {&first});
  for (int i = 1; i < kLinks; ++i) link = &w.AddStructure("s" + std::to_string(i), {}, 1, {link});
  host::GameObject& level = w.Play();
  std::vector<Structure*> chain;
  chain.reserve(kLinks);
  for (host::Node* child : level.node().children())
    if (Structure* s = child->gameObject().GetComponent<Structure>()) chain.push_back(s);
  ASSERT_EQ(chain.size(), static_cast<std::size_t>(kLinks));

  Block& live = w.Get<Block>("first");
  ASSERT_TRUE(RunOnStack(256 * 1024, [&] { live.DropThisBlock(); }));
  const auto standing = std::count_if(chain.begin(), chain.end(), [](Structure* s) { return !s->dropped(); });
  EXPECT_EQ(standing, 0);
  EXPECT_EQ(chain.back()->fallenStructures(), 1);
  EXPECT_EQ(chain.front()->fallenBlocks(), 2) << "its block: the first drop, then the collapse's";
}

// Notes each structure's collapse as its announcement reaches it (after the structures).
struct CollapseProbe : host::Component {
  HOST_COMPONENT(CollapseProbe)
  std::vector<std::string>* log = nullptr;
  void OnCollapse() { log->push_back("S:" + gameObject().name()); }
};

TEST(Structure, ATangleOfSharedBlocksAndCrossCountsCollapsesInTheNestedOrder) {
  // Random tangles: blocks shared between structures, structures counting on each other both
  // ways. The order in which blocks and collapses are announced must be the order of nested
  // calls (each collapse runs to its end where it is set off), modelled here directly.
  for (unsigned seed = 1; seed <= 20; ++seed) {
    SCOPED_TRACE(seed);
    std::mt19937 random(seed);
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    constexpr int kBlocks = 12, kStructures = 10;
    struct Model {
      std::vector<int> blocks, structures;
      int blocksToFall = 1, structuresToFall = 1, fallenBlocks = 0, fallenStructures = 0;
      bool dropped = false;
    };
    std::vector<Model> model(kStructures);
    for (int i = 0; i < kStructures; ++i) {
      Model& m = model[static_cast<std::size_t>(i)];
      for (int k = pick(3) + 1; k > 0; --k)
        if (int b = pick(kBlocks); std::find(m.blocks.begin(), m.blocks.end(), b) == m.blocks.end())
          m.blocks.push_back(b);
      for (int k = pick(3); k > 0; --k)
        if (int t = pick(kStructures);
            t != i && std::find(m.structures.begin(), m.structures.end(), t) == m.structures.end())
          m.structures.push_back(t);
      m.blocksToFall = pick(2) + 1;
      m.structuresToFall = pick(2) + 1;
    }

    World w;
    std::vector<Block*> blocks;
    for (int b = 0; b < kBlocks; ++b) blocks.push_back(&w.AddBlock("b" + std::to_string(b), {b * 2.0f, 0.5f, 0}));
    std::vector<Structure*> structures;
    for (int i = 0; i < kStructures; ++i)
      structures.push_back(&w.Object("s" + std::to_string(i)).AddComponent<Structure>());
    for (int i = 0; i < kStructures; ++i) {
      const Model& m = model[static_cast<std::size_t>(i)];
      Structure& s = *structures[static_cast<std::size_t>(i)];
      for (int b : m.blocks) s.blocks.emplace_back(blocks[static_cast<std::size_t>(b)]);
      for (int t : m.structures) s.structures.emplace_back(structures[static_cast<std::size_t>(t)]);
      s.blocksToFall = m.blocksToFall;
      s.structuresToFall = m.structuresToFall;
    }
    w.Play();
    std::vector<std::string> order;
    for (int b = 0; b < kBlocks; ++b) {
      const std::string name = "b" + std::to_string(b);
      FallProbe& p = w.Live(name).AddComponent<FallProbe>();
      p.log = &order;
      w.Get<Block>(name).fallBlock.Subscribe<&FallProbe::OnFall>(p);
    }
    for (int i = 0; i < kStructures; ++i) {
      const std::string name = "s" + std::to_string(i);
      CollapseProbe& p = w.Live(name).AddComponent<CollapseProbe>();
      p.log = &order;
      w.Get<Structure>(name).dropStructure.Subscribe<&CollapseProbe::OnCollapse>(p);
    }

    // The nested calls: subscribers hear in creation order, the probes last.
    std::vector<std::string> expected;
    std::function<void(int)> dropBlock;
    std::function<void(int)> collapse = [&](int i) {
      Model& m = model[static_cast<std::size_t>(i)];
      if (m.dropped) return;
      m.dropped = true;
      for (int t = 0; t < kStructures; ++t) {
        Model& lister = model[static_cast<std::size_t>(t)];
        if (std::find(lister.structures.begin(), lister.structures.end(), i) == lister.structures.end()) continue;
        if (++lister.fallenStructures >= lister.structuresToFall) collapse(t);
      }
      expected.push_back("S:s" + std::to_string(i));
      for (int b : m.blocks) dropBlock(b);
    };
    dropBlock = [&](int b) {
      for (int t = 0; t < kStructures; ++t) {
        Model& owner = model[static_cast<std::size_t>(t)];
        if (std::find(owner.blocks.begin(), owner.blocks.end(), b) == owner.blocks.end()) continue;
        if (++owner.fallenBlocks >= owner.blocksToFall) collapse(t);
      }
      expected.push_back("b" + std::to_string(b));
    };
    const int first = model[0].blocks.front();
    dropBlock(first);
    w.Get<Block>("b" + std::to_string(first)).DropThisBlock();
    EXPECT_EQ(order, expected);
    for (int i = 0; i < kStructures; ++i)
      EXPECT_EQ(w.Get<Structure>("s" + std::to_string(i)).dropped(), model[static_cast<std::size_t>(i)].dropped) << i;
  }
}

TEST(Block, ASecondDropShrinksAgainAndAnnouncesAgain) {
  World w;
  Block& a = w.AddBlock("a", {0, 0.5f, 0}, {2.0f, 1.0f, 1.0f});
  Block& b = w.AddBlock("b", {0, 1.5f, 0});
  w.AddStructure("tower", {&a, &b}, 2);
  w.Play();
  Block& live = w.Get<Block>("a");
  live.DropThisBlock();
  EXPECT_FLOAT_EQ(live.node().localScale().x, 2.0f * 0.97f);
  EXPECT_FALSE(w.Get<Structure>("tower").dropped());
  w.Get<Block>("b").DropThisBlock();  // the second fall collapses it, dropping a again
  EXPECT_TRUE(w.Get<Structure>("tower").dropped());
  EXPECT_FLOAT_EQ(live.node().localScale().x, 2.0f * 0.97f * 0.97f);
  EXPECT_FLOAT_EQ(live.node().localScale().y, 0.97f * 0.97f);
  EXPECT_FLOAT_EQ(w.Get<Block>("b").node().localScale().x, 0.97f * 0.97f) << "b fell by hand, then again";
  EXPECT_EQ(w.Get<Structure>("tower").fallenBlocks(), 4);
}

TEST(Structure, ACollapsedTowerFallsOnBulletAndTheKillZoneTakesItsBlocks) {
  World w;
  w.AddGround(-0.5f, 4.0f);  // a small ground: the tower topples off its edge
  Block& a = w.AddBlock("a", {1.5f, 0.5f, 0});
  Block& b = w.AddBlock("b", {1.5f, 1.5f, 0});
  w.AddStructure("tower", {&a, &b});
  host::GameObject& zone = w.Object("KillZone", {0, -8, 0});
  w.AddTrigger(zone, {60, 2, 60});
  zone.AddComponent<BlockDestroyer>();
  w.Play();
  w.Step(10);
  EXPECT_FLOAT_EQ(w.Get<Block>("b").node().position().y, 1.5f) << "standing blocks do not move";

  w.Get<Block>("a").DropThisBlock();
  w.Step(10);
  EXPECT_LT(w.Get<Block>("b").node().position().y, 1.5f) << "the upper block falls with the lower";
  EXPECT_FALSE(w.Get<host::Rigidbody>("b").isKinematic());

  // Pushed off the ground's edge, both end in the zone.
  w.Get<host::Rigidbody>("a").SetVelocity({6, 0, 0});
  w.Get<host::Rigidbody>("b").SetVelocity({6, 0, 0});
  w.RunSeconds(3.0);
  EXPECT_FALSE(w.Live("a").activeSelf());
  EXPECT_FALSE(w.Live("b").activeSelf());
  EXPECT_TRUE(w.Live("Ground").activeSelf());
}

TEST(BlockDestroyer, TakesAnyBlockThatEntersAndNothingElse) {
  World w;
  // A block that never dropped, sent into the zone by a push alone (made dynamic by hand, as
  // an explosion's push would leave it), and a plain falling box that is not a block.
  Block& pushed = w.AddBlock("pushed", {-6, -3, 0});
  (void)pushed;
  host::GameObject& crate = w.Object("crate", {6, -3, 0});
  w.AddFaller(crate);
  host::GameObject& zone = w.Object("KillZone", {0, -8, 0});
  w.AddTrigger(zone, {60, 2, 60});
  zone.AddComponent<BlockDestroyer>();
  w.Play();
  w.Get<host::Rigidbody>("pushed").SetKinematic(false);
  w.RunSeconds(2.0);
  EXPECT_FALSE(w.Get<Block>("pushed")._isDropped);
  EXPECT_FALSE(w.Live("pushed").activeSelf());
  EXPECT_TRUE(w.Live("crate").activeSelf());
  EXPECT_LT(w.Live("crate").node().position().y, -7.0f) << "the crate fell through the zone";
}

}  // namespace
