// An enemy of a level, built whole into the level template, everything it is in one place:
//
//   <enemy id>        layer enemy, at its place and yaw: the person figure ("Figure", a boss
//                     1.4 times as tall); a solid box 0.7 x 1.4 x 0.7 up to the shoulders and a
//                     dynamic Rigidbody that keeps upright (it falls with what it stands on);
//                     Enemy with the file's isBoss, reward and healthPoints; Animator
//                     ("isShooting": an aiming lean; guns that fire with the animation fire at
//                     its peak) and EnemyAnimator
//     GunHole         the muzzle, at the file's gunHole
//     AimPosition     the sight ray's origin, at the file's aimPosition
//     Gun             Gun (its kind, timings and damage from the file) with a small solid box;
//                     the sight ray passes the enemy layer, so no enemy hides the player from it
//     Head            the head volume: a trigger sphere on the enemy layer with Headshot, and
//                     its "HeadshotLabel" sprite
//     EnemyHealthBar  a canvas with the bar ("Bar": "Back" and "Fill") kept over the head,
//                     driven by HealthBar
// The scene owns the template.
#pragma once

#include "content/level_data.h"
#include "host/core/game_object.h"
#include "host/core/scene.h"

class Enemy;

namespace content {

/// Builds the enemy the data describes under the level template's root.
Enemy& BuildEnemy(host::Scene& scene, host::GameObject& root, const EnemyData& data);

}  // namespace content
