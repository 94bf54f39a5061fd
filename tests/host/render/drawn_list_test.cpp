// The gather walks only the scene's drawn list. What it draws must be exactly what a walk of
// every live component would draw, in the same order, in every frame: also the frame a
// component is switched off and on again, spawned, or destroyed in the middle of the frame.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <random>
#include <vector>

#include "host/core/game_object.h"
#include "host/core/scene.h"
#include "host/fx/camera.h"
#include "host/fx/mesh_renderer.h"
#include "host/render/detail/gather.h"
#include "tests/support/counting_new.h"
#include "tests/support/headless_scene.h"

namespace host::detail {
namespace {

constexpr std::size_t kBox = static_cast<std::size_t>(ShapeKind::Box);

// Runs a callback in its Update: the middle of the frame, between Start and the flush.
class Director : public Component {
 public:
  HOST_COMPONENT(Director)
  std::function<void()> act;
  void Update() override {
    if (act) act();
  }
};

// Each box's red channel is its number, so a frame's boxes read back as a list of numbers.
MeshRenderer& Box(GameObject& o, int number) {
  MeshRenderer& r = o.AddComponent<MeshRenderer>(MeshShape::Box, Color(static_cast<float>(number), 0, 0, 1));
  return r;
}
std::vector<int> Drawn(const RenderFrame& frame) {
  std::vector<int> out;
  for (const MeshInstance& m : frame.opaque[kBox]) out.push_back(static_cast<int>(m.color.x));
  return out;
}
// The walk the gather used to make: every live component, in creation order.
std::vector<int> DrawnByWalkingEverything(const Scene& scene) {
  std::vector<int> out;
  for (const Component* c : scene.liveComponents())
    if (const auto* r = dynamic_cast<const MeshRenderer*>(c); r && c->isActiveAndEnabled())
      out.push_back(static_cast<int>(r->color.x));
  return out;
}

class DrawnListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scene_.scene().draw = [this] {
      gather_.Run(scene_.scene(), Vec2(540, 960), frame_);
      drawn_ = Drawn(frame_);
      expected_ = DrawnByWalkingEverything(scene_.scene());
    };
    director_ = &scene_.Make<Director>("Director");
  }
  void TearDown() override { scene_.scene().draw = nullptr; }
  // One frame with `act` run in its Update.
  std::vector<int> Frame(std::function<void()> act) {
    director_->act = std::move(act);
    scene_.Step();
    director_->act = nullptr;
    EXPECT_EQ(drawn_, expected_) << "the drawn list and a walk of everything disagree";
    return drawn_;
  }

  test_support::HeadlessScene scene_;
  Gather gather_;
  RenderFrame frame_;
  Director* director_ = nullptr;
  std::vector<int> drawn_, expected_;
};

TEST_F(DrawnListTest, ChangesMadeMidFrameShowInThatFrameInCreationOrder) {
  // A pooled copy made first and put away, then three boxes, one of them under a parent.
  GameObject& pooled = scene_.Create("Pooled");
  Box(pooled, 1);
  pooled.SetActive(false);
  MeshRenderer& two = Box(scene_.Create("Two"), 2);
  GameObject& parent = scene_.Create("Parent");
  Box(scene_.Create("Three", &parent.node()), 3);
  GameObject& four = scene_.Create("Four");
  Box(four, 4);
  GameObject& shape = scene_.CreateTemplate("Shape");
  Box(shape, 9);

  struct Case {
    const char* what;
    std::function<void()> act;
    std::vector<int> drawn;
  };
  GameObject* spawned = nullptr;
  const Case cases[] = {
      {"as made", [] {}, {2, 3, 4}},
      {"switched off", [&] { two.SetEnabled(false); }, {3, 4}},
      {"switched on again: back in its place", [&] { two.SetEnabled(true); }, {2, 3, 4}},
      {"off and on in one frame: drawn once",
       [&] {
         two.SetEnabled(false);
         two.SetEnabled(true);
       },
       {2, 3, 4}},
      {"parent put away", [&] { parent.SetActive(false); }, {2, 4}},
      {"pooled copy taken out: first, as it was made first", [&] { pooled.SetActive(true); }, {1, 2, 4}},
      {"spawned: drawn the frame it is made, last", [&] { spawned = &Instantiate(shape); }, {1, 2, 4, 9}},
      {"destroyed: gone the same frame", [&] { Destroy(four); }, {1, 2, 9}},
      {"parent back, pooled away, off and on again",
       [&] {
         parent.SetActive(true);
         pooled.SetActive(false);
         pooled.SetActive(true);
         pooled.SetActive(false);
       },
       {2, 3, 9}},
      {"switched on, then destroyed, in one frame",
       [&] {
         pooled.SetActive(true);
         Destroy(pooled);
       },
       {2, 3, 9}},
      {"spawned and destroyed in one frame", [&] { Destroy(Instantiate(shape)); }, {2, 3, 9}},
      {"the copy destroyed, another spawned",
       [&] {
         Destroy(*spawned);
         Instantiate(shape);
       },
       {2, 3, 9}},
  };
  for (const Case& c : cases) EXPECT_EQ(Frame(c.act), c.drawn) << c.what;
}

