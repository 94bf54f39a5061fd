/*
 * Gives a level's placed objects their play: colliders, bodies, game components and animators,
 * with settings read from LevelData. The public functions pair the object lists with the level's
 * lists by index, so both must be in the same order. MakeHostagesPlay has to run before
 * MakePickupsPlay, which needs the guards it returns, and the enemies must exist before either
 * feedback or pickups are made. Helper objects such as jump points, shards and structures are
 * added under the level's root, while an enemy's head and health bar go under the enemy.
 */
#include "content/world_play.h"

#include <algorithm>

#include <glm/common.hpp>
#include <string>

#include "content/detail/figures.h"
#include "content/detail/screen_follow.h"
#include "content/detail/state_shows.h"
#include "game/enemies/enemy.h"
#include "game/enemies/enemy_animator.h"
#include "game/enemies/headshot.h"
#include "game/enemies/health_bar.h"
#include "game/hostages/hostage.h"
#include "game/hostages/killer.h"
#include "game/objects/block.h"
#include "game/objects/block_color_changer.h"
#include "game/objects/block_destroyer.h"
#include "game/objects/destroyable.h"
#include "game/objects/glass.h"
#include "game/objects/structure.h"
#include "game/pickups/health.h"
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

using host::Color;
using host::MeshShape;
using host::Vec3;
using namespace game::layers;

constexpr Color kCanopy{0.95f, 0.95f, 0.98f, 1.0f};

constexpr Color kLabel{1.0f, 0.85f, 0.1f, 1.0f};
constexpr Color kBarBack{0.05f, 0.05f, 0.08f, 0.75f};
constexpr Color kBarFill{0.93f, 0.24f, 0.22f, 1.0f};
constexpr Color kBarBoss{0.75f, 0.25f, 0.85f, 1.0f};
constexpr host::Vec2 kBarSize{150.0f, 26.0f};
// Height of the head volume's centre above the enemy's origin; a boss has it at 1.65 * 1.4 = 2.31.
constexpr float kHeadHeight = 1.65f;
constexpr float kBlockDensity = 40.0f;  // mass per cubic unit
// A pane's collider is deeper than the pane looks, so a fast shot cannot step over it
// between two physics steps.
constexpr float kPaneDepth = 0.8f;
// Inside the aim's reach from anywhere on the orbit.
constexpr float kBackdropRadius = 30.0f;

// The position is local to the parent, so a child of a scaled or turned node is scaled and turned
// with it.
host::GameObject& Child(host::Scene& scene, host::GameObject& parent, std::string name, const Vec3& at) {
  host::GameObject& o = scene.CreateObject(std::move(name), &parent.node());
  o.node().SetLocalPosition(at);
  return o;
}

// Looks only at direct children and returns the first with that name, or null. Callers here check
// for null, so a figure without the expected part still gets its other components.
host::GameObject* FindChild(host::GameObject& parent, const char* name) {
  for (host::Node* child : parent.node().children())
    if (child->gameObject().name() == name) return &child->gameObject();
  return nullptr;
}

/// A bar over the enemy's head on a canvas of its own, which goes with the enemy. Both images
/// start hidden; a boss's bar shows from its creation.
void AddHealthBar(host::Scene& scene, Enemy& enemy) {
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
  // An inset of 4 on each side leaves the fill 142 by 18 inside the bar's 150 by 26.
  fillObject.AddComponent<host::RectNode>().SetStretch(4.0f);
  host::Image& fill = fillObject.AddComponent<host::Image>(enemy.isBoss ? kBarBoss : kBarFill);
  fill.type = host::Image::Type::Filled;
  fill.cornerRadius = 5.0f;
  // Only the images are disabled. Their objects stay as they are, so HealthBar can show the bar by
  // enabling the two images.
  back.SetEnabled(false);
  fill.SetEnabled(false);
  // The head has to be made before this runs, as MakeEnemyFeedback does. Without one the bar
  // follows the enemy's own node.
  host::GameObject* head = FindChild(enemy.gameObject(), "Head");
  detail::ScreenFollow& follow = canvas.AddComponent<detail::ScreenFollow>();
  follow.point = head ? &head->node() : &enemy.node();
  follow.widget = bar.GetComponent<host::RectNode>();
  follow.lift = 70.0f;
  HealthBar& healthBar = canvas.AddComponent<HealthBar>();
  healthBar.enemy = &enemy;
  healthBar.healthBackGround = &back;
  healthBar.healthImage = &fill;
}

