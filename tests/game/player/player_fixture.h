// A small player rig for the player tests, built as a template and instantiated the way the
// main scene does, so every Ref inside points at the copies and creation runs in tree order:
//
//   Player
//     CenterOfPlayerMovement          the orbiting node
//       Camera                        (0, 1.5, -3)
//       AimPivot                      (0, 1, 0)
//         Target                      (0, 0, 4)
//       BodyTarget                    (0, 0, 3): the body stands 3 behind it, on the rig
//       Character                     [Armor] Body, Rigidbody (kinematic, no gravity), capsule
//         DeathExplosion              ParticleSystem
//     PlayerController                Controller
//
// plus a live "Joystick" and a level stand-in "Level" with its child "Center". The scene reads
// the pointer through host::Input; Feed and Frame drive it. Load announces the stand-in level
// the way Level.CallAction does.
#pragma once

#include <functional>

#include "game/player/armor.h"
#include "game/player/body.h"
#include "game/player/controller.h"
#include "host/core/game_object.h"
#include "host/core/node.h"
#include "host/input/joystick.h"
#include "host/math/types.h"
#include "tests/support/headless_scene.h"

namespace player_test {

struct Player {
  host::Joystick* joystick = nullptr;
  host::Node* rig = nullptr;
  host::Node* camera = nullptr;
  host::Node* aim = nullptr;
  host::Node* target = nullptr;
  host::Node* bodyTarget = nullptr;
  Body* body = nullptr;
  host::Rigidbody* rigidbody = nullptr;
  host::ParticleSystem* explosion = nullptr;
  Armor* armor = nullptr;  // only when the set-up adds one
  Controller* controller = nullptr;
  host::Node* center = nullptr;
};

class PlayerWorld {
 public:
  /// Lets a test add to the character's template before it is instantiated (armor parts).
  using CharacterSetup = std::function<void(host::Scene&, host::GameObject& character, Armor* armor)>;

  explicit PlayerWorld(float frameSeconds = test_support::HeadlessScene::kFrameSeconds, bool withArmor = false,
                       const CharacterSetup& setup = {});

  test_support::HeadlessScene& world() { return world_; }
  Player& player() { return player_; }

  /// Announces the stand-in level: Level::loadedLevel, then SceneController::loaded.
  void Load(float distance = 10.0f, host::Vec2 rotationLimit = {-40.0f, 40.0f}, host::Vec2 heightLimit = {-5.0f, 5.0f});

  /// The pointer for the next frame (screen pixels), then one frame.
  void Frame(host::Vec2 pointer, bool down);
  /// Frames with the pointer left as it is.
  void Step(int frames = 1) { world_.Step(frames); }

 private:
  test_support::HeadlessScene world_;
  Player player_;
  host::Vec2 pointer_{0.0f};
};

}  // namespace player_test
