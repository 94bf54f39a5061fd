#include "content/level/enemy.h"

#include <algorithm>

#include "content/detail/build_kit.h"
#include "content/detail/figures.h"
#include "content/detail/screen_follow.h"
#include "game/enemies/enemy.h"
#include "game/vfx/hit_flash.h"
#include "game/enemies/enemy_animator.h"
#include "game/enemies/headshot.h"
#include "game/enemies/health_bar.h"
#include "game/shared/layers.h"
#include "game/weapons/gun.h"
#include "host/anim/animator.h"
#include "host/fx/mesh_renderer.h"
#include "host/physics/collider.h"
#include "host/physics/rigidbody.h"
#include "host/ui/canvas.h"
#include "host/ui/image.h"
#include "host/ui/rect_node.h"

namespace content {
namespace {

using detail::Child;
using host::Color;
using host::Vec3;
using namespace game::layers;

constexpr Color kLabel{1.0f, 0.85f, 0.1f, 1.0f};
constexpr Color kBarBack{0.05f, 0.05f, 0.08f, 0.75f};
constexpr Color kBarFill{0.93f, 0.24f, 0.22f, 1.0f};
constexpr Color kBarBoss{0.75f, 0.25f, 0.85f, 1.0f};
constexpr host::Vec2 kBarSize{150.0f, 26.0f};
constexpr float kHeadHeight = 1.65f;

Enemy& AddBody(host::GameObject& enemy, const EnemyData& data) {
  enemy.SetLayer(kEnemy);
  host::BoxCollider& box = enemy.AddComponent<host::BoxCollider>();
  // Up to the shoulders: above them the head volume alone meets a shot, so a shot on the head
  // is a headshot (a box to the crown took nearly every such shot first, as a body hit).
  box.SetSize({0.7f, 1.4f, 0.7f});
  box.SetCenter({0.0f, 0.7f, 0.0f});
  host::Rigidbody& body = enemy.AddComponent<host::Rigidbody>();
  body.SetMass(60.0f);
  body.SetConstraints(host::RigidbodyConstraints::FreezeRotation);
  Enemy& e = enemy.AddComponent<Enemy>();
  e.isBoss = data.isBoss;
  e.reward = data.reward;
  e.healthPoints = data.healthPoints;
  return e;
}

Gun& AddGun(host::Scene& scene, Enemy& enemy, const GunData& data) {
  host::GameObject& owner = enemy.gameObject();
  host::GameObject& hole = Child(scene, owner, "GunHole", data.gunHole);
  host::GameObject& aim = Child(scene, owner, "AimPosition", data.aimPosition);
  host::GameObject& gunObject = Child(scene, owner, "Gun", data.gunHole - Vec3(0.0f, 0.0f, 0.25f));
  // No collider: held in front of the chest, a solid gun took the shots aimed at the chest.
  Gun& gun = gunObject.AddComponent<Gun>();
  gun.isAnimationShooting = data.isAnimationShooting;
  gun.ignoreWhenAim = static_cast<int>(data.ignoreWhenAim) | Bit(kEnemy);
  gun.range = data.range;
  gun.gunHole = &hole.node();
  gun.aimPosition = &aim.node();
  gun.delayBetweenShots = data.delayBetweenShots;
  gun.delayBetweenFirstShot = data.delayBetweenFirstShot;
  gun.firstShotSpread = data.firstShotSpread;
  gun.enemy = &enemy;
  gun.damage = data.damage;
  gun.eProjType = data.eProjType;
  return gun;
}

/// Idle -> aiming on "isShooting". The aiming clip leans the figure into each shot; a gun
/// that fires with the animation fires at the lean's peak.
void AddAnimator(Enemy& enemy, host::GameObject& figure, Gun& gun, const GunData& data) {
  host::GameObject& go = enemy.gameObject();
  host::Animator& animator = go.AddComponent<host::Animator>();
  animator.AddParameter("isShooting", host::AnimatorParameterKind::Bool);
  host::AnimatorState idle;
  idle.name = "Idle";
  idle.clip.length = 1.0f;
  const int idleState = animator.AddState(idle);
  host::AnimatorState aiming;
  aiming.name = "Aiming";
  aiming.clip.length = std::max(data.delayBetweenShots, 0.1f);
  host::AnimationTrack lean;
  lean.node = &figure.node();
  lean.property = host::AnimationTrack::Property::LocalEulerAngles;
  const float len = aiming.clip.length;
  lean.keys = {{0.0f, Vec3(0.0f)}, {0.5f * len, {-8.0f, 0.0f, 0.0f}}, {len, Vec3(0.0f)}};
  aiming.clip.tracks.push_back(lean);
  EnemyAnimator& bridge = go.AddComponent<EnemyAnimator>();
  bridge.enemyGun = &gun;
  bridge.enemyAnimator = &animator;
  aiming.clip.events.push_back(
      host::AnimationEvent::Bind<&EnemyAnimator::ShootFromAnim>(0.5f * aiming.clip.length, bridge));
  const int aimingState = animator.AddState(aiming);
  animator.AddTransition(
      {idleState, aimingState, {{EnemyAnimator::IsShooting, host::AnimatorCondition::Mode::IfTrue}}});
  animator.AddTransition(
      {aimingState, idleState, {{EnemyAnimator::IsShooting, host::AnimatorCondition::Mode::IfFalse}}});
}

/// The head volume, at the head of the figure (a boss stands 1.4 times as tall), with the
/// label a headshot shows. Until a head takes the hit, a shot ending on one would be lost.
host::GameObject& AddHead(host::Scene& scene, Enemy& enemy, bool isBoss) {
  host::GameObject& head =
      Child(scene, enemy.gameObject(), "Head", {0.0f, isBoss ? kHeadHeight * 1.4f : kHeadHeight, 0.0f});
  head.SetLayer(kEnemy);
  host::SphereCollider& headVolume = head.AddComponent<host::SphereCollider>();
  headVolume.SetRadius(isBoss ? 0.35f : 0.25f);
  headVolume.SetTrigger(true);
  host::GameObject& labelObject = Child(scene, head, "HeadshotLabel", {0.0f, 0.55f, 0.0f});
  // Its face (+Y) turned to where the enemy looks, towards the player.
  labelObject.node().SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
  labelObject.node().SetLocalScale({1.1f, 1.0f, 0.3f});
  host::SpriteRenderer& label = labelObject.AddComponent<host::SpriteRenderer>(kLabel);
  label.SetEnabled(false);
  Headshot& shot = head.AddComponent<Headshot>();
  shot.enemy = &enemy;
  shot.text = &label;
  return head;
}

/// A bar over the enemy's head on a canvas of its own, which goes with the enemy. Both images
/// start hidden; a boss's bar shows from its creation.
void AddHealthBar(host::Scene& scene, Enemy& enemy, host::GameObject& head) {
  host::GameObject& canvas = Child(scene, enemy.gameObject(), "EnemyHealthBar", Vec3(0.0f));
  canvas.AddComponent<host::Canvas>();
  canvas.AddComponent<host::RectNode>().SetStretch();
  host::GameObject& bar = Child(scene, canvas, "Bar", Vec3(0.0f));
  host::RectNode& barRect = bar.AddComponent<host::RectNode>();
  barRect.SetFixed(host::Vec2(0.0f), kBarSize);
  barRect.pivot = host::Vec2(0.5f, 0.0f);  // centred over the point
  host::GameObject& backObject = Child(scene, bar, "Back", Vec3(0.0f));
  backObject.AddComponent<host::RectNode>().SetStretch();
  host::Image& back = backObject.AddComponent<host::Image>(kBarBack);
  back.cornerRadius = 8.0f;
  host::GameObject& fillObject = Child(scene, bar, "Fill", Vec3(0.0f));
  fillObject.AddComponent<host::RectNode>().SetStretch(4.0f);
  host::Image& fill = fillObject.AddComponent<host::Image>(enemy.isBoss ? kBarBoss : kBarFill);
  fill.type = host::Image::Type::Filled;
  fill.cornerRadius = 5.0f;
  back.SetEnabled(false);
  fill.SetEnabled(false);
  detail::ScreenFollow& follow = canvas.AddComponent<detail::ScreenFollow>();
  follow.point = &head.node();
  follow.widget = &barRect;
  follow.lift = 70.0f;
  HealthBar& healthBar = canvas.AddComponent<HealthBar>();
  healthBar.enemy = &enemy;
  healthBar.healthBackGround = &back;
  healthBar.healthImage = &fill;
}

}  // namespace

Enemy& BuildEnemy(host::Scene& scene, host::GameObject& root, const EnemyData& data) {
  host::GameObject& object = detail::Place(scene, root, data.id, data.position, data.yaw);
  host::GameObject& figure =
      detail::AddPersonParts(scene, object, data.isBoss ? detail::PersonKind::Boss : detail::PersonKind::Enemy);
  Enemy& enemy = AddBody(object, data);
  Gun& gun = AddGun(scene, enemy, data.gun);
  AddAnimator(enemy, figure, gun, data.gun);
  host::GameObject& head = AddHead(scene, enemy, data.isBoss);
  AddHealthBar(scene, enemy, head);
  object.AddComponent<HitFlash>().enemy = &enemy;
  return enemy;
}

}  // namespace content