TEST_F(DrawnListTest, TheFirstCameraInPlayIsUsedWhenAnEarlierOneLeaves) {
  GameObject& first = scene_.Create("First");
  first.AddComponent<Camera>().fieldOfView = 30.0f;
  scene_.Create("Second").AddComponent<Camera>().fieldOfView = 70.0f;
  Frame([] {});
  EXPECT_EQ(frame_.camera.fieldOfView, 30.0f);
  Frame([&] { first.SetActive(false); });
  EXPECT_EQ(frame_.camera.fieldOfView, 70.0f);
  Frame([&] { first.SetActive(true); });
  EXPECT_EQ(frame_.camera.fieldOfView, 30.0f);
}

// Many frames of random switching, spawning and destroying, in and between frames, each frame
// checked against the walk of everything.
TEST_F(DrawnListTest, RandomChangesDrawTheSameAsWalkingEverything) {
  std::mt19937 random(7);
  auto pick = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
  GameObject& shape = scene_.CreateTemplate("Shape");
  Box(shape, 0);
  std::vector<GameObject*> objects;
  int next = 1;
  auto spawn = [&] {
    GameObject& o = Instantiate(shape, objects.empty() || pick(3) ? nullptr : &objects[pick(objects.size())]->node());
    o.GetComponent<MeshRenderer>()->color.x = static_cast<float>(next++);
    objects.push_back(&o);
  };
  for (int i = 0; i < 20; ++i) spawn();
  int destroyed = 0;
  auto change = [&] {
    if (objects.empty()) return spawn();
    GameObject& o = *objects[pick(objects.size())];
    switch (pick(5)) {
      case 0: o.GetComponent<MeshRenderer>()->SetEnabled(!o.GetComponent<MeshRenderer>()->enabled()); break;
      case 1:
      case 2: o.SetActive(!o.activeSelf()); break;
      case 3: spawn(); break;
      case 4:
        // Below it goes too: forget what it holds.
        Destroy(o);
        ++destroyed;
        std::erase_if(objects, [&](GameObject* p) {
          for (Node* n = &p->node(); n; n = n->parent())
            if (&n->gameObject() == &o) return true;
          return false;
        });
        break;
    }
  };
  std::size_t mostDrawn = 0;
  for (int frame = 0; frame < 300; ++frame) {
    const std::size_t between = pick(3), during = pick(6);
    for (std::size_t i = 0; i < between; ++i) change();
    Frame([&] {
      for (std::size_t i = 0; i < during; ++i) change();
    });
    mostDrawn = std::max(mostDrawn, drawn_.size());
  }
  EXPECT_GT(destroyed, 50);
  EXPECT_GT(mostDrawn, 10u) << "the run drew too little to show anything";
}

TEST_F(DrawnListTest, SwitchingPooledCopiesAndGatheringAllocateNothingOnceWarm) {
  std::vector<GameObject*> pool;
  for (int i = 0; i < 200; ++i) {
    GameObject& o = scene_.Create("Pooled");
    Box(o, i);
    o.SetActive(i % 2 == 0);
    pool.push_back(&o);
  }
  int round = 0;
  auto swap = [&] {
    // Every other one taken out, the rest put away, turn about.
    for (std::size_t i = 0; i < pool.size(); ++i) pool[i]->SetActive((i + static_cast<std::size_t>(round)) % 2 == 0);
    ++round;
  };
  for (int i = 0; i < 4; ++i) Frame(swap);
  // Counted: the frames and the gather only, not the test's own lists.
  scene_.scene().draw = [this] { gather_.Run(scene_.scene(), Vec2(540, 960), frame_); };
  director_->act = swap;
  const long before = test_support::AllocationCount();
  for (int i = 0; i < 20; ++i) scene_.Step();
  const long allocations = test_support::AllocationCount() - before;
  director_->act = nullptr;
  EXPECT_EQ(allocations, 0);
  EXPECT_EQ(Drawn(frame_), DrawnByWalkingEverything(scene_.scene()));
  EXPECT_EQ(frame_.opaque[kBox].size(), 100u);
}

}  // namespace
}  // namespace host::detail