/// Idle -> aiming on "isShooting". The aiming clip leans the figure into each shot; a gun
/// that fires with the animation fires at the lean's peak.
void AddEnemyAnimator(Enemy& enemy, const EnemyData& data) {
  // The gun and the figure are looked up under the enemy, so both must already be in place.
  // Without a figure the aiming state still times the shots, but nothing leans.
  host::GameObject& go = enemy.gameObject();
  Gun* gun = go.GetComponentInChildren<Gun>(true);
  host::GameObject* figure = FindChild(go, "Figure");
  host::Animator& animator = go.AddComponent<host::Animator>();
  animator.AddParameter("isShooting", host::AnimatorParameterKind::Bool);
  host::AnimatorState idle;
  idle.name = "Idle";
  idle.clip.length = 1.0f;
  const int idleState = animator.AddState(idle);
  host::AnimatorState aiming;
  aiming.name = "Aiming";
  // One pass of the clip lasts as long as the gun's delay: 0.8 seconds puts the lean's peak and
  // the shot at 0.4. The floor of 0.1 keeps a zero delay from giving a clip of no length.
  aiming.clip.length = std::max(data.gun.delayBetweenShots, 0.1f);
  if (figure) {
    host::AnimationTrack lean;
    lean.node = &figure->node();
    lean.property = host::AnimationTrack::Property::LocalEulerAngles;
    const float len = aiming.clip.length;
    // Upright at both ends and tilted by 8 degrees in the middle, so a repeated clip joins up
    // without a jerk.
    lean.keys = {{0.0f, Vec3(0.0f)}, {0.5f * len, {-8.0f, 0.0f, 0.0f}}, {len, Vec3(0.0f)}};
    aiming.clip.tracks.push_back(lean);
  }
  EnemyAnimator& bridge = go.AddComponent<EnemyAnimator>();
  bridge.enemyGun = gun;
  bridge.enemyAnimator = &animator;
  // The event needs the bridge, and the bridge needs the animator, which is why the aiming state
  // is added only now, after its track and event are complete. Half the clip's length is also the
  // time of the lean's middle key, so change both together.
  aiming.clip.events.push_back(host::AnimationEvent::Bind<&EnemyAnimator::ShootFromAnim>(0.5f * aiming.clip.length, bridge));
  const int aimingState = animator.AddState(aiming);
  animator.AddTransition({idleState, aimingState, {{EnemyAnimator::IsShooting, host::AnimatorCondition::Mode::IfTrue}}});
  animator.AddTransition({aimingState, idleState, {{EnemyAnimator::IsShooting, host::AnimatorCondition::Mode::IfFalse}}});
}

