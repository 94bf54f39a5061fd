// PlayerRig: the player as the main scene holds it, built in code. A template is made and
// instantiated once, so creation runs in tree order (Armor, then Body, then Controller: the
// order their handlers are called in on the channels they share). The joystick is made live
// under the UI node it is given.
//
//   Player
//     CenterOfPlayerMovement            the orbiting node; faces the level's centre
//       Camera                          Camera, 4.2 behind and 3.6 above, pitched 14 degrees down
//       AimPivot                        the aim (1.2 up)
//         Target                        the aim marker, 4 ahead (6 once the controller moves it)
//       BodyTarget                      3 ahead: the character stands 3 behind it, on the rig
//       Character                       Armor, Body, Rigidbody (kinematic, no gravity), capsule
//         LegL, LegR, ArmL, ArmR, Head  the character's looks
//         Figure                        the character's own mesh (the torso)
//         BaseArmor                     the suit worn from the start
//         Helmet, Visor                 head parts (the helmet's plume has a spring bone, the visor none)
//         Chestplate                    body part, with a spring-bone tassel
//         Greaves                       leg part, spring-bone straps
//         Gauntlets                     hand part, no spring bone
//         DeathExplosion                ParticleSystem played at death
//         DropMount x4                  parents of the loose pieces: each holds one DropPiece
//                                       (Rigidbody with gravity, box collider, mesh), hidden
//     PlayerController                  Controller
//   <ui>/Joystick                       host::Joystick
//
// The scene owns every object; PlayerRig only names them.
#pragma once

#include "host/core/node.h"
#include "host/core/ref.h"
#include "host/core/scene.h"
#include "host/fx/camera.h"
#include "host/input/joystick.h"

class Armor;
class Body;
class Controller;

namespace content {

struct PlayerRig {
  host::Ref<Controller> controller;
  host::Ref<Body> body;
  host::Ref<Armor> armor;
  host::Ref<host::Joystick> joystick;
  host::Ref<host::Camera> camera;
  /// The orbiting node (the controller's centerOfPlayerMovement).
  host::Ref<host::Node> rig;
};

/// Builds the player into scene, which must be the current one.
PlayerRig BuildPlayerRig(host::Scene& scene, host::Node& uiRoot);

}  // namespace content
