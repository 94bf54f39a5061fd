// The aim marker: only the first enemy in the volume is marked, any enemy leaving clears the
// mark, the death subscription lingers after such a clearing, a level end with nothing marked
// still resets the marker, and the fixed per-frame size steps.
#include <gtest/gtest.h>

#include "game/flow/level.h"
#include "game/player/enemy_detector.h"
#include "game/shared/layers.h"
#include "tests/support/level_world.h"

namespace {

using host::Vec3;
using World = test_support::LevelWorld;

// Keeps every value the enemy publishes through EnemyAtAim, in order. An empty list therefore
// means the enemy was never told anything, which the tests tell apart from being told false.
struct AimLog : host::Component {
  HOST_COMPONENT(AimLog)
  std::vector<bool> told;
  void Note(bool aimed) { told.push_back(aimed); }
};

// Sets up the detector's trigger volume with its marker sprite as a child, parked out of reach. A
// test creates its enemies, runs a frame, then raises the volume so that they enter together.
struct MarkerRig {
  World w;
  EnemyDetector* detector = nullptr;
  host::SpriteRenderer* sprite = nullptr;
  host::GameObject* volume = nullptr;

  MarkerRig() {
    volume = &w.scene().CreateObject("Aim");
    volume->SetLayer(game::layers::kAim);
    // Enemies are placed at height 0, so nothing overlaps the volume until a test moves it up to y
    // = 1.
    volume->node().SetPosition({0, -40, 0});
    host::GameObject& marker = w.scene().CreateObject("Marker", &volume->node());
    sprite = &marker.AddComponent<host::SpriteRenderer>(host::Color(0, 0, 0, 1));
    marker.node().SetLocalScale(Vec3(0.4f));
    host::BoxCollider& box = volume->AddComponent<host::BoxCollider>();
    // Wide enough in x to hold enemies at -1 and 1 at once, while one moved to x = 10 is outside.
    box.SetSize({4, 2, 2});
    box.SetTrigger(true);
    detector = &volume->AddComponent<EnemyDetector>();
    detector->aimSprite = sprite;
  }
  Enemy& MakeEnemy(const char* name, Vec3 at) {
    Enemy& e = w.combat().MakeEnemy(at);
    e.gameObject().SetName(name);
    AimLog& log = e.gameObject().AddComponent<AimLog>();
    e.EnemyAtAim.Subscribe<&AimLog::Note>(log);
    return e;
  }
  // Works only for enemies made by MakeEnemy, since that is where the AimLog is added.
  static std::vector<bool>& Told(Enemy& e) { return e.GetComponent<AimLog>()->told; }
  float scale() const { return sprite->node().localScale().x; }
};

TEST(EnemyDetector, MarksOnlyTheFirstAndAnyLeavingClearsTheMark) {
  MarkerRig r;
  Enemy& a = r.MakeEnemy("a", {-1, 0, 0});
  Enemy& b = r.MakeEnemy("b", {1, 0, 0});
  r.w.Step();
  r.volume->node().SetPosition({0, 1, 0});
  r.w.Step(2);
  EXPECT_EQ(r.detector->marked(), &a);
  EXPECT_EQ(MarkerRig::Told(a), (std::vector<bool>{true}));
  EXPECT_TRUE(MarkerRig::Told(b).empty());
  EXPECT_EQ(r.sprite->color, EnemyDetector::kMarkedColor);
  r.w.Step(6);
  EXPECT_NEAR(r.scale(), 0.55f, 0.02f) << "grown within 6 frames";

  // b was never marked, yet its exit takes the mark from a. Only a is told false, because only a
  // had been told true.
  b.node().SetPosition({10, 0, 0});
  r.w.Step(2);
  EXPECT_EQ(r.detector->marked(), nullptr) << "b left, a's mark goes although a is inside";
  EXPECT_EQ(MarkerRig::Told(a), (std::vector<bool>{true, false}));
  EXPECT_TRUE(MarkerRig::Told(b).empty());
  EXPECT_EQ(r.sprite->color, EnemyDetector::kUnmarkedColor);
  r.w.Step(10);
  EXPECT_EQ(r.detector->marked(), nullptr) << "not marked again while it stays";

  // The frames between the two moves let the exit be noticed. Moved out and back without a step, a
  // would never have left as far as physics can tell, and there would be no new entry to mark.
  a.node().SetPosition({10, 0, 5});
  r.w.Step(2);
  a.node().SetPosition({-1, 0, 0});
  r.w.Step(2);
  EXPECT_EQ(r.detector->marked(), &a) << "marked again after leaving and coming back";
}

TEST(EnemyDetector, AnEnemyThatLostItsMarkStillClearsAnotherOnesWhenItDies) {
  MarkerRig r;
  Enemy& a = r.MakeEnemy("a", {-1, 0, 0});
  Enemy& b = r.MakeEnemy("b", {1, 0, 0});
  Enemy& c = r.MakeEnemy("c", {20, 0, 0});
  r.w.Step();
  r.volume->node().SetPosition({0, 1, 0});
  r.w.Step(2);
  b.node().SetPosition({10, 0, 0});  // a loses its mark; its death is still watched
  r.w.Step(2);
  // a is still inside but unmarked, so the mark is free and the newcomer c takes it.
  c.node().SetPosition({0.5f, 0, 0});
  r.w.Step(2);
  ASSERT_EQ(r.detector->marked(), &c);
  // The death clears whichever mark is held at that moment, not only the dying enemy's own. It
  // happens inside this call, so no frame is needed before the checks.
  a.LoseHealth(100.0f, false);
  EXPECT_EQ(r.detector->marked(), nullptr);
  EXPECT_EQ(MarkerRig::Told(c), (std::vector<bool>{true, false}));
}

TEST(EnemyDetector, ALevelEndWithNothingMarkedStillResetsTheMarker) {
  MarkerRig r;
  r.w.Step();
  // A colour that is neither the marked nor the unmarked one, so the check below passes only if
  // the level end really writes the colour.
  r.sprite->color = {0.3f, 0.3f, 0.3f, 1.0f};
  Level::endThisLevel.Publish();
  EXPECT_EQ(r.sprite->color, EnemyDetector::kUnmarkedColor);
  EXPECT_FLOAT_EQ(r.scale(), 0.5f);
  std::vector<float> sizes;
  for (int i = 0; i < 6; ++i) {
    r.w.Step();
    sizes.push_back(r.scale());
  }
  // 0.5 -> 0.475 -> 0.45 -> 0.425 -> 0.4, inside the band: it stops there.
  EXPECT_NEAR(sizes[3], 0.4f, 1e-5f);
  // Compared exactly, because a size at rest must not change at all; one more step would take it
  // to 0.375.
  EXPECT_EQ(sizes[4], sizes[3]);
  EXPECT_EQ(sizes[5], sizes[3]);
}

}  // namespace