// Sets up one hostage and the guard who holds them, and links the two. It returns the guard's
// Killer so that a health pickup can be tied to it later.
Killer& MakeHostage(host::Scene& scene, host::GameObject& root, host::GameObject& h, host::GameObject& guardObject,
                    const HostageData& data) {
  host::BoxCollider& guardBox = guardObject.AddComponent<host::BoxCollider>();
  // Half the height as the centre's y puts the box on the ground: it reaches from 0 to 1.7 above
  // the guard's origin. The hostage's colliders follow the same rule.
  guardBox.SetSize({0.6f, 1.7f, 0.6f});
  guardBox.SetCenter({0.0f, 0.85f, 0.0f});
  host::Rigidbody& guardBody = guardObject.AddComponent<host::Rigidbody>();
  guardBody.SetMass(60.0f);
  // Without this a push could tip the upright box over; the hostage's body is held the same way.
  guardBody.SetConstraints(host::RigidbodyConstraints::FreezeRotation);
  Killer& killer = guardObject.AddComponent<Killer>();

  // The jump point belongs to the level's root and not to the hostage, so it stays put while the
  // hostage moves towards it.
  host::GameObject& jump = Child(scene, root, "JumpPoint-" + data.id, data.jumpPoint);
  h.SetLayer(kHostage);
  host::CapsuleCollider& capsule = h.AddComponent<host::CapsuleCollider>();
  capsule.SetRadius(0.3f);
  capsule.SetHeight(1.6f);
  capsule.SetCenter({0.0f, 0.8f, 0.0f});
  // The capsule is the hostage's solid shape. This trigger is slightly wider and taller, 0.7
  // against a diameter of 0.6 and 1.7 against 1.6, so it encloses the capsule and reports contact
  // without blocking.
  host::BoxCollider& volume = h.AddComponent<host::BoxCollider>();
  volume.SetSize({0.7f, 1.7f, 0.7f});
  volume.SetCenter({0.0f, 0.85f, 0.0f});
  volume.SetTrigger(true);
  host::Rigidbody& body = h.AddComponent<host::Rigidbody>();
  body.SetMass(50.0f);
  body.SetConstraints(host::RigidbodyConstraints::FreezeRotation);
  host::GameObject* figure = FindChild(h, "Figure");

  host::GameObject& chute = Child(scene, h, "Parachute", {0.0f, 2.4f, 0.0f});
  host::MeshRenderer& canopy = chute.AddComponent<host::MeshRenderer>(MeshShape::Sphere, kCanopy);
  chute.node().SetLocalScale({1.8f, 0.5f, 1.8f});
  canopy.SetEnabled(false);
  // The parachute has an animator of its own, so it opens independently of the body's states. Both
  // its states have empty clips and serve as a switch: StateShows ties the canopy to the Open
  // state. There is no way back to Closed.
  host::Animator& chuteAnim = chute.AddComponent<host::Animator>();
  chuteAnim.AddParameter("openParachute", host::AnimatorParameterKind::Trigger);
  const int closed = chuteAnim.AddState({"Closed", {}});
  const int open = chuteAnim.AddState({"Open", {}});
  chuteAnim.AddTransition({closed, open, {{Hostage::Parachute, host::AnimatorCondition::Mode::Trigger}}});
  detail::StateShows& shows = chute.AddComponent<detail::StateShows>();
  shows.animator = &chuteAnim;
  shows.state = open;
  shows.renderer = &canopy;

  host::Animator& anim = h.AddComponent<host::Animator>();
  Hostage& hostage = h.AddComponent<Hostage>();
  hostage.speed = data.speed;
  hostage.jumpTransform = &jump.node();
  hostage.rewardForHostage = data.rewardForHostage;
  hostage._killer = &killer;
  hostage.hostageAnim = &anim;
  hostage.parachuteAnim = &chuteAnim;
  hostage._rigidbody = &body;

  anim.AddParameter("released", host::AnimatorParameterKind::Trigger);
  anim.AddParameter("jump", host::AnimatorParameterKind::Trigger);
  host::AnimatorState held{"Held", {}};
  // Matches the last key of the track below: the figure sways 6 degrees to one side by 0.6 seconds
  // and is upright again at 1.2, ready to repeat.
  held.clip.length = 1.2f;
  host::AnimatorState released{"Released", {}};
  released.clip.length = 0.6f;
  // Played once, since the hop and the event that starts the run belong to a single release.
  released.clip.loop = false;
  host::AnimatorState glide{"Glide", {}};
  if (figure) {
    held.clip.tracks.push_back({&figure->node(), host::AnimationTrack::Property::LocalEulerAngles,
                                {{0.0f, Vec3(0.0f)}, {0.6f, {0.0f, 0.0f, 6.0f}}, {1.2f, Vec3(0.0f)}}});
    released.clip.tracks.push_back({&figure->node(), host::AnimationTrack::Property::LocalPosition,
                                    {{0.0f, Vec3(0.0f)}, {0.25f, {0.0f, 0.35f, 0.0f}}, {0.5f, Vec3(0.0f)}}});
    // A single key makes this a fixed pose, tilted 10 degrees for as long as the state lasts.
    glide.clip.tracks.push_back({&figure->node(), host::AnimationTrack::Property::LocalEulerAngles,
                                 {{0.0f, {10.0f, 0.0f, 0.0f}}}});
  }
  // Fires at 0.5 seconds, when the hop's last key has the figure back on the ground, and before
  // the clip ends at 0.6. It is added outside the check for a figure, so a hostage without one
  // runs as well.
  released.clip.events.push_back(host::AnimationEvent::Bind<&Hostage::StartRunning>(0.5f, hostage));
  const int heldState = anim.AddState(held);
  const int releasedState = anim.AddState(released);
  const int glideState = anim.AddState(glide);
  // The states run one way, from held to released to gliding. The jump has no transition from
  // Held, so a hostage must be released first.
  anim.AddTransition({heldState, releasedState, {{Hostage::Released, host::AnimatorCondition::Mode::Trigger}}});
  anim.AddTransition({releasedState, glideState, {{Hostage::Jump, host::AnimatorCondition::Mode::Trigger}}});
  return killer;
}

