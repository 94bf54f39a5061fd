// Hit feedback beside the enemy: head hits by shots (gun damage as a headshot, the label for
// its second) and by falling blocks (a kill counted as a box death, once), and the animator
// bridge (the pose follows the gun's sight, the firing frame fires only guns that wait for it).
#include <gtest/gtest.h>

#include "game/enemies/enemy_animator.h"
#include "game/enemies/headshot.h"
#include "game/player/controller.h"
#include "game/shared/layers.h"
#include "game/ui/pointer_movement.h"
#include "game/weapons/gun.h"
#include "host/anim/animator.h"
#include "tests/support/channel_log.h"
#include "tests/support/level_world.h"

namespace {

using host::Vec3;
using test_support::ChannelLog;
using World = test_support::LevelWorld;

struct HeadRig {
  World w;
  Enemy* enemy = nullptr;
  Headshot* head = nullptr;
  host::SpriteRenderer* label = nullptr;

  /// An enemy at the origin whose head volume (a sphere at 2.2) sits above its body box.
  explicit HeadRig(float health = 10.0f) {
    enemy = &w.combat().MakeEnemy({0, 0, 0}, health);
    host::GameObject& headObject = w.scene().CreateObject("Head", &enemy->node());
    headObject.SetLayer(game::layers::kEnemy);
    headObject.node().SetLocalPosition({0, 2.2f, 0});
    headObject.AddComponent<host::SphereCollider>().SetTrigger(true);
    host::GameObject& labelObject = w.scene().CreateObject("Label", &headObject.node());
    label = &labelObject.AddComponent<host::SpriteRenderer>();
    label->SetEnabled(false);
    head = &headObject.AddComponent<Headshot>();
    head->enemy = enemy;
    head->text = label;
    w.Step(2);
  }
  void DropBlockOnHead() {
    host::GameObject& rock = w.scene().CreateObject("Rock");
    rock.node().SetPosition({0, 4.5f, 0});
    host::Rigidbody& body = rock.AddComponent<host::Rigidbody>();
    rock.AddComponent<host::BoxCollider>().SetSize(Vec3(0.6f));
    Block& block = rock.AddComponent<Block>();
    block.rigidbody = &body;
    block.DropThisBlock();
  }
};

TEST(Headshot, AShotOnTheHeadDealsTheGunDamageAsAHeadshotAndShowsTheLabelForASecond) {
  HeadRig r;
  ChannelLog log;
  Laser& shot = r.w.Shoot({0, 2.2f, -3}, {0, 2.2f, 0}, 10.0f);
  r.w.Step(25);
  EXPECT_FLOAT_EQ(r.enemy->healthPoints, 10.0f - r.w.guns().ReturnDamage());
  EXPECT_FALSE(shot.gameObject().activeSelf()) << "the shot ended on the head";
  EXPECT_EQ(log.Count("PraiseController::isBoxDeath"), 0);
  EXPECT_TRUE(r.label->enabled());
  r.w.RunSeconds(1.1);
  EXPECT_FALSE(r.label->enabled());
  EXPECT_TRUE(r.head->gameObject().activeSelf()) << "the head volume stays for the next headshot";
}

TEST(Headshot, ALethalHeadshotBringsPraiseFalseFromTheEnemyNeverTrue) {
  HeadRig r(1.0f);
  ChannelLog log;
  r.w.Shoot({0, 2.2f, -3}, {0, 2.2f, 0}, 10.0f);
  r.w.Step(25);
  EXPECT_TRUE(r.enemy->isDead());
  EXPECT_EQ(log.Lines("PraiseController::isBoxDeath"), (std::vector<std::string>{"PraiseController::isBoxDeath[false]"}));
}

TEST(Headshot, AFallingBlockOnTheHeadKillsWithPraiseTrueOnceAndAStandingOneDoesNothing) {
  HeadRig r(50.0f);
  // A standing block through the head volume.
  host::GameObject& beam = r.w.scene().CreateObject("Beam");
  beam.node().SetPosition({0, 2.2f, 0});
  beam.AddComponent<host::Rigidbody>().SetKinematic(true);
  beam.AddComponent<host::BoxCollider>().SetSize({3, 0.2f, 0.2f});
  beam.AddComponent<Block>().rigidbody = beam.GetComponent<host::Rigidbody>();
  ChannelLog log;
  r.w.Step(10);
  EXPECT_FLOAT_EQ(r.enemy->healthPoints, 50.0f);
  beam.SetActive(false);

  r.DropBlockOnHead();
  r.w.Step(60);
  EXPECT_TRUE(r.enemy->isDead());
  EXPECT_EQ(log.Lines("PraiseController::isBoxDeath"), (std::vector<std::string>{"PraiseController::isBoxDeath[true]"}));
  EXPECT_EQ(log.Count("Enemy::EnemyDeath"), 1);
  EXPECT_FALSE(r.label->enabled()) << "not a headshot";
}

// ---- the animator bridge -----------------------------------------------------------------

struct GunRig {
  World w;
  Gun* gun = nullptr;
  EnemyAnimator* bridge = nullptr;
  host::Animator* animator = nullptr;

