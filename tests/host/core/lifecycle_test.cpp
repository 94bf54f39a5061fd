/*
 * Records the callbacks of components in a shared list and compares it with the exact order
 * expected as objects are made, stepped, switched off and on, and destroyed. Waking, enabling and
 * disabling happen inside the call that causes them, while starts, updates and destruction wait
 * for the scene's step. References serve as witnesses of destruction: they turn false once their
 * target is gone. The last test leaves callbacks aside and checks how a node's world and local
 * poses relate under a parent.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/core/component.h"
#include "host/core/scene.h"

namespace {

std::vector<std::string> g_calls;

// Logs each callback under its tag, so one comparison checks both which callbacks ran and their
// order across components.
class Probe : public host::Component {
 public:
  HOST_COMPONENT(Probe)
  explicit Probe(std::string tag = "p") : tag_(std::move(tag)) {}
  void Awake() override { g_calls.push_back(tag_ + ".Awake"); }
  void OnEnable() override { g_calls.push_back(tag_ + ".OnEnable"); }
  void Start() override { g_calls.push_back(tag_ + ".Start"); }
  void Update() override { g_calls.push_back(tag_ + ".Update"); }
  void LateUpdate() override { g_calls.push_back(tag_ + ".LateUpdate"); }
  void OnDisable() override { g_calls.push_back(tag_ + ".OnDisable"); }
  void OnDestroy() override { g_calls.push_back(tag_ + ".OnDestroy"); }

 private:
  std::string tag_;
};

constexpr float kFrame = 1.0f / 60.0f;

TEST(Lifecycle, AwakeEnableStartBeforeFirstUpdateThenDisableDestroyAtEndOfFrame) {
  g_calls.clear();
  host::Scene scene;
  host::GameObject& go = scene.CreateObject("thing");
  go.AddComponent<Probe>("a");
  // Both run inside AddComponent; Start is missing until the first step.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));

  scene.Step(kFrame);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));

  g_calls.clear();
  // Taken before Destroy, because go itself dangles once the step below has flushed it.
  host::Ref<host::GameObject> ref(go);
  scene.Destroy(go);
  EXPECT_TRUE(ref) << "destruction waits for the end of the frame";
  EXPECT_TRUE(g_calls.empty());
  scene.Step(kFrame);
  // The doomed object still gets a full last frame of updates; only then is it disabled and
  // destroyed.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
  EXPECT_FALSE(ref);
}

TEST(Lifecycle, SetActiveRunsEnableAndDisableAtOnceAcrossChildren) {
  g_calls.clear();
  host::Scene scene;
  host::GameObject& parent = scene.CreateObject("parent");
  host::GameObject& child = scene.CreateObject("child", &parent.node());
  parent.AddComponent<Probe>("parent");
  child.AddComponent<Probe>("child");
  // Drops the Awake and OnEnable entries that AddComponent has just logged.
  g_calls.clear();

  parent.SetActive(false);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"parent.OnDisable", "child.OnDisable"}));
  EXPECT_FALSE(child.activeInHierarchy());
  // The child's own flag is untouched; it is out of play only because of its parent. That is why
  // activating the parent alone brings it back.
  EXPECT_TRUE(child.activeSelf());

  g_calls.clear();
  scene.Step(kFrame);
  EXPECT_TRUE(g_calls.empty()) << "inactive objects get no frame callbacks, not even Start";

  parent.SetActive(true);
  scene.Step(kFrame);
  // Each phase finishes for both objects before the next begins, so child.Start comes before
  // parent.Update.
  EXPECT_EQ(g_calls,
            (std::vector<std::string>{"parent.OnEnable", "child.OnEnable", "parent.Start", "child.Start",
                                      "parent.Update", "child.Update", "parent.LateUpdate", "child.LateUpdate"}));
}

TEST(Lifecycle, ComponentOnInactiveObjectAwakesButEnablesOnlyWhenActivated) {
  g_calls.clear();
  host::Scene scene;
  host::GameObject& go = scene.CreateObject("sleeper");
  go.SetActive(false);
  // Awake does not depend on the object being active, so a component can set itself up while out
  // of play.
  go.AddComponent<Probe>("s");
  EXPECT_EQ(g_calls, (std::vector<std::string>{"s.Awake"}));
  go.SetActive(true);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"s.Awake", "s.OnEnable"}));
}

TEST(Lifecycle, DisabledComponentSkipsUpdateButKeepsStartedState) {
  g_calls.clear();
  host::Scene scene;
  Probe& p = scene.CreateObject("x").AddComponent<Probe>("x");
  scene.Step(kFrame);
  g_calls.clear();
  p.SetEnabled(false);
  scene.Step(kFrame);
  p.SetEnabled(true);
  scene.Step(kFrame);
  // The frame spent disabled adds nothing between OnDisable and OnEnable, and no second x.Start
  // follows the return.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"x.OnDisable", "x.OnEnable", "x.Update", "x.LateUpdate"}));
}

TEST(Lifecycle, DestroyingParentTakesChildrenAndLeavesRefsNull) {
  host::Scene scene;
  host::GameObject& parent = scene.CreateObject("parent");
  host::GameObject& child = scene.CreateObject("child", &parent.node());
  host::Ref<Probe> childProbe(child.AddComponent<Probe>("c"));
  host::Ref<host::Node> childNode(child.node());
  // Counted before Destroy, so the difference of 2 at the end is exactly the parent and its child.
  const std::size_t before = scene.liveObjectCount();
  scene.Destroy(parent);
  scene.Step(kFrame);
  EXPECT_FALSE(childProbe);
  EXPECT_FALSE(childNode);
  EXPECT_EQ(scene.liveObjectCount(), before - 2);
}

// Something destroyed from OnDestroy goes in the same flush, never left half-dead.
class DestroysOther : public host::Component {
 public:
  HOST_COMPONENT(DestroysOther)
  host::Ref<host::GameObject> other;
  void OnDestroy() override {
    // Runs during the flush at the end of the frame, so it adds work to a flush already under way.
    if (other) host::Destroy(*other);
  }
};

TEST(Lifecycle, DestroyFromOnDestroyIsFlushedInTheSameFrame) {
  host::Scene scene;
  host::GameObject& a = scene.CreateObject("a");
  host::GameObject& b = scene.CreateObject("b");
  a.AddComponent<DestroysOther>().other = host::Ref<host::GameObject>(b);
  host::Ref<host::GameObject> refB(b);
  scene.Destroy(a);
  scene.Step(kFrame);
  // A single Step has passed: a flush that took only the objects queued when it began would leave
  // b alive here.
  EXPECT_FALSE(refB);
}

TEST(Lifecycle, NodeWorldPoseFollowsParentAndSetParentKeepsWorldPose) {
  host::Scene scene;
  host::GameObject& parent = scene.CreateObject("parent");
  host::GameObject& child = scene.CreateObject("child");
  parent.node().SetPosition({10, 0, 0});
  parent.node().SetEulerAngles({0, 90, 0});
  child.node().SetPosition({10, 0, 1});
  // Called without a second argument, SetParent keeps the world pose and recomputes the local one.
  child.node().SetParent(&parent.node());
  // Compared by distance with a tolerance, since going through the parent's rotation leaves small
  // rounding errors.
  EXPECT_NEAR(glm::length(child.node().position() - host::Vec3(10, 0, 1)), 0.0f, 1e-5f);
  // +Z of a parent turned right by 90 degrees is +X of the world.
  EXPECT_NEAR(glm::length(child.node().localPosition() - host::Vec3(-1, 0, 0)), 0.0f, 1e-5f);
  // The parent's turn is about Y, so moving along Y raises the child by the same 5 units.
  parent.node().Translate({0, 5, 0});
  EXPECT_NEAR(child.node().position().y, 5.0f, 1e-5f);
}

}  // namespace
