// A level file made into its template and instantiated: every block a box of its size with a
// box collider in its colour, every enemy, hostage and guard a figure at its place, carried
// loot and pickups hidden with their owners, glass panes see-through.
#include "content/level_template.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "content/level/blocks.h"
#include "content/level/pickups.h"
#include "content/level_file.h"
#include "host/core/scene.h"
#include "host/fx/environment.h"
#include "host/fx/mesh_renderer.h"
#include "host/physics/collider.h"
#include "host/platform/preferences.h"

namespace {

// Runs level JSON held in string constants through ParseLevel and BuildLevelTemplate and compares
// the resulting objects with the parsed data. The fixture instantiates its template and looks at
// the live copy, while the order test reads the template itself. BlockColor is also called
// directly, since it works from the parsed data and a block index alone. The look test builds
// three levels one after another because sky colours sit in settings shared between scenes, so the
// order of those builds is part of what it checks.
constexpr const char* kLevel = R"({
  "levelCenter": [0, 1, 0], "distanceFromCenter": 10, "enemyCount": 1,
  "blockColor": [0, 46, 76, 1],
  "blocks": [
    {"id": "ground", "position": [0, -0.5, 0], "size": [10, 1, 10]},
    {"id": "t1", "position": [2, 0.5, 0]},
    {"id": "t2", "position": [2, 1.5, 0]},
    {"id": "glow", "position": [-2, 0.5, 0], "size": [1, 1, 2], "rotation": [0, 45, 0], "destroyable": true}
  ],
  "structures": [{"id": "tower", "blocks": ["t1", "t2"]}],
  "enemies": [{"id": "boss", "position": [2, 2, 0], "yaw": 180, "isBoss": true, "reward": 5,
               "gun": {"eProjType": "Bullet"}}],
  "loot": [{"upgradeType": "leg", "enemy": "boss"}, {"upgradeType": "hand", "position": [0, 0.3, 3]}],
  "healthPickups": [{"enemy": "boss"}],
  "glassPanes": [{"position": [0, 1, -2]}]
})";

// Parses and instantiates afresh for each test. The parsed data stays beside the live level, so
// tests can compare the two or change the data and ask for colours again.
class LevelTemplateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host::Preferences::UseMemory();
    std::vector<content::LevelError> errors;
    std::optional<content::LevelData> data = content::ParseLevel(kLevel, "t.json", "01-test", errors);
    // A fatal failure leaves SetUp and gtest then skips the test body, so the dereference below
    // never meets an empty optional. The message looks at errors[0] only after checking that there
    // is one.
    ASSERT_TRUE(data) << (errors.empty() ? "" : errors[0].ToString());
    data_ = *data;
    // This is the instantiated copy, not the template. The scene holds the object and level_
    // merely points to it, so it must not be used beyond scene_.
    level_ = &scene_.Instantiate(content::BuildLevelTemplate(scene_, data_));
  }
  // Searches direct children only and returns the first match, so of several objects sharing a
  // name just the earliest can be reached. An unknown name gives null, which callers check before
  // they go on.
  host::GameObject* Child(const std::string& name) const {
    for (host::Node* n : level_->node().children())
      if (n->gameObject().name() == name) return &n->gameObject();
    return nullptr;
  }

  host::Scene scene_;
  content::LevelData data_;
  host::GameObject* level_ = nullptr;
};

