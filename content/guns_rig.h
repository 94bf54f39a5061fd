// GunsRig: the player's two guns and the character's animation, built in code and put on the
// player's character (content/player_rig.h):
//
//   Character                   + Guns, Animator, AnimationController
//     LeftGun, RightGun         barrels (shots start here), each with its "Barrel" mesh
//     Beam                      the beam's look, shown in beam mode while held
//     LeftArm, RightArm         the arms, each with a LimbIK reaching for the aim point
//   Player
//     ActualTarget              the point under the aim that the guns face
//
// The character is put on the player layer, so the player's own shots and aim ray pass it.
// The animator has two states, "Idle" and "Shooting" (a recoil of both barrels, faster with
// "shootRate"), switched by "isShooting". The scene owns everything; GunsRig names it.
#pragma once

#include "content/player_rig.h"
#include "host/core/ref.h"
#include "host/core/scene.h"

class Guns;
class AnimationController;

namespace content {

struct GunsRig {
  host::Ref<Guns> guns;
  host::Ref<AnimationController> animation;
};

/// Builds the guns onto the player; scene must be current and the player built.
GunsRig BuildGunsRig(host::Scene& scene, const PlayerRig& player);

}  // namespace content