// A negative index means no link. Otherwise it must be valid in the list given, so enemies and
// guards have to be complete and in the level's order.
void MakeHealth(host::GameObject& p, const HealthPickupData& data, const std::vector<Enemy*>& enemies,
                const std::vector<Killer*>& guards) {
  p.SetLayer(kHealth);
  host::SphereCollider& solid = p.AddComponent<host::SphereCollider>();
  solid.SetRadius(0.35f);
  // A roomy volume: the shots fly from the barrels, not from the eye, and pass a little off
  // the line the player sees.
  host::SphereCollider& volume = p.AddComponent<host::SphereCollider>();
  volume.SetRadius(1.0f);
  volume.SetTrigger(true);
  Health& health = p.AddComponent<Health>();
  health.speed = data.speed;
  health.healPower = data.healPower;
  // Health gets the small solid sphere; the trigger of radius 1 round it stays a separate volume.
  health.thisCollider = &solid;
  if (data.enemy >= 0) health._enemy = enemies[static_cast<std::size_t>(data.enemy)];
  // Used only when no enemy is named, so with both set the enemy wins.
  if (data.enemy < 0 && data.guard >= 0) health.hostageKiller = guards[static_cast<std::size_t>(data.guard)];
}

void MakeGlass(host::Scene& scene, host::GameObject& root, host::GameObject& pane, int index, const GlassPaneData& data) {
  // The pane's node carries its size; its collider is deeper than the pane looks, so a fast
  // shot cannot step over it between two physics steps.
  host::BoxCollider* box = pane.GetComponent<host::BoxCollider>();
  // Reuses a collider the pane already has, so it does not end up with two.
  if (!box) box = &pane.AddComponent<host::BoxCollider>();
  // The size is multiplied by the node's scale, so the depth is given as a ratio. A pane 0.1 thick
  // gets 0.8 / 0.1 = 8, which is 0.8 in the world; one thicker than 0.8 keeps its own depth. The
  // thickness must be above zero.
  box->SetSize({1.0f, 1.0f, std::max(1.0f, kPaneDepth / data.size.z)});
  Glass& glass = pane.AddComponent<Glass>();
  glass.thisCollider = box;
  glass.thisMesh = pane.GetComponent<host::MeshRenderer>();
  const int cols = data.shardColumns, rows = data.shardRows;
  // With no columns or no rows the pane is still a working Glass, with an empty shard list.
  if (cols <= 0 || rows <= 0) return;
  // The shards wait beside the pane, in an unscaled node of the same pose.
  host::GameObject& shards = Child(scene, root, "GlassShards-" + std::to_string(index), data.position);
  shards.node().SetLocalEulerAngles(data.rotation);
  const Vec3 piece(data.size.x / static_cast<float>(cols), data.size.y / static_cast<float>(rows), data.size.z);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) {
      // Centres of a grid around the pane's middle. A pane 2 wide with 4 columns has pieces of 0.5
      // at x = -0.75, -0.25, 0.25 and 0.75.
      const Vec3 at(-0.5f * data.size.x + (static_cast<float>(c) + 0.5f) * piece.x,
                    -0.5f * data.size.y + (static_cast<float>(r) + 0.5f) * piece.y, 0.0f);
      host::GameObject& shard = Child(scene, shards, "Shard", at);
      shard.SetLayer(kDebris);
      // Slightly smaller than its cell, so neighbouring shards start with a gap and their
      // colliders do not touch.
      shard.node().SetLocalScale(piece * 0.92f);
      shard.AddComponent<host::MeshRenderer>(MeshShape::Box, detail::palette::kGlass);
      shard.AddComponent<host::BoxCollider>();
      host::Rigidbody& body = shard.AddComponent<host::Rigidbody>();
      // Heavy enough that a shot's push of 500 throws it at a few units a second.
      body.SetMass(4.0f);
      // The shard rests inactive, out of sight and out of the physics, until it is needed. Glass
      // receives its body, through which it can be pushed.
      shard.SetActive(false);
      glass.shards.emplace_back(&body);
    }
}

}  // namespace

