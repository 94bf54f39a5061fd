// Callbacks that re-parent, destroy or start routines while the scene walks a tree.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/core/component.h"
#include "host/core/scene.h"
#include "host/core/time.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
std::vector<std::string> g_calls;

class Probe : public host::Component {
 public:
  HOST_COMPONENT(Probe)
  host::Ref<host::Node> moveToOnDisable;  // like a pooled item putting itself away
  // Counted apart from the shared log, so the expected call lists hold only enabling, disabling
  // and destruction.
  int updates = 0;
  void Update() override { ++updates; }
  void OnEnable() override { g_calls.push_back(gameObject().name() + ".OnEnable"); }
  void OnDisable() override {
    g_calls.push_back(gameObject().name() + ".OnDisable");
    // Changes the tree from inside a callback, while the scene may be in the middle of walking the
    // children of the old parent.
    if (moveToOnDisable) node().SetParent(moveToOnDisable.Get());
  }
  void OnDestroy() override { g_calls.push_back(gameObject().name() + ".OnDestroy"); }
};

TEST(Reparenting, UnderAnInactiveParentAnObjectIsOutOfPlayAndBackInUnderAnActiveOne) {
  g_calls.clear();
  host::Scene scene;
  host::GameObject& shelf = scene.CreateObject("shelf");
  // Switched off while empty; what is put under it later goes out of play on arrival.
  shelf.SetActive(false);
  host::GameObject& item = scene.CreateObject("item");
  Probe& probe = item.AddComponent<Probe>();
  scene.Step(kFrame);
  item.node().SetParent(&shelf.node());
  // No step is needed: SetParent itself disables the component and logs item.OnDisable.
  EXPECT_FALSE(probe.isActiveAndEnabled());
  scene.Step(kFrame);
  // Still the one update from the first step, none from the frame on the shelf.
  EXPECT_EQ(probe.updates, 1);
  item.node().SetParent(nullptr);
  scene.Step(kFrame);
  EXPECT_EQ(probe.updates, 2);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"item.OnEnable", "item.OnDisable", "item.OnEnable"}));
}

// A parent with two children; the first puts itself away under "pool" when disabled.
struct PoolTree : ::testing::Test {
  // The objects are made from the scene and from each other, so the order of declaration matters
  // here.
  host::Scene scene;
  host::GameObject& pool = scene.CreateObject("pool");
  host::GameObject& parent = scene.CreateObject("parent");
  host::GameObject& first = scene.CreateObject("first", &parent.node());
  host::GameObject& second = scene.CreateObject("second", &parent.node());
  Probe& secondProbe = second.AddComponent<Probe>();

  void SetUp() override {
    // The target is set after AddComponent, so the component has already been enabled; clearing
    // the log then removes that entry.
    first.AddComponent<Probe>().moveToOnDisable = host::Ref<host::Node>(pool.node());
    g_calls.clear();
  }
};

TEST_F(PoolTree, AChildLeavingDuringItsParentsDeactivationDoesNotMakeItsSiblingBeSkipped) {
  // The first child leaves the parent's list during this call. A walk by index would then find the
  // second in slot 0, go on to slot 1 and never disable it.
  parent.SetActive(false);
  EXPECT_FALSE(secondProbe.isActiveAndEnabled());
  EXPECT_EQ(first.node().parent(), &pool.node());
  scene.Step(kFrame);
  EXPECT_EQ(secondProbe.updates, 0);
  // The first child went back into play where it moved to.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"first.OnDisable", "first.OnEnable", "second.OnDisable"}));
}

TEST_F(PoolTree, WhatMovesAwayDuringTheFlushStillGetsItsWholeGoodbyeAndLeavesNoLinkBehind) {
  // The move to the pool now happens inside the flush, too late to save the first child. It is
  // still destroyed, and its new parent has to drop it from its children.
  scene.Destroy(parent);
  scene.Step(kFrame);
  EXPECT_EQ(g_calls,
            (std::vector<std::string>{"first.OnDisable", "second.OnDisable", "first.OnDestroy", "second.OnDestroy"}));
  EXPECT_EQ(pool.node().childCount(), 0) << "the pool keeps no link to a freed node";
  // The pool alone is left; parent and both children are gone, wherever they were when the flush
  // ended.
  EXPECT_EQ(scene.liveObjectCount(), 1u);
}

TEST(Reparenting, AChildTakenOutFromUnderADestroyedParentBeforeTheFrameEndsLivesOn) {
  host::Scene scene;
  host::GameObject& keeper = scene.CreateObject("keeper");
  host::GameObject& parent = scene.CreateObject("parent");
  host::GameObject& child = scene.CreateObject("child", &parent.node());
  host::Ref<host::GameObject> childRef(child), parentRef(parent);
  scene.Destroy(parent);
  // Destroy marks the whole subtree at once, although nothing is freed until the frame ends.
  EXPECT_TRUE(child.destroyPending());
  // Being doomed came from the parent, so moving under a living one before the flush lifts the
  // mark.
  child.node().SetParent(&keeper.node());
  EXPECT_FALSE(child.destroyPending());
  scene.Step(kFrame);
  EXPECT_FALSE(parentRef);
  // An assert, because the next line uses child, which would dangle if the flush had taken it.
  ASSERT_TRUE(childRef);
  EXPECT_EQ(keeper.node().GetChild(0), &child.node());
}

