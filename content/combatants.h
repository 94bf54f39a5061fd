// Combatants: what makes a level's enemy and loot objects play, built into the level template.
//
//   <enemy id>        layer enemy: Enemy, a solid box 0.7 x 1.8 x 0.7 (feet at the origin),
//                     a dynamic Rigidbody that keeps upright (it falls with what it stands on)
//     GunHole         the muzzle, at the file's gunHole
//     AimPosition     the sight ray's origin, at the file's aimPosition
//     Gun             Gun (its kind, timings and damage from the file) with a small solid box;
//                     the sight ray passes the enemy layer, so no enemy hides the player from it
// The head volume comes with the enemies' hit feedback: until a head takes the hit, a shot
// ending on one would be a shot lost.
//   Loot-<type>       layer pickup: Loot with a trigger sphere of radius 0.5, and one model
//                     per armor kind (LootArmorPart); carried items name their enemy
//
// The objects get only what they need to play here; their looks are added alongside.
#pragma once

#include "content/level_data.h"
#include "host/core/game_object.h"
#include "host/core/scene.h"

class Enemy;

namespace content {

/// Makes `enemy` (an object of the level template) the enemy the data describes.
Enemy& MakeEnemyPlay(host::Scene& scene, host::GameObject& enemy, const EnemyData& data);

/// Makes `item` a loot item of the data's kind, carried by `carrier` if it has one.
void MakeLootPlay(host::Scene& scene, host::GameObject& item, const LootData& data, Enemy* carrier);

}  // namespace content
