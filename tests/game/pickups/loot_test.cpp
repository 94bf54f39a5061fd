// Armor-part loot: hidden with its enemy until the death, the flight at twice its speed and
// doubling at each further contact, the pick-up at 0.5, and the level's limit holding over
// many drops because an item hidden at the limit stays out of play.
#include <gtest/gtest.h>

#include <vector>

#include "game/flow/level.h"
#include "game/pickups/loot.h"
#include "game/player/controller.h"
#include "host/physics/collider.h"
#include "tests/support/channel_log.h"
#include "tests/support/combat_world.h"
#include "tests/support/level_templates.h"

namespace {

using test_support::ChannelLog;
using test_support::CombatWorld;

// Fills in a template with two inactive models, head at index 0 and leg at index 1, then
// instantiates it. The kind and the enemy are set before that, so the live item has both from its
// first moment. The reference returned is to the live copy's Loot, not the template's. A kind
// other than head or leg matches neither model.
Loot& MakeLoot(CombatWorld& w, Enemy* enemy, UpgradeType kind = UpgradeType::leg) {
  host::Scene& scene = w.world().scene();
  host::GameObject& root = scene.CreateTemplate("Loot");
  Loot& values = root.AddComponent<Loot>();
  values.upgradeType = kind;
  values._enemy = enemy;
  for (UpgradeType shown : {UpgradeType::head, UpgradeType::leg}) {
    host::GameObject& model = scene.CreateObject("Model", &root.node());
    model.SetActive(false);
    LootArmorPart& part = model.AddComponent<LootArmorPart>();
    part.UpgradeType = shown;
    values.armorParts.emplace_back(&part);
  }
  return *host::Instantiate(root).GetComponent<Loot>();
}

// The item needs only a node to fly to, so a bare object does for the player. Call it after
// MakeLoot; an item made later needs a publication of its own.
host::Node& Player(CombatWorld& w, host::Vec3 at) {
  host::GameObject& player = w.world().Create("Player");
  player.node().SetPosition(at);
  Controller::sendPlayerTransform.Publish(&player.node());
  return player.node();
}

TEST(Loot, WaitsHiddenWithItsEnemyShowingOnlyItsOwnKind) {
  CombatWorld w;
  Enemy& enemy = w.MakeEnemy({2.0f, 0.0f, 1.0f});
  Loot& loot = MakeLoot(w, &enemy);
  EXPECT_FALSE(loot.gameObject().activeSelf());
  EXPECT_EQ(loot.node().position(), host::Vec3(2.0f, 0.0f, 1.0f));
  // The default kind is leg, so the head at index 0 stays off and the leg at index 1 is on.
  // activeSelf reads the model's own flag, which can be on while the item above it is still
  // hidden.
  EXPECT_FALSE(loot.armorParts[0]->gameObject().activeSelf());
  EXPECT_TRUE(loot.armorParts[1]->gameObject().activeSelf());
}

TEST(Loot, FliesAtFourteenAndDoublesAtEachFurtherContactCountedOutOnce) {
  CombatWorld w;
  Enemy& enemy = w.MakeEnemy(host::Vec3(0.0f));
  Loot& loot = MakeLoot(w, &enemy);
  Player(w, {0.0f, 0.0f, 200.0f});  // taken by items that exist when it is sent
  ChannelLog log;
  // The death starts the flight and sets the speed to 14, twice 7. With the player 200 away, a
  // second of flight cannot end in a pick-up, which leaves the item free for the direct calls
  // below.
  enemy.LoseHealth(100.0f, false);
  EXPECT_TRUE(loot.gameObject().activeSelf());
  EXPECT_FLOAT_EQ(loot.speed, 14.0f);
  w.world().RunSeconds(1.0);
  // One second at 14 gives z = 14. The tolerance is one frame's travel, 14 / 60 or about 0.23, so
  // it does not matter whether the first move falls in the frame of the death or the next.
  EXPECT_NEAR(loot.node().position().z, 14.0f, 14.0f / 60.0f + 1e-3f);
  // Each call stands for one more contact: 14 becomes 28, then 56.
  loot.GoToPlayer();
  EXPECT_FLOAT_EQ(loot.speed, 28.0f);
  loot.GoToPlayer();
  EXPECT_FLOAT_EQ(loot.speed, 56.0f);
  EXPECT_EQ(log.Count("Loot::dropLoot"), 1) << "already out: the level counts it once";
}

TEST(Loot, TouchingThePlayersBodyOnTheWayLeavesTheLevelsCountTrue) {
  CombatWorld w;
  // With 10 deaths needed for the win, the single kill here leaves the level running.
  host::GameObject& levelTemplate = test_support::MakeLevelTemplate(w.world(), "Level", 10);
  Level& level = *host::Instantiate(levelTemplate).GetComponent<Level>();
  Enemy& enemy = w.MakeEnemy(host::Vec3(0.0f));
  Loot& loot = MakeLoot(w, &enemy);
  host::SphereCollider& volume = loot.gameObject().AddComponent<host::SphereCollider>();
  volume.SetRadius(0.5f);
  volume.SetTrigger(true);
  Body& body = w.MakePlayer({0.0f, 0.0f, 6.0f});
  Controller::sendPlayerTransform.Publish(&body.node());
  enemy.LoseHealth(100.0f, false);
  EXPECT_EQ(level.lootCount(), 1);
  w.world().RunSeconds(1.0);  // it meets the body's capsule before the body's node
  EXPECT_FALSE(loot.gameObject().activeSelf()) << "picked up";
  // A contact on the way must not count as a second drop: one pick-up would then bring the count
  // from 2 to 1 and leave the level a place short.
  EXPECT_EQ(level.lootCount(), 0);
}

TEST(Loot, IsPickedUpAtHalfAUnitWithTheChannelsInOrder) {
  CombatWorld w;
  Enemy& enemy = w.MakeEnemy(host::Vec3(0.0f));
  // There is no hand model in the template, but the kind is still what the pick-up publishes.
  Loot& loot = MakeLoot(w, &enemy, UpgradeType::hand);
  // Exactly on the pick-up distance, so the bound itself counts as reached and one step is enough,
  // with no movement first.
  Player(w, {0.0f, 0.0f, 0.5f});
  enemy.LoseHealth(100.0f, false);
  // Opened after the kill, so the drop is not in it and the list holds just what the pick-up step
  // publishes.
  ChannelLog log;
  w.Step();
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"Loot::pickUpLoot[]", R"(Loot::addArmorPart["hand"])"}));
  EXPECT_EQ(loot.node().position(), host::Vec3(0.0f)) << "picked up where it stood";
  EXPECT_FALSE(loot.gameObject().activeSelf());
}