// A single object for the level carries the colour that falling blocks take.
void AddBlockTint(host::Scene& scene, host::GameObject& root, const LevelData& data) {
  BlockColorChanger& tint = Child(scene, root, "BlockTint", Vec3(0.0f)).AddComponent<BlockColorChanger>();
  tint.fallBlockColor = data.blockColor;
}

void MakeBlocksPlay(host::Scene& scene, host::GameObject& root, const LevelData& data,
                    const std::vector<host::GameObject*>& blocks) {
  // made[i] is the block of data.blocks[i]. The structures below refer to blocks by that index, so
  // no entry may be skipped.
  std::vector<Block*> made;
  for (std::size_t i = 0; i < blocks.size() && i < data.blocks.size(); ++i) {
    host::GameObject& go = *blocks[i];
    const BlockData& b = data.blocks[i];
    host::Rigidbody& body = go.AddComponent<host::Rigidbody>();
    // Kinematic bodies ignore gravity and pushes, so the building stands still until a block is
    // set free.
    body.SetKinematic(true);
    // The mass follows the volume: a block of 2 by 0.5 by 1 weighs 40. A cube of 0.2 would come to
    // 0.32 and is raised to 1, so small pieces do not become too light.
    body.SetMass(std::max(kBlockDensity * b.size.x * b.size.y * b.size.z, 1.0f));
    Block* block = nullptr;
    // Destroyable is a kind of Block, so both cases end in the same pointer. It also needs the
    // renderer.
    if (b.destroyable) {
      Destroyable& d = go.AddComponent<Destroyable>();
      d.renderer = go.GetComponent<host::MeshRenderer>();
      block = &d;
    } else {
      block = &go.AddComponent<Block>();
    }
    block->rigidbody = &body;
    made.push_back(block);
  }
  std::vector<Structure*> structures;
  for (const StructureData& s : data.structures) {
    Structure& structure = Child(scene, root, s.id, Vec3(0.0f)).AddComponent<Structure>();
    structure.blocksToFall = s.blocksToFall;
    structure.structuresToFall = s.structuresToFall;
    // Block indexes must lie within the blocks made above, so the object list has to cover each
    // block a structure names.
    for (int b : s.blocks) structure.blocks.emplace_back(made[static_cast<std::size_t>(b)]);
    structures.push_back(&structure);
  }
  // References may point further down the file: fill them once every structure exists.
  for (std::size_t i = 0; i < data.structures.size(); ++i)
    for (int s : data.structures[i].structures) structures[i]->structures.emplace_back(structures[static_cast<std::size_t>(s)]);
}