TEST(Instantiate, UnderANodeOfItsOwnTreeCopiesTheTreeOnce) {
  host::Scene scene;
  host::GameObject& root = scene.CreateObject("root");
  host::GameObject& child = scene.CreateObject("child", &root.node());
  // The copy lands inside the tree being copied. If it were attached before the source had been
  // fully read, the walk could come across it and copy it again.
  host::GameObject& copy = scene.Instantiate(root, &child.node());
  EXPECT_EQ(copy.node().parent(), &child.node());
  EXPECT_EQ(copy.node().childCount(), 1);
  // The copied child has no children: the source child is copied as it was before the new tree was
  // hung under it.
  EXPECT_EQ(copy.node().GetChild(0)->childCount(), 0);
}

int g_resumed = 0;

class Victim : public host::Component {
 public:
  HOST_COMPONENT(Victim)
  host::Routine Later() {
    // Suspends until a later frame, so the counter goes up only if the scene resumes the routine.
    co_await host::NextFrame();
    ++g_resumed;
  }
};

class Saboteur : public host::Component {
 public:
  HOST_COMPONENT(Saboteur)
  host::Ref<Victim> victim;
  host::RoutineHandle started;
  void OnDestroy() override {
    // Runs during the flush, when the victim is also on its way out; a reference that is already
    // empty starts nothing.
    if (Victim* v = victim.Get()) started = v->StartRoutine(v->Later());
  }
};

TEST(RoutineOwners, NoRoutineStartsOnAnObjectOnItsWayOutAndNoneResumesOnceItsOwnerIsGone) {
  host::Scene scene;
  host::GameObject& victim = scene.CreateObject("victim");
  host::GameObject& saboteur = scene.CreateObject("saboteur");
  Victim& v = victim.AddComponent<Victim>();
  Saboteur& s = saboteur.AddComponent<Saboteur>();
  s.victim = host::Ref<Victim>(v);
  // The victim is queued ahead of the saboteur, so both go in one flush and the saboteur acts on
  // an object already condemned.
  scene.Destroy(victim);
  scene.Destroy(saboteur);
  // More steps than the routine waits for, so a resumption that came late would be counted too.
  scene.Step(kFrame);
  scene.Step(kFrame);
  scene.Step(kFrame);
  EXPECT_EQ(g_resumed, 0);

  // A routine left running when its owner dies is dropped, not resumed.
  host::GameObject& other = scene.CreateObject("other");
  Victim& w = other.AddComponent<Victim>();
  EXPECT_FALSE(w.StartRoutine(w.Later()).IsNull());
  scene.Destroy(other);
  // The object w belongs to is only marked and not yet freed, so calling it is still valid; the
  // refusal shows as a null handle.
  EXPECT_TRUE(w.StartRoutine(w.Later()).IsNull()) << "a destroyed object starts nothing more";
  scene.Step(kFrame);
  scene.Step(kFrame);
  // The flush comes at the end of the frame, so the first step still resumes the earlier routine.
  // The refused one would have made it 2.
  EXPECT_EQ(g_resumed, 1) << "the routine started before Destroy resumed once, in the frame of the flush";
}

class FixedProbe : public host::Component {
 public:
  HOST_COMPONENT(FixedProbe)
  double sum = 0.0;
  int steps = 0;
  void FixedUpdate() override {
    // Inside a fixed step deltaTime is the fixed step and not the frame's, which the sum below
    // confirms.
    sum += host::Time::deltaTime();
    ++steps;
  }
};

TEST(Time, FixedStepsFollowScaledTimeAndEachReadsOneFixedStep) {
  host::Scene scene;
  FixedProbe& probe = scene.CreateObject("p").AddComponent<FixedProbe>();
  // Gets the component started at normal speed; the counters are then cleared so only the slowed
  // frames count.
  scene.Step(kFrame);
  probe.sum = 0.0;
  probe.steps = 0;
  host::Time::SetTimeScale(0.5f);
  for (int i = 0; i < 120; ++i) scene.Step(kFrame);  // 2 s of frames, 1 s of game time
  // The scale is static and outlives this scene, so it must be put back or later tests would run
  // at half speed.
  host::Time::SetTimeScale(1.0f);
  // One second of game time in steps of 0.02 s is 50; one more or less is allowed for the time
  // left over between frames.
  EXPECT_NEAR(probe.steps, 50, 1);
  EXPECT_NEAR(probe.sum, probe.steps * 0.02, 1e-4);
}

TEST(SceneStack, ScenesEndedOutOfOrderLeaveTheNewestLiveOneCurrent) {
  auto a = std::make_unique<host::Scene>();
  auto b = std::make_unique<host::Scene>();
  // The older scene ends first, so removing whichever scene is newest would drop b instead of a.
  a.reset();
  EXPECT_EQ(&host::Scene::Current(), b.get());
  b.reset();
  EXPECT_FALSE(host::Scene::HasCurrent());
}

}  // namespace
