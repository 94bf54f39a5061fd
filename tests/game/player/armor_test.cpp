// Armor: parts turned on by loot in list order per kind, death hiding and remembering them,
// the revive showing exactly what was gained, and a level load clearing all.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/flow/level.h"
#include "game/pickups/loot.h"
#include "host/anim/spring_bone.h"
#include "host/core/log.h"
#include "host/physics/collider.h"
#include "tests/game/player/player_fixture.h"

namespace {

using player_test::PlayerWorld;

// Blocks in list order: two heads (the first with a spring bone, the second without), a leg
// and a hand, each with a spring bone; no block for the body kind. Two loose pieces, each on
// a mount of its own.
void DressCharacter(host::Scene& scene, host::GameObject& character, Armor* armor) {
  // Adds a named object under a parent, at the parent's own origin unless a local position is
  // given.
  auto child = [&](const char* name, host::GameObject& parent, host::Vec3 at = host::Vec3(0.0f)) -> host::GameObject& {
    host::GameObject& o = scene.CreateObject(name, &parent.node());
    o.node().SetLocalPosition(at);
    return o;
  };
  // On an object of its own, so it can be switched off without taking the character and the other
  // blocks with it.
  armor->baseArmor = &child("BaseArmor", character).AddComponent<host::SkinnedMeshRenderer>();

  struct Part {
    const char* name;
    UpgradeType kind;
    int renderers;
    bool springBone;
  } parts[] = {{"Helmet", UpgradeType::head, 2, true},
               {"Crest", UpgradeType::head, 1, false},
               {"Greaves", UpgradeType::leg, 2, true},
               {"Gauntlet", UpgradeType::hand, 1, true}};
  // The table's order becomes the list order, and so the order of the digits in the tests'
  // strings: Helmet, Crest, Greaves, Gauntlet. "1010" is Helmet and Greaves.
  for (const Part& part : parts) {
    host::GameObject& o = child(part.name, character);
    ArmorBlock block;
    block.UpgradeType = part.kind;
    block.armorEnableVFX = &child("VFX", o).AddComponent<host::ParticleSystem>();
    for (int i = 0; i < part.renderers; ++i)
      block.armorParts.emplace_back(&child("Mesh", o).AddComponent<host::SkinnedMeshRenderer>());
    // Without one the pointer stays null, as for the Crest, and the armor has to cope with that.
    if (part.springBone) block.springBone = &child("Bone", o, {0, 0.2f, 0}).AddComponent<host::SpringBone>();
    // push_back stores a copy, so the block must be complete by now.
    armor->_armorBlocks.push_back(block);
  }

  for (float x : {-0.4f, 0.4f}) {
    host::GameObject& mount = child("DropMount", character, {x, 1.0f, 0.0f});
    // At the mount's origin, so a piece that has been gathered again is at distance 0 from its
    // parent; the load test measures just that.
    host::GameObject& piece = child("DropPiece", mount);
    piece.AddComponent<host::BoxCollider>().SetSize(host::Vec3(0.2f));
    host::Rigidbody& rb = piece.AddComponent<host::Rigidbody>();
    rb.SetUseGravity(true);
    // Hidden until a death drops it.
    piece.SetActive(false);
    armor->armorToDrop.emplace_back(&rb);
  }
}

// A dressed character in a loaded level, with a count of the armor's announcements. armor_ refers
// into the player that w_ owns, so w_ must stay declared before it: members are built in the order
// of declaration.
class ArmorTest : public ::testing::Test {
 protected:
  ArmorTest() : w_(test_support::HeadlessScene::kFrameSeconds, true, &DressCharacter), armor_(*w_.player().armor) {
    armor_.upgraded.Subscribe<&ArmorTest::OnUpgraded>(this);
    w_.Load();
  }

  void OnUpgraded() { ++upgrades_; }

  // "1010": which blocks are activated, in list order.
  std::string Activated() const {
    std::string s;
    for (const ArmorBlock& b : armor_._armorBlocks) s += b.isActivated ? '1' : '0';
    return s;
  }
  // "1010": which blocks are shown: all renderers on and the spring bone (if any) still.
  std::string Shown() const {
    std::string s;
    for (const ArmorBlock& b : armor_._armorBlocks) {
      // Each renderer clears one of the two flags: an enabled one clears off, a disabled one
      // clears on. A block with one of two renderers enabled ends with both false and gives '?',
      // which matches no expected string, so a half-shown block fails the test.
      bool on = true, off = true;
      for (const auto& r : b.armorParts) (r->enabled() ? off : on) = false;
      // The bone runs opposite to the renderers: disabled while the block is shown, enabled while
      // it is hidden. A block without a bone passes both ways.
      const bool boneStill = !b.springBone || !b.springBone->enabled();
      const bool boneFree = !b.springBone || b.springBone->enabled();
      s += on && boneStill ? '1' : off && boneFree ? '0' : '?';
    }
    return s;
  }
  // The base is hidden by its whole object, unlike the blocks, whose renderers are switched one by
  // one.
  bool BaseShown() const { return armor_.baseArmor->gameObject().activeSelf(); }

