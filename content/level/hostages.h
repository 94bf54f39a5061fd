// A level's hostages and their guards, built into the level template in one place:
//
//   <hostage id>     layer hostage, at its place and yaw: the person figure (hands up);
//                    a dynamic capsule with a trigger box; an Animator (held; released, whose
//                    event starts the run; glide) and Hostage
//     Parachute      its canopy shows while it is open
//   <guard id>       the armed person figure; Killer on a dynamic box (it falls with what it
//                    stands on)
//   JumpPoint-<id>   the hostage's jump point
// Every hostage and guard is made before the first jump point, so the objects keep the order
// the levels have always had. The scene owns the template.
#pragma once

#include <vector>

#include "content/level_data.h"
#include "host/core/game_object.h"
#include "host/core/scene.h"

class Killer;

namespace content {

/// Builds the hostages and guards under root, in file order; returns the guards' Killers.
std::vector<Killer*> BuildHostages(host::Scene& scene, host::GameObject& root, const LevelData& data);

}  // namespace content
