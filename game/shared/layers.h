// Physics layers of the game's objects, named in one place, and which of them ignore each
// other. Call ConfigureLayerCollisions once before the first level's colliders join the world.
#pragma once

#include "host/physics/physics.h"

namespace game::layers {

inline constexpr int kDefault = 0;      ///< blocks, the ground, everything unnamed
inline constexpr int kPlayer = 8;       ///< the player's body
inline constexpr int kEnemy = 9;        ///< enemy bodies, their guns and head volumes
inline constexpr int kProjectile = 10;  ///< enemy projectiles that are not TNT
inline constexpr int kTnt = 11;         ///< thrown TNT boxes (laser shots set them off)
inline constexpr int kLaser = 12;       ///< the player's laser shots
inline constexpr int kPickup = 13;      ///< armor-part loot
inline constexpr int kBlast = 14;       ///< blast volumes
inline constexpr int kHostage = 15;     ///< hostages: the player's shots pass them by
inline constexpr int kHealth = 16;      ///< health pickups: only the player's shots and body meet them
inline constexpr int kAim = 17;         ///< the aim marker's volume: it meets enemies alone
inline constexpr int kDebris = 18;      ///< glass shards: they meet the world and nothing that plays

inline constexpr int Bit(int layer) { return host::Physics::LayerBit(layer); }

/// Shots and projectiles would otherwise end on one another and on their own kind; the
/// player's shots start inside the player's rig; loot must not eat shots.
void ConfigureLayerCollisions();

}  // namespace game::layers