TEST_F(LevelTemplateTest, BlocksAreBoxesOfTheirSizeAndPoseWithAColliderInTheirColour) {
  // The index matters as well as the block: BlockColor takes a position in data_.blocks, so both
  // must come from the same i.
  for (std::size_t i = 0; i < data_.blocks.size(); ++i) {
    const content::BlockData& b = data_.blocks[i];
    host::GameObject* block = Child(b.id);
    ASSERT_NE(block, nullptr) << b.id;
    EXPECT_EQ(block->node().position(), b.position) << b.id;
    // t1 and t2 give no size in the JSON, so for them this compares against whatever the parser
    // filled in.
    EXPECT_EQ(block->node().localScale(), b.size) << b.id;
    const host::MeshRenderer* mesh = block->GetComponent<host::MeshRenderer>();
    ASSERT_NE(mesh, nullptr) << b.id;
    EXPECT_EQ(mesh->shape, host::MeshShape::Box);
    EXPECT_EQ(mesh->color, content::BlockColor(data_, static_cast<int>(i))) << b.id;
    EXPECT_NE(block->GetComponent<host::BoxCollider>(), nullptr) << b.id;
  }
  // The angle is read back from the node's orientation, so it is compared with a tolerance, unlike
  // the position and size above.
  EXPECT_NEAR(Child("glow")->node().eulerAngles().y, 45.0f, 1e-3f);

  // The colours: a structure's blocks in its colour, a shade apart; the rest in the ground's;
  // a destroyable block in the hue of the file's tint (0, 46, 76), brightened.
  const host::Color ground = content::BlockColor(data_, 0), t1 = content::BlockColor(data_, 1),
                    t2 = content::BlockColor(data_, 2), glow = content::BlockColor(data_, 3);
  EXPECT_NE(t1, ground);
  EXPECT_NE(t1, t2);
  // Scaling a colour by one factor keeps its hue, so red and blue must shrink or grow alike: a
  // shade of 0.9 would give 0.9 on both sides. Red and blue of t1 must not be zero for the ratios
  // to mean anything.
  EXPECT_NEAR(t2.x / t1.x, t2.z / t1.z, 1e-4f) << "the same hue";
  // Each channel is expected at 0.2 + 0.8 * channel / largest channel. With (0, 46, 76) the
  // largest is 76, so blue becomes 1, red stays at the floor of 0.2 and green comes to about
  // 0.684.
  EXPECT_NEAR(glow.z, 1.0f, 1e-5f);
  EXPECT_NEAR(glow.x, 0.2f, 1e-5f);
  EXPECT_NEAR(glow.y, 0.2f + 0.8f * 46.0f / 76.0f, 1e-5f);
  // With every channel zero there is no largest one to divide by, so this case needs its own
  // handling. Only data_ changes here; the next calls read it again, and the level already built
  // plays no part.
  data_.blockColor = host::Color(0.0f, 0.0f, 0.0f, 1.0f);
  EXPECT_EQ(content::BlockColor(data_, 3).w, 1.0f) << "a black tint still draws the block";
  EXPECT_GT(content::BlockColor(data_, 3).z, 0.0f);
}

// A level's own sky and ground show while it stands; a level without them brings back the
// game's, so no level's look leaks into the next.
TEST(LevelLook, ALevelsColoursShowAndTheNextLevelWithoutThemGetsTheDefaults) {
  host::Preferences::UseMemory();
  // Returns the parsed data so the caller can ask for block colours later. It throws instead of
  // using ASSERT_TRUE, because gtest's fatal assertions work only in functions returning void;
  // gtest reports the exception as a failure.
  const auto build = [](host::Scene& scene, const std::string& look) {
    std::string text = kLevel;
    // Position 1 is just behind the opening brace, so a non-empty look must be whole JSON members
    // ending in a comma. An empty one leaves the text as it was.
    text.insert(1, look);
    std::vector<content::LevelError> errors;
    std::optional<content::LevelData> data = content::ParseLevel(text, "t.json", "01-look", errors);
    if (!data) throw std::runtime_error(errors.empty() ? "unread" : errors[0].ToString());
    scene.Instantiate(content::BuildLevelTemplate(scene, *data));
    return *data;
  };
  // A reference to the live settings: each later build shows through it, with no need to fetch
  // them again.
  const host::EnvironmentSettings& env = host::Environment::settings();
  host::Scene plainScene;
  const content::LevelData plain = build(plainScene, "");
  // Copied by value, because env itself will show the coloured level's values after the next
  // build.
  const host::Color defaultTop = env.skyTop, defaultHorizon = env.skyHorizon;
  const host::Color defaultGround = content::BlockColor(plain, 0);

  host::Scene coloured;
  const content::LevelData look =
      build(coloured, R"("groundColor": [51, 102, 0], "skyColor": [10, 20, 30], "horizonColor": [255, 204, 153],)");
  // File channels run from 0 to 255 and are divided by 255, so 10 becomes about 0.039. The file
  // gives three numbers and alpha comes out as 1.
  EXPECT_EQ(env.skyTop, host::Color(10 / 255.0f, 20 / 255.0f, 30 / 255.0f, 1.0f));
  EXPECT_EQ(env.skyHorizon, host::Color(1.0f, 0.8f, 0.6f, 1.0f));
  // 51 / 255 is 0.2 and 102 / 255 is 0.4: the ground takes the file's colour as it is, without the
  // brightening a destroyable block gets.
  EXPECT_EQ(content::BlockColor(look, 0), host::Color(0.2f, 0.4f, 0.0f, 1.0f)) << "the ground";
  EXPECT_EQ(content::BlockColor(look, 1), content::BlockColor(plain, 1)) << "a tower keeps its colour";
  EXPECT_EQ(content::BlockColor(look, 3), content::BlockColor(plain, 3)) << "a destroyable block keeps its tint";

  // The two earlier scenes are still alive here, so the defaults must come back through building
  // this level and not through the coloured one going away.
  host::Scene next;
  build(next, "");
  EXPECT_EQ(env.skyTop, defaultTop);
  EXPECT_EQ(env.skyHorizon, defaultHorizon);
  // Guards the checks above: if the defaults happened to equal the coloured look, finding them
  // again would prove nothing.
  EXPECT_NE(defaultTop, host::Color(10 / 255.0f, 20 / 255.0f, 30 / 255.0f, 1.0f));
  EXPECT_NE(defaultGround, content::BlockColor(look, 0));
}

