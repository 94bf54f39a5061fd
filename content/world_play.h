// WorldPlay: what makes a level's architecture and its people play, added to the objects
// the level template made with their looks (content/level_template.h), beside the
// combatants (content/combatants.h):
//
//   BlockTint            BlockColorChanger with the file's blockColor; made before the blocks
//   <block id>           + a kinematic Rigidbody (mass by volume) and Block, or Destroyable
//                        wearing the shared tint; blocks in no structure never fall
//   <structure id>       Structure naming its blocks and the structures it counts on
//   <enemy id>           + Animator ("isShooting": an aiming lean; guns that fire with the
//                        animation fire at its peak) and EnemyAnimator; Head: a trigger sphere
//                        on the enemy layer with Headshot and a label sprite; HealthBar, a canvas with the bar kept over the head
//   <hostage id>         layer hostage: Hostage on a dynamic capsule with a trigger box, an
//                        Animator (held; released, whose event starts the run; glide) and a
//                        Parachute child whose canopy shows while it is open
//   JumpPoint-<id>       the hostage's jump point
//   <guard id>           Killer on a dynamic box (it falls with what it stands on)
//   HealthPickup         layer health: Health, a trigger sphere and the solid one it switches off
//   GlassPane            Glass on its box; GlassShards-<n> beside it holds the shards
//                        (inactive dynamic boxes on the debris layer)
//   Backdrop             six unseen walls 30 from the centre, so the aim always meets something
//   KillZone             BlockDestroyer on a trigger box
#pragma once

#include <vector>

#include "content/level_data.h"
#include "host/core/game_object.h"
#include "host/core/scene.h"

class Enemy;
class Killer;

namespace content {

/// The shared tint; call before the blocks are made.
void AddBlockTint(host::Scene& scene, host::GameObject& root, const LevelData& data);
/// Gives the level's block objects (in file order) their bodies and blocks, then adds the
/// structures over them.
void MakeBlocksPlay(host::Scene& scene, host::GameObject& root, const LevelData& data,
                    const std::vector<host::GameObject*>& blocks);
/// The head hits and animation of an enemy made by MakeEnemyPlay.
void MakeEnemyFeedback(host::Scene& scene, Enemy& enemy, const EnemyData& data);
/// Hostages and their guards (objects in file order); returns the guards' Killers.
std::vector<Killer*> MakeHostagesPlay(host::Scene& scene, host::GameObject& root, const LevelData& data,
                                      const std::vector<host::GameObject*>& hostages,
                                      const std::vector<host::GameObject*>& guards);
void MakePickupsPlay(const LevelData& data, const std::vector<host::GameObject*>& pickups,
                     const std::vector<Enemy*>& enemies, const std::vector<Killer*>& guards);
void MakeGlassPlay(host::Scene& scene, host::GameObject& root, const LevelData& data,
                   const std::vector<host::GameObject*>& panes);
void AddBackdropAndKillZone(host::Scene& scene, host::GameObject& root, const LevelData& data);

}  // namespace content
