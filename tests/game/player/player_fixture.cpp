#include "tests/game/player/player_fixture.h"

#include "game/flow/level.h"
#include "game/flow/scene_controller.h"
#include "host/core/scene.h"
#include "host/fx/camera.h"
#include "host/input/input.h"
#include "host/physics/collider.h"
#include "host/physics/physics_world.h"
#include "update_system/update_system.h"

namespace player_test {
namespace {

host::GameObject& Child(host::Scene& scene, const char* name, host::GameObject& parent,
                        host::Vec3 at = host::Vec3(0.0f)) {
  host::GameObject& o = scene.CreateObject(name, &parent.node());
  o.node().SetLocalPosition(at);
  return o;
}

template <class T>
T* Find(host::GameObject& root) {
  return root.GetComponentInChildren<T>(true);
}

// Searches depth first and tests a node before its children, so with duplicate names the first in
// tree order wins. Returns null if no node has the name.
host::Node* FindNode(host::GameObject& root, const char* name) {
  if (root.name() == name) return &root.node();
  for (host::Node* child : root.node().children())
    if (host::Node* n = FindNode(child->gameObject(), name)) return n;
  return nullptr;
}

}  // namespace

PlayerWorld::PlayerWorld(float frameSeconds, bool withArmor, const CharacterSetup& setup) : world_(frameSeconds) {
  // Input state is static and outlives a single world, so a pointer left down by an earlier test
  // would otherwise carry over into this one.
  host::Input::Reset();
  host::Scene& scene = world_.scene();
  scene.latchInput = [] { host::Input::Latch(); };
  host::PhysicsWorld::Attach(scene);

  host::GameObject& level = world_.Create("Level");
  player_.center = &world_.Create("Center", &level.node()).node();
  host::Joystick& joystick = world_.Create("Joystick").AddComponent<host::Joystick>();

  host::GameObject& root = scene.CreateTemplate("Player");
  host::GameObject& rig = Child(scene, "CenterOfPlayerMovement", root);
  host::GameObject& camera = Child(scene, "Camera", rig, {0.0f, 1.5f, -3.0f});
  camera.AddComponent<host::Camera>();
  host::GameObject& aim = Child(scene, "AimPivot", rig, {0.0f, 1.0f, 0.0f});
  host::GameObject& target = Child(scene, "Target", aim, {0.0f, 0.0f, 4.0f});
  host::GameObject& bodyTarget = Child(scene, "BodyTarget", rig, {0.0f, 0.0f, 3.0f});
  host::GameObject& character = Child(scene, "Character", rig);
  // Added before Body so that it also comes first in creation order on the character.
  Armor* armor = withArmor ? &character.AddComponent<Armor>() : nullptr;
  Body& body = character.AddComponent<Body>();
  host::Rigidbody& rigidbody = character.AddComponent<host::Rigidbody>();
  rigidbody.SetKinematic(true);
  rigidbody.SetUseGravity(false);
  character.AddComponent<host::CapsuleCollider>();
  host::ParticleSystem& explosion = Child(scene, "DeathExplosion", character).AddComponent<host::ParticleSystem>();
  explosion.duration = 1.0f;
  // Runs before the copy is made, so whatever it adds to the character is part of the live player.
  // Its armor argument is null when withArmor is false.
  if (setup) setup(scene, character, armor);

  // These links are set on the template. Instantiating redirects those that point inside the tree
  // to the copied parts, while the joystick lies outside it and stays the same object.
  body.joystick = &joystick;
  body.playerRigidbody = &rigidbody;
  body._target = &bodyTarget.node();
  body.deathExplosion = &explosion;
  if (armor) armor->playerBody = &body;

  Controller& controller = Child(scene, "PlayerController", root).AddComponent<Controller>();
  controller.joystick = &joystick;
  controller.aim = &aim.node();
  controller.target = &target.node();
  controller.playerBody = &body;
  controller.centerOfPlayerMovement = &rig.node();
  controller.camera = &camera.node();

  // From here on the parts must be looked up in the copy; the references above still name the
  // template's own objects.
  host::GameObject& live = host::Instantiate(root);
  player_.joystick = &joystick;
  player_.rig = FindNode(live, "CenterOfPlayerMovement");
  player_.camera = FindNode(live, "Camera");
  player_.aim = FindNode(live, "AimPivot");
  player_.target = FindNode(live, "Target");
  player_.bodyTarget = FindNode(live, "BodyTarget");
  player_.body = Find<Body>(live);
  player_.rigidbody = Find<host::Rigidbody>(live);
  player_.explosion = Find<host::ParticleSystem>(live);
  player_.armor = Find<Armor>(live);
  player_.controller = Find<Controller>(live);

  UpdateSys::UpdateSystem::Init();
}

void PlayerWorld::Load(float distance, host::Vec2 rotationLimit, host::Vec2 heightLimit) {
  Level::loadedLevel.Publish();
  SceneController::loaded.Publish(player_.center, distance, rotationLimit, heightLimit);
}

void PlayerWorld::Frame(host::Vec2 pointer, bool down) {
  pointer_ = pointer;
  // Fed before the step so that this frame, not the next one, sees the new pointer.
  host::Input::FeedPointer(pointer, down);
  world_.Step();
}

}  // namespace player_test
