// AimBeamRig: the aim marker and the beam, added to the player once the player rig and the
// guns are built (content/player_rig.h, content/guns_rig.h):
//
//   Target                      (the controller's aim target, turned to the camera)
//     AimMarker                 SpriteRenderer, black at 0.4, red and 0.55 on an enemy
//     EnemyDetector             layer aim: EnemyDetector on a thin trigger box running 40
//                               units along the aim, away from the camera
//   Beam                        (the guns' beam object) + LineRenderer and Beam
//     BeamHit                   the impact effect (a looping particle system)
//     BeamDamage                layer laser: BeamDamager on a trigger sphere, moved to the hit
//   LeftGun, RightGun           (the guns' barrels)
//     Sight                     LineRenderer and Laser_VFX: a thin red line from the muzzle
//                               to the first surface along the gun, at most the aim's range
//       SightDot                its impact glow (a looping particle system)
//
// The scene owns everything; the functions only add to what the rigs made.
#pragma once

#include "content/guns_rig.h"
#include "content/player_rig.h"
#include "host/core/scene.h"

namespace content {

void BuildAimMarker(host::Scene& scene, const PlayerRig& player);
void BuildBeam(host::Scene& scene, const GunsRig& guns);
void BuildSights(host::Scene& scene, const GunsRig& guns);

}  // namespace content
