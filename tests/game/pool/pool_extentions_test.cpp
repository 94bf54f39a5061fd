// PoolExtentions: growth at 3 left, last in first out, the no-op fills, the state of a returned
// item, and an empty store handing out nothing.
#include <gtest/gtest.h>

#include "game/pool/pool_extentions.h"
#include "host/core/component.h"
#include "host/core/game_object.h"
#include "host/core/scene.h"
#include "tests/support/headless_scene.h"

namespace {

using test_support::HeadlessScene;

// The mark shows where a copy came from: a fresh item has 0, and a copy carries the value its
// source had when it was copied.
class Item : public host::Component {
 public:
  HOST_COMPONENT(Item)
  int mark = 0;
};

// Members are initialised in the order they are declared, so world must stay first: home and templ
// are created in it, and item is added to templ.
struct Store {
  HeadlessScene world;
  host::GameObject& home = world.Create("Home");
  host::GameObject& templ = world.CreateTemplate("Item");
  Item& item = templ.AddComponent<Item>();
  PoolExtentions::Store<Item> list;

  explicit Store(int count) {
    // Switched off before the fill, so the copies start inactive as well.
    templ.SetActive(false);
    PoolExtentions::SpawnAndStore(&item, &list, count, &home.node());
  }
  Item* Get() { return PoolExtentions::GetFromStore(list, host::Vec3(1.0f, 2.0f, 3.0f), &home.node()); }
};

TEST(PoolExtentions, GrowsByTwentyCopiesOfItsBottomItemOnceThreeAreLeft) {
  Store s(4);
  s.list.front()->mark = 7;  // copies are made from the bottom item as it is now
  // Taken before the request, which removes the top item from the list.
  const host::Ref<Item> top = s.list.back();
  Item* first = s.Get();
  EXPECT_EQ(first, top.Get()) << "four left: no growth, the top item";
  EXPECT_EQ(s.list.size(), 3u);

  const host::Ref<Item> bottom = s.list.front();
  Item* second = s.Get();
  // The three left grow by 20 to 23, and the request then takes one from the top, which leaves 22.
  EXPECT_EQ(s.list.size(), 22u);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->mark, 7) << "a copy of the bottom item handed out first";
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(s.list[i]->mark, i == 0 ? 7 : 0) << "the old items stay below";
  for (std::size_t i = 3; i < s.list.size(); ++i) EXPECT_EQ(s.list[i]->mark, 7) << "copies on top";
  EXPECT_EQ(s.list.front(), bottom);
  // The 4 first items plus 20 copies. The two handed out are counted too, as they stay children of
  // home.
  EXPECT_EQ(s.home.node().childCount(), 24);
}

TEST(PoolExtentions, HandsOutActiveAtThePositionAndTakesBackToTheTopAtTheOrigin) {
  Store s(6);
  Item* a = s.Get();
  ASSERT_NE(a, nullptr);
  EXPECT_TRUE(a->gameObject().activeSelf());
  EXPECT_EQ(a->node().parent(), &s.home.node());
  EXPECT_EQ(a->node().position(), host::Vec3(1.0f, 2.0f, 3.0f));

  // Turned and moved away first, so the checks below fail if the return skips resetting either
  // one.
  a->node().SetLocalEulerAngles({10.0f, 40.0f, 5.0f});
  a->node().SetPosition({9.0f, 9.0f, 9.0f});
  PoolExtentions::ReturnToStore(a, s.list, &s.home.node());
  EXPECT_FALSE(a->gameObject().activeSelf());
  EXPECT_EQ(a->node().localPosition(), host::Vec3(0.0f));
  EXPECT_EQ(a->node().localRotation(), host::Quat(1.0f, 0.0f, 0.0f, 0.0f));
  EXPECT_EQ(s.list.back().Get(), a);
  EXPECT_EQ(s.Get(), a) << "the item returned last is handed out next";
}

TEST(PoolExtentions, FillsThatAddNothing) {
  struct Case {
    const char* name;
    bool templateMissing, listMissing, templateInList;
    int count;
  };
  // Each case breaks exactly one condition of a valid fill, so a failure points to the condition
  // named in c.name.
  for (const Case c : {Case{"count 0", false, false, false, 0}, Case{"count -3", false, false, false, -3},
                       Case{"no template", true, false, false, 5}, Case{"no list", false, true, false, 5},
                       Case{"template in the list", false, false, true, 5}}) {
    Store s(2);
    Item* templ = c.templateMissing ? nullptr : (c.templateInList ? s.list.back().Get() : &s.item);
    PoolExtentions::SpawnAndStore(templ, c.listMissing ? nullptr : &s.list, c.count, &s.home.node());
    EXPECT_EQ(s.list.size(), 2u) << c.name;
    // Also catches copies that were created under home but never put in the list.
    EXPECT_EQ(s.home.node().childCount(), 2) << c.name;
  }
}

TEST(PoolExtentions, AnEmptyStoreHandsOutNothing) {
  // With no items there is no bottom item to copy, so the store cannot grow and the request yields
  // null.
  Store s(0);
  EXPECT_EQ(s.Get(), nullptr);
  EXPECT_TRUE(s.list.empty());
  EXPECT_EQ(s.home.node().childCount(), 0);
}

}  // namespace