// A level over, won or lost, gains nothing more: an item still in flight is taken off (the
// level's count comes back) but adds no part.
TEST(Loot, AnItemArrivingAfterTheLevelEndedAddsNoPart) {
  CombatWorld w;
  host::GameObject& levelTemplate = test_support::MakeLevelTemplate(w.world(), "Level", 10);
  Level& level = *host::Instantiate(levelTemplate).GetComponent<Level>();
  Level::startThisLevel.Publish();
  Enemy& enemy = w.MakeEnemy(host::Vec3(0.0f));
  Loot& loot = MakeLoot(w, &enemy);
  // At 14 a second the item covers the 6.5 to the pick-up distance in about 0.46 s: still in
  // flight when the level ends, and there well within the second run below.
  Player(w, {0.0f, 0.0f, 7.0f});
  enemy.LoseHealth(100.0f, false);
  ASSERT_TRUE(loot.gameObject().activeSelf()) << "in flight";
  Level::endThisLevel.Publish();
  ChannelLog log;
  w.world().RunSeconds(1.0);
  EXPECT_FALSE(loot.gameObject().activeSelf());
  EXPECT_EQ(level.lootCount(), 0);
  EXPECT_EQ(log.Count("Loot::addArmorPart"), 0);

  // The next start gains again.
  Level::startThisLevel.Publish();
  // The first item is spent, so the second half needs a new enemy, a new item and a new
  // publication of the player. The log is the same one, so the final count of 1 also shows that
  // the first item added nothing late.
  Enemy& next = w.MakeEnemy(host::Vec3(0.0f));
  MakeLoot(w, &next);
  Player(w, {0.0f, 0.0f, 7.0f});
  next.LoseHealth(100.0f, false);
  w.world().RunSeconds(1.0);
  EXPECT_EQ(log.Count("Loot::addArmorPart"), 1);
}

TEST(Loot, TheLevelsLimitHoldsOverManyDrops) {
  CombatWorld w;
  host::GameObject& levelTemplate = test_support::MakeLevelTemplate(w.world(), "Level", 100);
  // Set on the template, so the level has the limit from the moment it is instantiated.
  levelTemplate.GetComponent<Level>()->_lootLimit = 2;
  Level& level = *host::Instantiate(levelTemplate).GetComponent<Level>();
  std::vector<Enemy*> enemies;
  std::vector<Loot*> items;
  for (int i = 0; i < 12; ++i) {
    enemies.push_back(&w.MakeEnemy({static_cast<float>(i) * 0.1f, 0.0f, 0.0f}));
    items.push_back(&MakeLoot(w, enemies.back()));
  }
  Player(w, {0.0f, 0.0f, 3.0f});
  ChannelLog log;
  for (int round = 0; round < 2; ++round) {
    for (int i = 0; i < 6; ++i) {
      // Round 0 kills enemies 0 to 5 and round 1 kills 6 to 11, so each enemy dies once.
      enemies[static_cast<std::size_t>(round * 6 + i)]->LoseHealth(100.0f, false);
      EXPECT_LE(level.lootCount(), 2);
    }
    int flying = 0;
    // Each active item adds 1. Six died in this round, so two fly and four were held back.
    for (Loot* item : items) flying += item->gameObject().activeSelf();
    EXPECT_EQ(flying, 2) << "round " << round;
    // The farthest item starts about 3.2 from the player, under a quarter of a second at 14, so
    // both places are free again before the next round.
    w.world().RunSeconds(1.0);
    EXPECT_EQ(level.lootCount(), 0) << "round " << round;
  }
  // Every death publishes a drop, also for an item held back, hence 12. Only two a round get
  // through to the pick-up and add a part, hence 4.
  EXPECT_EQ(log.Count("Loot::dropLoot"), 12);
  EXPECT_EQ(log.Count("Loot::pickUpLoot"), 4);
  EXPECT_EQ(log.Count("Loot::addArmorPart"), 4);
}

}  // namespace
