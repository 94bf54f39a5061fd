// Hit feedback beside the enemy: head hits by shots (gun damage as a headshot, the label for
// its second) and by falling blocks (a kill counted as a box death, once), and the animator
// bridge (the pose follows the gun's sight, the firing frame fires only guns that wait for it).
#include <gtest/gtest.h>

#include "game/enemies/enemy_animator.h"
#include "game/enemies/headshot.h"
#include "game/enemies/health_bar.h"
#include "game/player/controller.h"
#include "game/shared/layers.h"
#include "game/ui/pointer_movement.h"
#include "game/weapons/gun.h"
#include "host/anim/animator.h"
#include "host/ui/image.h"
#include "tests/support/channel_log.h"
#include "tests/support/level_world.h"

namespace {

using host::Vec3;
using test_support::ChannelLog;
using World = test_support::LevelWorld;

// A one-enemy world for the head volume. The pointers refer to objects living in w's scene, so
// they are good only as long as the rig is.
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
    // Starts switched off, so a test that finds the label enabled knows a headshot did it.
    label->SetEnabled(false);
    head = &headObject.AddComponent<Headshot>();
    head->enemy = enemy;
    head->text = label;
    // Two frames pass before a test acts, after every reference has been wired by hand.
    w.Step(2);
  }
  // Only releases the block; the caller has to step the world for it to fall. The rock's centre is
  // at 4.5 and its box is 0.6 high, so its underside starts at 4.2, two units above the centre of
  // the head.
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
  // The amount is asked of the guns, so a change of gun damage does not break the test. One plain
  // subtraction also means the shot counts once: a second hit on the body box would take it again.
  EXPECT_FLOAT_EQ(r.enemy->healthPoints, 10.0f - r.w.guns().ReturnDamage());
  EXPECT_FALSE(shot.gameObject().activeSelf()) << "the shot ended on the head";
  EXPECT_EQ(log.Count("PraiseController::isBoxDeath"), 0);
  EXPECT_TRUE(r.label->enabled());
  // Just over the label's second; the 25 steps before it only add to the margin.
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
  // Comparing the whole list checks the value and the number together: a second line, true or
  // false, would fail.
  EXPECT_EQ(log.Lines("PraiseController::isBoxDeath"),
            (std::vector<std::string>{"PraiseController::isBoxDeath[false]"}));
}

TEST(Headshot, AFallingBlockOnTheHeadKillsWithPraiseTrueOnceAndAStandingOneDoesNothing) {
  HeadRig r(50.0f);
  // A standing block through the head volume.
  host::GameObject& beam = r.w.scene().CreateObject("Beam");
  // The beam is centred on the head's own centre, so the two overlap from the start and only the
  // missing drop tells it from the falling rock.
  beam.node().SetPosition({0, 2.2f, 0});
  // A kinematic body is not pulled by gravity, so the beam stays in the head for all ten steps.
  beam.AddComponent<host::Rigidbody>().SetKinematic(true);
  beam.AddComponent<host::BoxCollider>().SetSize({3, 0.2f, 0.2f});
  beam.AddComponent<Block>().rigidbody = beam.GetComponent<host::Rigidbody>();
  ChannelLog log;
  r.w.Step(10);
  EXPECT_FLOAT_EQ(r.enemy->healthPoints, 50.0f);
  // Out of the way, or the rock could land on the beam instead of the head.
  beam.SetActive(false);

  r.DropBlockOnHead();
  r.w.Step(60);
  EXPECT_TRUE(r.enemy->isDead());
  EXPECT_EQ(log.Lines("PraiseController::isBoxDeath"),
            (std::vector<std::string>{"PraiseController::isBoxDeath[true]"}));
  // Level counts one enemy off for each of these, so a doubled death would bring the win too
  // early.
  EXPECT_EQ(log.Count("Enemy::EnemyDeath"), 1);
  EXPECT_FALSE(r.label->enabled()) << "not a headshot";
}

// ---- the animator bridge -----------------------------------------------------------------

struct GunRig {
  World w;
  Gun* gun = nullptr;
  EnemyAnimator* bridge = nullptr;
  host::Animator* animator = nullptr;