// Order matters here: the head is made before the health bar, which looks it up by name.
void MakeEnemyFeedback(host::Scene& scene, Enemy& enemy, const EnemyData& data) {
  AddEnemyAnimator(enemy, data);
  // The head volume, at the head of the figure (a boss stands 1.4 times as tall).
  host::GameObject& head = Child(scene, enemy.gameObject(), "Head", {0.0f, data.isBoss ? kHeadHeight * 1.4f : kHeadHeight, 0.0f});
  head.SetLayer(kEnemy);
  host::SphereCollider& headVolume = head.AddComponent<host::SphereCollider>();
  // A boss's head grows in the same proportion as its height, 0.25 * 1.4 = 0.35.
  headVolume.SetRadius(data.isBoss ? 0.35f : 0.25f);
  // A trigger notices hits on the head without adding a solid shape to the enemy.
  headVolume.SetTrigger(true);
  {
    host::GameObject& labelObject = Child(scene, head, "HeadshotLabel", {0.0f, 0.55f, 0.0f});
    // Its face (+Y) turned to where the enemy looks, towards the player.
    labelObject.node().SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
    // The sprite lies in its local x and z, so these are its width of 1.1 and height of 0.3; y is
    // its normal.
    labelObject.node().SetLocalScale({1.1f, 1.0f, 0.3f});
    host::SpriteRenderer& label = labelObject.AddComponent<host::SpriteRenderer>(kLabel);
    label.SetEnabled(false);
    Headshot& shot = head.AddComponent<Headshot>();
    shot.enemy = &enemy;
    shot.text = &label;
  }
  AddHealthBar(scene, enemy);
}

// Stops at the shortest of the three lists. The result is in the order of data.hostages, which is
// what a pickup's guard index refers to.
std::vector<Killer*> MakeHostagesPlay(host::Scene& scene, host::GameObject& root, const LevelData& data,
                                      const std::vector<host::GameObject*>& hostages,
                                      const std::vector<host::GameObject*>& guards) {
  std::vector<Killer*> killers;
  for (std::size_t i = 0; i < data.hostages.size() && i < hostages.size() && i < guards.size(); ++i)
    killers.push_back(&MakeHostage(scene, root, *hostages[i], *guards[i], data.hostages[i]));
  return killers;
}

void MakePickupsPlay(const LevelData& data, const std::vector<host::GameObject*>& pickups,
                     const std::vector<Enemy*>& enemies, const std::vector<Killer*>& guards) {
  for (std::size_t i = 0; i < data.healthPickups.size() && i < pickups.size(); ++i)
    MakeHealth(*pickups[i], data.healthPickups[i], enemies, guards);
}

void MakeGlassPlay(host::Scene& scene, host::GameObject& root, const LevelData& data,
                   const std::vector<host::GameObject*>& panes) {
  // The index goes into the name of the pane's shard holder, so each pane's shards can be told
  // apart in the scene.
  for (std::size_t i = 0; i < data.glassPanes.size() && i < panes.size(); ++i)
    MakeGlass(scene, root, *panes[i], static_cast<int>(i), data.glassPanes[i]);
}

void AddBackdropAndKillZone(host::Scene& scene, host::GameObject& root, const LevelData& data) {
  // An unseen shell round the level: the aim ray always meets something, so a pickup or a
  // TNT against the open sky can be shot like anything else.
  host::GameObject& backdrop = Child(scene, root, "Backdrop", data.center);
  // Six walls form a closed cube round the level's centre, one for each direction.
  for (const Vec3& side : {Vec3(1, 0, 0), Vec3(-1, 0, 0), Vec3(0, 1, 0), Vec3(0, -1, 0), Vec3(0, 0, 1), Vec3(0, 0, -1)}) {
    host::GameObject& wall = Child(scene, backdrop, "Wall", side * kBackdropRadius);
    // The mix picks 1 along the wall's own axis and 62 along the other two: the wall at +X is 1 by
    // 62 by 62. Its sides reach 31 while the outer faces lie at 30.5, so the walls overlap at the
    // edges and leave no gap.
    wall.node().SetLocalScale(glm::mix(Vec3(2.0f * kBackdropRadius + 2.0f), Vec3(1.0f), glm::abs(side)));
    wall.AddComponent<host::BoxCollider>();
  }
  // A level without a kill zone gets none. The zone is a trigger, so blocks fall into it instead
  // of landing on it, and BlockDestroyer sits on the same object.
  if (data.killZone) {
    host::GameObject& zone = Child(scene, root, "KillZone", data.killZone->position);
    host::BoxCollider& box = zone.AddComponent<host::BoxCollider>();
    box.SetSize(data.killZone->size);
    box.SetTrigger(true);
    zone.AddComponent<BlockDestroyer>();
  }
}

}  // namespace content