  GunRig(bool animationShooting, bool withAnimator) {
    host::GameObject& e = w.Object("Enemy", {0, 0, 0});
    e.SetLayer(game::layers::kEnemy);
    host::GameObject& hole = w.Object("Hole", {0, 1.2f, -0.6f}, &e);
    host::GameObject& eye = w.Object("Eye", {0, 1.5f, -0.6f}, &e);
    Gun& g = e.AddComponent<Gun>();
    g.gunHole = &hole.node();
    g.aimPosition = &eye.node();
    g.isAnimationShooting = animationShooting;
    g.delayBetweenShots = 0.2f;
    host::Animator* a = nullptr;
    if (withAnimator) {
      a = &e.AddComponent<host::Animator>();
      a->AddParameter("isShooting", host::AnimatorParameterKind::Bool);
      a->AddState({"idle", {}});
    }
    EnemyAnimator& ea = e.AddComponent<EnemyAnimator>();
    ea.enemyGun = &g;
    ea.enemyAnimator = a;
    w.Play();
    gun = &w.Get<Gun>("Enemy");
    bridge = &w.Get<EnemyAnimator>("Enemy");
    animator = w.Live("Enemy").GetComponent<host::Animator>();
    Body& body = w.combat().MakePlayer({0, 0, -8});
    Controller::sendPlayerTransform.Publish(&body.node());
    PointerMovement::playerFirstInput.Publish();
  }
  std::size_t out() { return w.combat().pool().activeBullets.entries().size(); }
};

TEST(EnemyAnimator, ThePoseFollowsTheGunsSightAndTheFiringFrameFiresOnlyAnimationGuns) {
  struct Case {
    bool animationShooting;
    bool withAnimator;
  } cases[] = {{true, true}, {false, true}, {true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "animation shooting " << c.animationShooting << ", animator " << c.withAnimator);
    GunRig r(c.animationShooting, c.withAnimator);
    r.w.Step(20);  // its first look comes after delayBetweenShots
    ASSERT_TRUE(r.gun->canSeePlayer());
    if (r.animator) {
      EXPECT_TRUE(r.animator->GetBool(EnemyAnimator::IsShooting));
    }
    r.w.RunSeconds(1.0);
    const std::size_t fromItsOwnStep = r.out();
    EXPECT_EQ(fromItsOwnStep == 0, c.animationShooting) << "an animation gun waits for its event";
    r.bridge->ShootFromAnim();
    EXPECT_EQ(r.out(), fromItsOwnStep + (c.animationShooting ? 1u : 0u));
    r.bridge->ChangeShooting(false);
    if (r.animator) {
      EXPECT_FALSE(r.animator->GetBool(EnemyAnimator::IsShooting));
    }
  }
}

}  // namespace