  // Everything is wired up before Play. The members are then looked up by name after it, not kept
  // from g and ea, so that tests work on the live objects.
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
    // Stays null in the rig without an animator; the bridge has to work in that state too.
    ea.enemyAnimator = a;
    w.Play();
    gun = &w.Get<Gun>("Enemy");
    bridge = &w.Get<EnemyAnimator>("Enemy");
    // Null when the rig was built without an animator, which the test checks before reading the
    // pose.
    animator = w.Live("Enemy").GetComponent<host::Animator>();
    Body& body = w.combat().MakePlayer({0, 0, -8});
    // Sent after Play, when the live components exist to hear it. The player stands on the
    // negative z side, the side the gun hole and the eye are on.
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
  // A new rig for each case, so no bullets carry over from the one before.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "animation shooting " << c.animationShooting << ", animator " << c.withAnimator);
    GunRig r(c.animationShooting, c.withAnimator);
    r.w.Step(20);  // its first look comes after delayBetweenShots
    ASSERT_TRUE(r.gun->canSeePlayer());
    if (r.animator) {
      EXPECT_TRUE(r.animator->GetBool(EnemyAnimator::IsShooting));
    }
    r.w.RunSeconds(1.0);
    // One second is five times the 0.2 delay, time enough for a gun that fires on its own to have
    // bullets out.
    const std::size_t fromItsOwnStep = r.out();
    // Compares two truths: an animation gun must have no bullet out yet, the other kind at least
    // one.
    EXPECT_EQ(fromItsOwnStep == 0, c.animationShooting) << "an animation gun waits for its event";
    r.bridge->ShootFromAnim();
    // Read with no step in between, so the difference is the bridge's doing alone: one bullet for
    // an animation gun, none for a gun that already fires by itself.
    EXPECT_EQ(r.out(), fromItsOwnStep + (c.animationShooting ? 1u : 0u));
    r.bridge->ChangeShooting(false);
    if (r.animator) {
      EXPECT_FALSE(r.animator->GetBool(EnemyAnimator::IsShooting));
    }
  }
}

}  // namespace

// ---- the health bar ---------------------------------------------------------------------

namespace {

struct BarRig {
  World w;
  Enemy* enemy = nullptr;
  HealthBar* bar = nullptr;
  host::Image* back = nullptr;
  host::Image* fill = nullptr;

  explicit BarRig(bool boss) {
    host::GameObject& e = w.Object("Enemy");
    e.SetLayer(game::layers::kEnemy);
    e.AddComponent<host::BoxCollider>();
    Enemy& values = e.AddComponent<Enemy>();
    values.isBoss = boss;
    // Eight makes the fractions exact: 6 of 8 is 0.75 and 2 of 8 is 0.25.
    values.healthPoints = 8.0f;
    host::GameObject& ui = w.Object("Bar", {0, 2, 0}, &e);
    host::Image& b = w.Object("Back", {0, 0, 0}, &ui).AddComponent<host::Image>();
    host::Image& f = w.Object("Fill", {0, 0, 0}, &ui).AddComponent<host::Image>();
    // Both images begin off, so whatever is on later was switched on by the bar.
    b.SetEnabled(false);
    f.SetEnabled(false);
    f.type = host::Image::Type::Filled;
    HealthBar& h = ui.AddComponent<HealthBar>();
    h.enemy = &values;
    h.healthBackGround = &b;
    h.healthImage = &f;
    w.Play();
    enemy = &w.Get<Enemy>("Enemy");
    bar = &w.Get<HealthBar>("Bar");
    back = &w.Get<host::Image>("Back");
    fill = &w.Get<host::Image>("Fill");
  }
  bool shown() const { return back->enabled() && fill->enabled(); }
  // Not the opposite of shown(): with just one image on both are false, so a half-switched bar
  // fails either check.
  bool hidden() const { return !back->enabled() && !fill->enabled(); }
};

TEST(HealthBar, ABossBarShowsFromCreationWhateverTheAimDoes) {
  BarRig r(true);
  EXPECT_TRUE(r.shown());
  r.w.Step();
  r.enemy->EnemyAtAim.Publish(true);
  // For an ordinary enemy this message hides the bar; a boss bar must ignore it.
  r.enemy->EnemyAtAim.Publish(false);
  EXPECT_TRUE(r.shown());
  r.enemy->LoseHealth(2.0f, false);
  EXPECT_FLOAT_EQ(r.fill->fillAmount(), 0.75f);
}

TEST(HealthBar, FilledWhileHiddenItShowsTheCurrentFillWhenTheAimTakesTheEnemy) {
  BarRig r(false);
  EXPECT_TRUE(r.hidden());
  r.w.Step();  // the enemy's starting health sets the full value and leaves the fill alone
  EXPECT_FLOAT_EQ(r.bar->totalHp(), 8.0f);
  EXPECT_FLOAT_EQ(r.fill->fillAmount(), 1.0f);
  // 8 - 6 leaves 2, a fill of 0.25. The loss updates the fill but must not bring the bar up.
  r.enemy->LoseHealth(6.0f, false);  // the beam or a blast, not aimed at
  EXPECT_TRUE(r.hidden());
  EXPECT_FLOAT_EQ(r.fill->fillAmount(), 0.25f);
  r.enemy->EnemyAtAim.Publish(true);
  EXPECT_TRUE(r.shown());
  EXPECT_FLOAT_EQ(r.fill->fillAmount(), 0.25f);
  r.enemy->EnemyAtAim.Publish(false);
  EXPECT_TRUE(r.hidden());
  // 2 - 5 gives -3: the fill stops at 0 while currentHp keeps the negative value.
  r.enemy->LoseHealth(5.0f, false);  // below zero: an empty bar
  EXPECT_FLOAT_EQ(r.fill->fillAmount(), 0.0f);
  EXPECT_FLOAT_EQ(r.bar->currentHp(), -3.0f);
}

}  // namespace