TEST_F(LevelTemplateTest, PeopleStandAtTheirPlacesAndWhatTheyCarryHidesWithThem) {
  host::GameObject* boss = Child("boss");
  ASSERT_NE(boss, nullptr);
  EXPECT_EQ(boss->node().position(), host::Vec3(2, 2, 0));
  // A figure with no turn faces +z; half a turn leaves tiny rounding errors, hence the tolerance.
  EXPECT_NEAR(boss->node().forward().z, -1.0f, 1e-5f) << "yaw 180 faces -z";
  std::vector<host::MeshRenderer*> parts;
  boss->GetComponentsInChildren<host::MeshRenderer>(parts);
  // A lower bound only, so the figure can gain parts without breaking the test.
  EXPECT_GE(parts.size(), 4u) << "a figure, not a single shape";

  // Loot is named after its upgrade type. The leg names an enemy and so starts hidden, while the
  // hand has a position of its own and starts active.
  host::GameObject* carried = Child("Loot-leg");
  host::GameObject* free = Child("Loot-hand");
  host::GameObject* pickup = Child("HealthPickup");
  ASSERT_TRUE(carried && free && pickup);
  EXPECT_FALSE(carried->activeSelf()) << "carried until its enemy drops it";
  EXPECT_TRUE(free->activeSelf());
  EXPECT_EQ(free->node().position(), host::Vec3(0, 0.3f, 3));
  EXPECT_FALSE(pickup->activeSelf());
  // The pickup has no position in the file; it takes the boss's height of 2 and is raised by
  // kPickupHeight.
  EXPECT_NEAR(pickup->node().position().y, 2.0f + content::kPickupHeight, 1e-5f);

  host::GameObject* glass = Child("GlassPane");
  ASSERT_NE(glass, nullptr);
  EXPECT_LT(glass->GetComponent<host::MeshRenderer>()->color.w, 1.0f);
  EXPECT_NE(glass->GetComponent<host::BoxCollider>(), nullptr);
}

// Every kind of thing twice where the order between them matters: the order of the template's
// objects is the order of the live copies' ids and of what they do in a frame, so it is kept.
constexpr const char* kEveryThing = R"({
  "levelCenter": [0, 1, 0], "distanceFromCenter": 10, "enemyCount": 2,
  "blocks": [{"id": "ground", "position": [0, -0.5, 0], "size": [10, 1, 10]}, {"id": "b1", "position": [2, 0.5, 0]}],
  "structures": [{"id": "s1", "blocks": ["b1"]}],
  "enemies": [{"id": "e1", "position": [2, 1, 0], "gun": {}}, {"id": "e2", "position": [-2, 0, 0], "gun": {}}],
  "hostages": [
    {"id": "h1", "position": [1, 0, -4], "jumpPoint": [4, 0, -8], "guard": {"id": "g1", "position": [2, 0, -4]}},
    {"id": "h2", "position": [-1, 0, -4], "jumpPoint": [-4, 0, -8], "guard": {"id": "g2", "position": [-2, 0, -4]}}
  ],
  "loot": [{"upgradeType": "leg", "enemy": "e2"}],
  "healthPickups": [{"guard": "g1"}],
  "glassPanes": [{"position": [0, 1, 3], "shardColumns": 1, "shardRows": 2}, {"position": [0, 1, -3]}],
  "killZone": {"position": [0, -6, 0], "size": [60, 2, 60]}
})";

