// Guards and hostages on real physics: the guard's one death from shots or a falling block
// (not a standing one), the hostage's count and reward (also for one already crushed), the
// release animation's event starting the run, the jump at the point, the 10 s glide forward
// and down, and a falling block ending a hostage in any state.
#include <gtest/gtest.h>

#include <cmath>

#include "game/flow/currency.h"
#include "game/hostages/hostage.h"
#include "game/hostages/killer.h"
#include "game/shared/layers.h"
#include "host/anim/animator.h"
#include "tests/support/channel_log.h"
#include "tests/support/level_world.h"

namespace {

using host::Vec3;
using test_support::ChannelLog;
using World = test_support::LevelWorld;

struct DeathCount : host::Component {
  HOST_COMPONENT(DeathCount)
  int deaths = 0;
  void Note() { ++deaths; }
};

// The hostage stands at (0, 0, 0) on the ground looking at its jump point; the guard stands
// at (2, 0, 0) on a standing block. The hostage's animator goes idle -> released (an event at
// 0.2 s calls StartRunning) on the "released" trigger, then -> glide on "jump".
struct HostageRig {
  World w;
  Vec3 jumpPoint;

  explicit HostageRig(Vec3 jump = {0, 0, 4}, Vec3 hostageAt = {0, 0, 0}) : jumpPoint(jump) {
    w.AddGround(-0.5f);
    w.AddBlock("Plinth", {2, 0.25f, 0}, {1, 0.5f, 1});
    host::GameObject& guard = w.Object("Guard", {2, 0.5f, 0});
    Killer& killer = guard.AddComponent<Killer>();
    host::BoxCollider& gb = guard.AddComponent<host::BoxCollider>();
    gb.SetSize({0.6f, 1.6f, 0.6f});
    gb.SetCenter({0, 0.8f, 0});
    host::Rigidbody& guardBody = guard.AddComponent<host::Rigidbody>();
    guardBody.SetConstraints(host::RigidbodyConstraints::FreezeRotation);
    guard.AddComponent<DeathCount>();

    host::GameObject& jumpNode = w.Object("JumpPoint", jump);
    host::GameObject& h = w.Object("Hostage", hostageAt);
    h.SetLayer(game::layers::kHostage);
    host::CapsuleCollider& capsule = h.AddComponent<host::CapsuleCollider>();
    capsule.SetRadius(0.3f);
    capsule.SetHeight(1.6f);
    capsule.SetCenter({0, 0.8f, 0});
    host::BoxCollider& volume = w.AddTrigger(h, {0.7f, 1.7f, 0.7f});
    volume.SetCenter({0, 0.85f, 0});
    host::Rigidbody& body = h.AddComponent<host::Rigidbody>();
    body.SetConstraints(host::RigidbodyConstraints::FreezeRotation);
    host::Animator& anim = h.AddComponent<host::Animator>();
    host::GameObject& chute = w.Object("Parachute", {0, 2, 0}, &h);
    host::Animator& chuteAnim = chute.AddComponent<host::Animator>();
    Hostage& hostage = h.AddComponent<Hostage>();
    hostage.jumpTransform = &jumpNode.node();
    hostage._killer = &killer;
    hostage.hostageAnim = &anim;
    hostage.parachuteAnim = &chuteAnim;
    hostage._rigidbody = &body;

    anim.AddParameter("released", host::AnimatorParameterKind::Trigger);
    anim.AddParameter("jump", host::AnimatorParameterKind::Trigger);
    const int idle = anim.AddState({"idle", {}});
    host::AnimationClip release;
    release.length = 0.5f;
    release.loop = false;
    release.events.push_back(host::AnimationEvent::Bind<&Hostage::StartRunning>(0.2f, hostage));
    const int released = anim.AddState({"released", release});
    const int glide = anim.AddState({"glide", {}});
    anim.AddTransition({idle, released, {{Hostage::Released, host::AnimatorCondition::Mode::Trigger}}});
    anim.AddTransition(
        {host::AnimatorTransition::kAnyState, glide, {{Hostage::Jump, host::AnimatorCondition::Mode::Trigger}}});
    chuteAnim.AddParameter("openParachute", host::AnimatorParameterKind::Trigger);
    const int closed = chuteAnim.AddState({"closed", {}});
    const int open = chuteAnim.AddState({"open", {}});
    chuteAnim.AddTransition({closed, open, {{Hostage::Parachute, host::AnimatorCondition::Mode::Trigger}}});
    w.Play();
    Killer& live = w.Get<Killer>("Guard");
    live.IsKilled.Subscribe<&DeathCount::Note>(w.Get<DeathCount>("Guard"));
    w.Step(30);  // everything settles on the ground
  }
  Killer& guard() { return w.Get<Killer>("Guard"); }
  Hostage& hostage() { return w.Get<Hostage>("Hostage"); }
  int deaths() { return w.Get<DeathCount>("Guard").deaths; }
  /// A block that falls from above onto a point.
  void DropBlockOn(Vec3 at, float height = 3.0f) {
    host::GameObject& rock = w.scene().CreateObject("Rock");
    rock.node().SetPosition(at + Vec3(0, height, 0));
    host::Rigidbody& body = rock.AddComponent<host::Rigidbody>();
    body.SetKinematic(true);
    rock.AddComponent<host::BoxCollider>().SetSize({0.8f, 0.8f, 0.8f});
    Block& block = rock.AddComponent<Block>();
    block.rigidbody = &body;
    block.DropThisBlock();
  }
};

TEST(Killer, TwoShotsInOneStepKillTheGuardOnceAndFreeTheHostageOnce) {
  HostageRig r;
  ChannelLog log;
  Currency::freeHostages = 0;
  // Both at the guard at once, standing still: both touch it in the same step.
  r.w.Shoot({2, 1.3f, 0}, {2, 1.3f, 5}, 0.0f);
  r.w.Shoot({2, 1.0f, 0}, {2, 1.0f, 5}, 0.0f);
  r.w.Step(3);
  EXPECT_TRUE(r.guard().isKilled);
  EXPECT_EQ(r.deaths(), 1);
  EXPECT_FALSE(r.w.Live("Guard").activeSelf());
  EXPECT_EQ(Currency::freeHostages, 1);
  EXPECT_EQ(log.Lines("Currency::increaseCurrencyForLevel"),
            (std::vector<std::string>{"Currency::increaseCurrencyForLevel[10]"}));
  EXPECT_TRUE(r.hostage().released);
  EXPECT_TRUE(r.w.Get<host::Rigidbody>("Hostage").isKinematic());
  EXPECT_FALSE(r.w.Get<host::Rigidbody>("Hostage").useGravity());
}

TEST(Killer, AFallingBlockKillsTheGuardAStandingOneDoesNot) {
  HostageRig r;
  r.w.Step(60);
  EXPECT_FALSE(r.guard().isKilled) << "resting on a standing block for a second";
  r.DropBlockOn({2, 1.6f, 0});
  r.w.Step(90);
  EXPECT_TRUE(r.guard().isKilled);
  EXPECT_EQ(r.deaths(), 1);
}

TEST(Hostage, RunsOnTheAnimationsEventJumpsAtThePointAndGlidesTenSeconds) {
  HostageRig r;
  r.guard().IsKilled.Publish();  // the guard's death, as KillKiller announces it
  const Vec3 start = r.hostage().node().position();
  r.w.Step(6);  // 0.1 s: the release clip has not reached its event
  EXPECT_EQ(r.hostage().node().position(), start) << "a freed hostage waits for StartRunning";
  EXPECT_EQ(r.w.Get<host::Animator>("Hostage").currentStateName(), "released");
  r.w.Step(12);
  EXPECT_GT(r.hostage().node().position().z, start.z) << "running after the event";
  EXPECT_NEAR(r.hostage().node().position().y, start.y, 1e-4f) << "kinematic, no gravity";

  int frames = 0;
  while (!r.hostage().jumped && frames < 400) {
    r.w.Step();
    ++frames;
  }
  ASSERT_TRUE(r.hostage().jumped);
  EXPECT_NEAR(frames / 60.0f, (4.0f - 0.05f) / 3.0f, 0.1f) << "at speed 3 to the point";
  const Vec3 jumpedAt = r.hostage().node().position();
  EXPECT_LE(glm::distance(jumpedAt, r.jumpPoint), 0.05f);
  r.w.Step();  // the animators take the triggers in their late step
  EXPECT_EQ(r.w.Get<host::Animator>("Hostage").currentStateName(), "glide");
  EXPECT_EQ(r.w.Get<host::Animator>("Parachute").currentStateName(), "open");
  const Vec3 after = r.hostage().node().position();
  EXPECT_NEAR(after.z - jumpedAt.z, 3.0f / 60.0f, 1e-4f) << "forward at speed";
  EXPECT_NEAR(jumpedAt.y - after.y, 3.0f / 60.0f, 1e-4f) << "and down as fast";

  // From 10.0 the glide ends on the first frame after 10 s of frames: frame 601 of gliding.
  int glide = 1;
  while (r.w.Live("Hostage").activeSelf() && glide < 700) {
    r.w.Step();
    ++glide;
  }
  EXPECT_GE(glide, 601);
  EXPECT_LE(glide, 602);
  EXPECT_LT(r.hostage().timer, 0.0f + 1e-3f);
}

TEST(Hostage, JumpsWithoutRunningWhenWithinReachOfThePoint) {
  HostageRig r({0, 0, 0.045f});
  r.guard().IsKilled.Publish();
  r.hostage().StartRunning();
  const Vec3 before = r.hostage().node().position();
  ASSERT_LE(glm::distance(before, r.jumpPoint), 0.05f + 1e-4f);
  r.w.Step();
  EXPECT_TRUE(r.hostage().jumped);
  EXPECT_EQ(r.hostage().node().position(), before) << "no movement on the jump's frame";
}

TEST(Hostage, AFallingBlockEndsItHeldOrGlidingAndACrushedOneIsStillPaid) {
  for (bool gliding : {false, true}) {
    SCOPED_TRACE(gliding ? "gliding" : "held");
    HostageRig r({0, 0, 1});
    Currency::freeHostages = 0;
    if (gliding) {
      r.guard().IsKilled.Publish();
      r.hostage().StartRunning();
      for (int i = 0; i < 60 && !r.hostage().jumped; ++i) r.w.Step();
      ASSERT_TRUE(r.hostage().jumped);
      r.w.Step(3);
    }
    // Held, a block falls on its head; gliding, one falls right where it is.
    r.DropBlockOn(r.hostage().node().position() + Vec3(0, 1.0f, 0), gliding ? 0.0f : 3.0f);
    r.w.Step(gliding ? 2 : 90);
    EXPECT_FALSE(r.w.Live("Hostage").activeSelf());
    if (gliding) continue;
    ChannelLog log;
    r.w.Shoot({2, 1.3f, 0}, {2, 1.3f, 5}, 0.0f);  // the guard dies after its hostage
    r.w.Step(3);
    EXPECT_EQ(Currency::freeHostages, 1);
    EXPECT_EQ(log.Count("Currency::increaseCurrencyForLevel"), 1);
    EXPECT_FALSE(r.w.Live("Hostage").activeSelf()) << "it stays hidden";
  }
}

}  // namespace