  PlayerWorld w_;
  Armor& armor_;
  int upgrades_ = 0;
};

TEST_F(ArmorTest, LootTurnsOnTheNextBlockOfItsKindInListOrder) {
  // While the character lives, a block is shown exactly when it is activated, so one string serves
  // for both. In the same way upgrades is both the number of announcements and the number of
  // enabled parts.
  struct Case {
    const char* name;
    std::vector<UpgradeType> loot;
    const char* activated;
    int upgrades;
  } cases[] = {
      {"first head: the first head block", {UpgradeType::head}, "1000", 1},
      {"second head: the second block", {UpgradeType::head, UpgradeType::head}, "1100", 2},
      {"third head: nothing, no announcement", {UpgradeType::head, UpgradeType::head, UpgradeType::head}, "1100", 2},
      {"a kind with no block: nothing", {UpgradeType::body}, "0000", 0},
      {"all on, then everything is ignored",
       {UpgradeType::leg, UpgradeType::hand, UpgradeType::head, UpgradeType::head, UpgradeType::leg, UpgradeType::body,
        UpgradeType::hand},
       "1111",
       4},
  };
  // The cases share one character, so each begins with a load to clear the parts. In the last case
  // leg, hand, head and head fill the four blocks; the leg, body and hand after them find no free
  // block, and the count stays at 4.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    w_.Step(70);  // the last case's effects run out
    w_.Load();
    // The counter is the test's own and no load clears it.
    upgrades_ = 0;
    for (UpgradeType kind : c.loot) Loot::addArmorPart.Publish(kind);
    EXPECT_EQ(Activated(), c.activated);
    EXPECT_EQ(Shown(), c.activated);
    EXPECT_EQ(upgrades_, c.upgrades);
    EXPECT_EQ(armor_.enabledPartsCount(), c.upgrades);
    for (const ArmorBlock& b : armor_._armorBlocks)
      EXPECT_EQ(b.armorEnableVFX->isPlaying(), b.isActivated) << "the effect plays as the part comes on";
  }
}

TEST_F(ArmorTest, DeathHidesAndRemembersAndTheReviveShowsExactlyWhatWasGained) {
  std::vector<std::string> info;
  host::Log::SetEnabled(true);
  // The sink holds a reference to the local info, so it is taken out again below, before info goes
  // out of scope.
  host::Log::SetSink([&](host::LogLevel level, std::string_view line) {
    if (level == host::LogLevel::Info) info.emplace_back(line);
  });
  Loot::addArmorPart.Publish(UpgradeType::head);
  Loot::addArmorPart.Publish(UpgradeType::leg);
  ASSERT_EQ(Shown(), "1010");

  // More than the health left, so this one change kills.
  w_.player().body->changeHealth.Publish(100);
  EXPECT_EQ(info, (std::vector<std::string>{"DISABLED"}));
  host::Log::SetSink({});
  EXPECT_FALSE(BaseShown());
  EXPECT_EQ(Shown(), "0000");
  EXPECT_EQ(Activated(), "1010") << "hidden but remembered";
  EXPECT_EQ(armor_.enabledPartsCount(), 2);
  for (const auto& piece : armor_.armorToDrop) {
    EXPECT_TRUE(piece->gameObject().activeSelf());
    EXPECT_FALSE(piece->isKinematic());
    // Only the speed of the throw is fixed here, not its direction.
    EXPECT_NEAR(glm::length(piece->velocity()), 2.0f, 1e-4f);
  }

  w_.Step(30);
  std::vector<host::Vec3> fell;
  for (const auto& piece : armor_.armorToDrop) fell.push_back(piece->node().position());
  EXPECT_LT(fell[0].y, 1.0f) << "the pieces fall under gravity";

  Body::revivePlayer.Publish();
  EXPECT_TRUE(BaseShown());
  EXPECT_EQ(Shown(), "1010");
  EXPECT_EQ(armor_.enabledPartsCount(), 2);
  for (std::size_t i = 0; i < fell.size(); ++i) {
    // Exact equality holds because no frame runs between noting the positions and the revive; any
    // difference would be the revive's doing.
    EXPECT_EQ(armor_.armorToDrop[i]->node().position(), fell[i]) << "left where they fell";
    EXPECT_TRUE(armor_.armorToDrop[i]->gameObject().activeSelf());
  }

  // Gaining goes on from what was kept.
  Loot::addArmorPart.Publish(UpgradeType::head);
  // The Helmet was kept through the death, so the next head goes to the Crest, the second digit.
  EXPECT_EQ(Shown(), "1110");
}

TEST_F(ArmorTest, ALevelLoadClearsEverythingAndGathersThePieces) {
  // Both passes use the same character, so the second also shows that parts can be gained afresh
  // after a clearing load.
  for (bool died : {false, true}) {
    SCOPED_TRACE(died ? "after a death" : "after a win with parts gained");
    Loot::addArmorPart.Publish(UpgradeType::head);
    Loot::addArmorPart.Publish(UpgradeType::hand);
    if (died) {
      w_.player().body->changeHealth.Publish(100);
      // Time for the dropped pieces to leave their mounts; otherwise finding them there after the
      // load would prove little.
      w_.Step(30);
    }
    w_.Load();
    EXPECT_TRUE(BaseShown());
    EXPECT_EQ(armor_.enabledPartsCount(), 0);
    EXPECT_EQ(Activated(), "0000");
    EXPECT_EQ(Shown(), "0000");
    // The same state is asked for in both passes, whether or not the pieces were dropped: hidden,
    // out of the physics, at rest and back on the mount. Old velocity left over would carry into
    // the next drop.
    for (const auto& piece : armor_.armorToDrop) {
      EXPECT_FALSE(piece->gameObject().activeSelf());
      EXPECT_TRUE(piece->isKinematic());
      EXPECT_EQ(piece->velocity(), host::Vec3(0.0f));
      EXPECT_NEAR(glm::distance(piece->node().position(), piece->node().parent()->position()), 0.0f, 1e-5f);
    }
  }
}

}  // namespace