// Lists direct children in their stored order and keeps repeated names, so swapped, missing and
// doubled objects all show in a comparison.
std::vector<std::string> ChildNames(const host::GameObject& object) {
  std::vector<std::string> names;
  for (const host::Node* child : object.node().children()) names.push_back(child->gameObject().name());
  return names;
}

std::vector<std::string> ComponentNames(const host::GameObject& object) {
  std::vector<std::string> names;
  for (const auto& component : object.components()) names.push_back(component->TypeName());
  return names;
}

TEST(LevelTemplateOrder, EachThingsObjectsAndComponentsKeepTheirOrder) {
  host::Preferences::UseMemory();
  std::vector<content::LevelError> errors;
  std::optional<content::LevelData> data = content::ParseLevel(kEveryThing, "t.json", "01-order", errors);
  ASSERT_TRUE(data) << (errors.empty() ? "" : errors[0].ToString());
  host::Scene scene;
  // The template is inspected without being instantiated, so a wrong order seen here comes from
  // the building and not from the copying.
  const host::GameObject& level = content::BuildLevelTemplate(scene, *data);
  using Names = std::vector<std::string>;
  // Each guard follows its own hostage, but the jump points wait until all hostages are made, and
  // both panes come before either set of shards. The block b1 is listed beside s1, so joining a
  // structure does not move it under another parent. The second pane gives no shard counts and
  // still gets GlassShards-1.
  EXPECT_EQ(ChildNames(level), (Names{"LevelCenter",
                                      "BlockTint",
                                      "ground",
                                      "b1",
                                      "s1",
                                      "e1",
                                      "e2",
                                      "h1",
                                      "g1",
                                      "h2",
                                      "g2",
                                      "JumpPoint-h1",
                                      "JumpPoint-h2",
                                      "Loot-leg",
                                      "HealthPickup",
                                      "GlassPane",
                                      "GlassPane",
                                      "GlassShards-0",
                                      "GlassShards-1",
                                      "Backdrop",
                                      "KillZone"}));
  EXPECT_EQ(ComponentNames(level), (Names{"LevelLook", "Level"}));
  // Throws on an unknown name, so the returned reference always names a real child. For GlassPane
  // it finds the first of the two.
  auto child = [&](const std::string& name) -> const host::GameObject& {
    for (const host::Node* n : level.node().children())
      if (n->gameObject().name() == name) return n->gameObject();
    throw std::runtime_error("no " + name);
  };
  EXPECT_EQ(ComponentNames(child("b1")), (Names{"MeshRenderer", "BoxCollider", "Rigidbody", "Block"}));
  const host::GameObject& enemy = child("e1");
  EXPECT_EQ(ChildNames(enemy), (Names{"Figure", "GunHole", "AimPosition", "Gun", "Head", "EnemyHealthBar"}));
  EXPECT_EQ(ComponentNames(enemy),
            (Names{"BoxCollider", "Rigidbody", "Enemy", "Animator", "EnemyAnimator", "HitFlash"}));
  const host::GameObject& hostage = child("h1");
  EXPECT_EQ(ChildNames(hostage), (Names{"Figure", "Parachute"}));
  EXPECT_EQ(ComponentNames(hostage), (Names{"CapsuleCollider", "BoxCollider", "Rigidbody", "Animator", "Hostage"}));
  EXPECT_EQ(ComponentNames(child("g1")), (Names{"BoxCollider", "Rigidbody", "Killer"}));
  // All four part shapes are present even though this loot is a leg.
  EXPECT_EQ(ChildNames(child("Loot-leg")), (Names{"head", "leg", "hand", "body"}));
  EXPECT_EQ(ChildNames(child("HealthPickup")), (Names{"CrossV", "CrossH"}));
  // The two sphere colliders are both expected; a list without repeats would hide the loss of one.
  EXPECT_EQ(ComponentNames(child("HealthPickup")), (Names{"SphereCollider", "SphereCollider", "Health"}));
  EXPECT_EQ(ComponentNames(child("GlassPane")), (Names{"MeshRenderer", "BoxCollider", "Glass"}));
  // The first pane asks for 1 column and 2 rows, so 1 * 2 = 2 shards.
  EXPECT_EQ(ChildNames(child("GlassShards-0")), (Names{"Shard", "Shard"}));
}

}  // namespace
