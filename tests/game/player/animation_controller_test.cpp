// AnimationController: the limbs 0.3 s after shooting starts, a stop within 0.3 s cancelling
// them, a restart re-arming the wait; the shooting rate per part; the animator off at death
// and on at the next load.
#include <gtest/gtest.h>

#include "game/flow/level.h"
#include "game/player/animation_controller.h"
#include "game/player/armor.h"
#include "game/player/body.h"
#include "game/weapons/guns.h"
#include "host/anim/animator.h"
#include "host/anim/limb_ik.h"
#include "tests/support/headless_scene.h"

namespace {

using test_support::HeadlessScene;

// A character with just the parts the controller listens to or drives. The constructor wires them
// together on a template and instantiates it; the pointers then lead to the live copy's
// components. Tests must publish through these, since shootingChange, upgraded and playerDeath
// belong to one component each, not to the class.
struct Rig {
  HeadlessScene world;
  Guns* guns = nullptr;
  Armor* armor = nullptr;
  Body* body = nullptr;
  host::Animator* animator = nullptr;
  AnimationController* controller = nullptr;
  std::vector<host::LimbIK*> limbs;

  Rig() {
    host::GameObject& root = world.CreateTemplate("Character");
    Body& b = root.AddComponent<Body>();
    Armor& a = root.AddComponent<Armor>();
    Guns& g = root.AddComponent<Guns>();
    host::Animator& anim = root.AddComponent<host::Animator>();
    anim.AddParameter("isShooting", host::AnimatorParameterKind::Bool);
    anim.AddParameter("shootRate", host::AnimatorParameterKind::Float);
    AnimationController& c = root.AddComponent<AnimationController>();
    c.armor = &a;
    c.playerGuns = &g;
    c.playerBody = &b;
    c.playerAnimator = &anim;
    for (int i = 0; i < 2; ++i) {
      host::LimbIK& ik = world.scene().CreateObject("Arm", &root.node()).AddComponent<host::LimbIK>();
      // Off from the start, so a limb found on later was turned on by the controller.
      ik.SetEnabled(false);
      c.limbs.emplace_back(&ik);
    }
    host::GameObject& live = host::Instantiate(root);
    guns = live.GetComponent<Guns>();
    armor = live.GetComponent<Armor>();
    body = live.GetComponent<Body>();
    animator = live.GetComponent<host::Animator>();
    controller = live.GetComponent<AnimationController>();
    live.GetComponentsInChildren(limbs);
  }
  // Both limbs must agree. With one on and one off, LimbsOn and LimbsOff are both false, so
  // neither is the plain opposite of the other.
  bool LimbsOn() const { return limbs[0]->enabled() && limbs[1]->enabled(); }
  bool LimbsOff() const { return !limbs[0]->enabled() && !limbs[1]->enabled(); }
};

TEST(AnimationController, LimbsComeOnAfterTheDelayAndAnEarlyStopCancelsThem) {
  Rig r;
  r.guns->shootingChange.Publish(true);
  EXPECT_TRUE(r.animator->GetBool(AnimationController::IsShooting));
  r.world.RunSeconds(0.25);
  EXPECT_TRUE(r.LimbsOff());
  r.guns->shootingChange.Publish(false);  // within 0.3 s
  // 0.25 + 0.5 = 0.75 s after the start, well past the 0.3 s, so a wait that was not cancelled
  // would show here.
  r.world.RunSeconds(0.5);
  EXPECT_TRUE(r.LimbsOff());
  EXPECT_FALSE(r.animator->GetBool(AnimationController::IsShooting));

  r.guns->shootingChange.Publish(true);
  r.world.RunSeconds(0.2);
  r.guns->shootingChange.Publish(true);  // a second start restarts the wait
  // 0.4 s after the first start but only 0.2 s after the second: still off, so the first wait no
  // longer counts. The next 0.15 s makes 0.35 s after the second start, and the limbs are on.
  r.world.RunSeconds(0.2);
  EXPECT_TRUE(r.LimbsOff());
  r.world.RunSeconds(0.15);
  EXPECT_TRUE(r.LimbsOn());
  r.guns->shootingChange.Publish(false);
  EXPECT_TRUE(r.LimbsOff()) << "off in the same frame";
}

TEST(AnimationController, TheRateRisesPerPartAndTheAnimatorSleepsFromDeathToTheNextLoad) {
  Rig r;
  for (int i = 0; i < 5; ++i) r.armor->upgraded.Publish();
  // Five upgrades bring the rate to 1. It is a float built up part by part, so it is compared with
  // a tolerance.
  EXPECT_NEAR(r.animator->GetFloat(AnimationController::ShootRate), 1.0f, 1e-6f);
  r.body->playerDeath.Publish();
  EXPECT_FALSE(r.animator->enabled());
  Level::loadedLevel.Publish();
  EXPECT_TRUE(r.animator->enabled());
  EXPECT_NEAR(r.controller->shootRate(), 1.0f, 1e-6f) << "never reset";
  // A second death, because the load has already turned the animator on; the revive is the other
  // way back.
  r.body->playerDeath.Publish();
  Body::revivePlayer.Publish();
  EXPECT_TRUE(r.animator->enabled());
}

}  // namespace
