// Animator: parameters by id, transitions on them, clips that pose nodes from their rest pose,
// events into bound methods, the enabled switch, copies; LimbIK's switch.
#include <gtest/gtest.h>

#include "host/anim/animator.h"
#include "host/anim/limb_ik.h"
#include "host/core/scene.h"

namespace {

using host::AnimationTrack;
using host::Animator;
using host::AnimatorCondition;
using host::AnimatorParameterKind;
using host::Vec3;

constexpr float kFrame = 1.0f / 60.0f;

// Target for the clip's event. Being a component, it is copied with the character, so template and
// copy each count their own calls.
class Counter : public host::Component {
 public:
  HOST_COMPONENT(Counter)
  void Fire() { ++fired; }
  int fired = 0;
};

const int kShooting = Animator::StringToHash("isShooting");
const int kRate = Animator::StringToHash("shootRate");
const int kJump = Animator::StringToHash("jump");

// Idle <-> Shoot on "isShooting"; any state -> Jump on the "jump" trigger. Shoot nods the arm
// forward by up to 1 unit over its 1 s clip, with an event at 0.5 s.
struct Rig {
  // The scene comes first because the references below are initialised from it in declaration
  // order.
  host::Scene scene;
  host::GameObject& root = scene.CreateTemplate("Character");
  host::GameObject& arm = scene.CreateObject("Arm", &root.node());
  Animator& animator = root.AddComponent<Animator>();
  Counter& counter = root.AddComponent<Counter>();

  Rig() {
    arm.node().SetLocalPosition({0.0f, 1.0f, 0.0f});
    animator.AddParameter("isShooting", AnimatorParameterKind::Bool);
    animator.AddParameter("shootRate", AnimatorParameterKind::Float);
    animator.AddParameter("jump", AnimatorParameterKind::Trigger);
    // States are numbered in the order they are added: Idle 0, Shoot 1, Jump 2. The transitions
    // below use those numbers, so reordering these calls would rewire them.
    animator.AddState({"Idle", {}, 1.0f, 0});
    // The last field names the float parameter that quickens the state. At 0 the clip plays at
    // normal speed and at 1 it plays twice as fast.
    host::AnimatorState shoot{"Shoot", {}, 1.0f, kRate};
    shoot.clip.length = 1.0f;
    // The keys are offsets from the rest pose, not positions: the arm rests at y 1 and stays there
    // although both keys have y 0.
    shoot.clip.tracks.push_back(
        {&arm.node(), AnimationTrack::Property::LocalPosition, {{0.0f, Vec3(0.0f)}, {1.0f, Vec3(0.0f, 0.0f, 1.0f)}}});
    // Bound to the template's counter. A copy must redirect it to its own, which the copy test
    // checks by reading both counters.
    shoot.clip.events.push_back(host::AnimationEvent::Bind<&Counter::Fire>(0.5f, counter));
    animator.AddState(std::move(shoot));
    host::AnimatorState jump{"Jump", {}, 1.0f, 0};
    jump.clip.loop = false;
    animator.AddState(std::move(jump));
    animator.AddTransition({0, 1, {{kShooting, AnimatorCondition::Mode::IfTrue, 0.0f}}});
    animator.AddTransition({1, 0, {{kShooting, AnimatorCondition::Mode::IfFalse, 0.0f}}});
    animator.AddTransition({host::AnimatorTransition::kAnyState, 2, {{kJump, AnimatorCondition::Mode::Trigger, 0.0f}}});
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) scene.Step(kFrame);
  }
};

TEST(Animator, NamesMakeStableDistinctIdsAndUnknownOrMismatchedParametersAreIgnored) {
  EXPECT_EQ(Animator::StringToHash("isShooting"), kShooting);
  EXPECT_NE(kShooting, kRate);
  Rig rig;
  Animator& a = rig.animator;
  // Had the write gone through, 3 would read as true, so the false below shows that the kind is
  // checked.
  a.SetFloat(kShooting, 3.0f);  // a bool, not a float
  EXPECT_FALSE(a.GetBool(kShooting));
  // Setting an unknown id must not create the parameter either, as HasParameter confirms below.
  a.SetBool(Animator::StringToHash("missing"), true);
  EXPECT_FALSE(a.GetBool(Animator::StringToHash("missing")));
  EXPECT_FALSE(a.HasParameter(Animator::StringToHash("missing")));
  a.SetFloat(kRate, 0.4f);
  EXPECT_FLOAT_EQ(a.GetFloat(kRate), 0.4f);
  a.SetBool(kShooting, true);
  EXPECT_TRUE(a.GetBool(kShooting));
}

