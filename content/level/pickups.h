// A level's pickups, built into the level template in one place:
//
//   Loot-<type>     layer pickup: Loot with a trigger sphere of radius 0.5 and one model per
//                   armor kind (LootArmorPart, all hidden; the item shows those of its kind).
//                   An item lies free where the file puts it, or is carried (hidden) at its
//                   enemy's place until that enemy drops it
//   HealthPickup    layer health, hidden kPickupHeight above its owner (an enemy, else a
//                   guard) until released: a green cross, Health, and a solid sphere it
//                   switches off beside a roomy trigger sphere
// The scene owns the template.
#pragma once

#include <vector>

#include "content/level_data.h"
#include "host/core/game_object.h"
#include "host/core/scene.h"

class Enemy;
class Killer;

namespace content {

/// How high a released health pickup hangs above its owner's feet (Health::kHangHeight, where
/// its creation puts it).
inline constexpr float kPickupHeight = 2.5f;

/// Builds the loot items, then the health pickups, in file order under root. `enemies` and
/// `guards` are the level's own, in file order (what BuildEnemy and BuildHostages made).
void BuildPickups(host::Scene& scene, host::GameObject& root, const LevelData& data, const std::vector<Enemy*>& enemies,
                  const std::vector<Killer*>& guards);

}  // namespace content