TEST(Animator, ACopyPlaysItsOwnNodesFiresEventsOncePerLoopAndReturnsToRestOnLeaving) {
  Rig rig;
  host::GameObject& live = rig.scene.Instantiate(rig.root);
  Animator& a = *live.GetComponent<Animator>();
  Counter& counter = *live.GetComponent<Counter>();
  // The arm is the only child of the root, so index 0 finds the copy's own arm.
  host::Node& arm = *live.node().GetChild(0);
  rig.Frames(2);
  EXPECT_EQ(a.currentStateName(), "Idle");

  a.SetBool(kShooting, true);
  rig.Frames(30);  // the frame the bool was set in the update switches and plays on
  EXPECT_EQ(a.currentStateName(), "Shoot");
  // 30 frames are 0.5 s, halfway between the keys at z 0 and z 1. One frame moves the arm by about
  // 0.017, so the tolerance allows for being one frame off.
  EXPECT_NEAR(arm.localPosition().z, 0.5f, 0.02f) << "eased along its keys from the rest pose";
  EXPECT_FLOAT_EQ(arm.localPosition().y, 1.0f);
  EXPECT_EQ(rig.arm.node().localPosition(), Vec3(0.0f, 1.0f, 0.0f)) << "the template is untouched";
  EXPECT_EQ(counter.fired, 1) << "the copy's own counter";
  EXPECT_EQ(rig.counter.fired, 0);
  // 92 frames in all, about 1.53 s. The event at 0.5 s comes round again at 1.5 s, just before
  // this point.
  rig.Frames(62);
  EXPECT_EQ(counter.fired, 2) << "once per loop";

  a.SetBool(kShooting, false);
  rig.Frames(1);
  EXPECT_EQ(a.currentStateName(), "Idle");
  // Idle has no tracks of its own, so leaving Shoot has to put the arm back, or it would stay
  // where the clip left it.
  EXPECT_EQ(arm.localPosition(), Vec3(0.0f, 1.0f, 0.0f)) << "back at rest";
}

TEST(Animator, ASpeedParameterQuickensTheClipAndATriggerIsConsumedByItsTransition) {
  Rig rig;
  host::GameObject& live = rig.scene.Instantiate(rig.root);
  Animator& a = *live.GetComponent<Animator>();
  a.SetBool(kShooting, true);
  a.SetFloat(kRate, 1.0f);  // twice the speed
  rig.Frames(15);
  // 15 frames are 0.25 s, which at double speed is 0.5 s of clip time.
  EXPECT_NEAR(a.stateTime(), 0.5f, 0.02f);

  a.SetTrigger(kJump);
  rig.Frames(1);
  EXPECT_EQ(a.currentStateName(), "Jump");
  EXPECT_FALSE(a.GetBool(kJump)) << "consumed";
  // isShooting is still true, but Jump has no transition out and its trigger is used up, so the
  // state neither changes nor restarts during these two seconds.
  rig.Frames(120);
  EXPECT_FLOAT_EQ(a.stateTime(), 1.0f) << "a clip that does not loop holds its end";
}

TEST(Animator, ADisabledAnimatorStandsStill) {
  Rig rig;
  host::GameObject& live = rig.scene.Instantiate(rig.root);
  Animator& a = *live.GetComponent<Animator>();
  a.SetBool(kShooting, true);
  rig.Frames(10);
  const float t = a.stateTime();
  a.SetEnabled(false);
  // Had it played on, 40 frames would be about 0.67 s, past the event at 0.5 s. The zero count
  // below therefore shows that events stand still along with the time.
  rig.Frames(30);
  EXPECT_FLOAT_EQ(a.stateTime(), t);
  EXPECT_EQ(live.GetComponent<Counter>()->fired, 0);
  a.SetEnabled(true);
  rig.Frames(30);
  // 40 played frames are still short of the 1 s loop, so the time cannot have wrapped back below
  // t.
  EXPECT_GT(a.stateTime(), t);
}

TEST(LimbIK, EnabledItPointsTheBoneAtTheTargetDisabledItLeavesTheBone) {
  host::Scene scene;
  host::GameObject& arm = scene.CreateObject("Arm");
  host::GameObject& target = scene.CreateObject("Target");
  target.node().SetPosition({5.0f, 0.0f, 0.0f});
  host::LimbIK& ik = arm.AddComponent<host::LimbIK>();
  ik.bone = &arm.node();
  ik.target = &target.node();
  // Switched off first, so the bone keeps facing +Z although the target lies along +X. Only after
  // the switch below does the same step turn it.
  ik.SetEnabled(false);
  scene.Step(kFrame);
  EXPECT_NEAR(arm.node().forward().z, 1.0f, 1e-5f);
  ik.SetEnabled(true);
  scene.Step(kFrame);
  EXPECT_NEAR(arm.node().forward().x, 1.0f, 1e-5f);
}

}  // namespace
