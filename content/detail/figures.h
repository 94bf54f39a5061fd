// Figures: the looks the level's things share, built from the built-in shapes: the palette
// (so the colours are set in one place), a shape as a child part, and the small person that
// enemies, guards and hostages all are. Looks only; each thing's builder under content/level/
// adds its own parts and behaviour.
#pragma once

#include <string>

#include "host/core/game_object.h"
#include "host/core/scene.h"
#include "host/fx/mesh_renderer.h"
#include "host/math/types.h"

namespace content::detail {

namespace palette {
inline constexpr host::Color kGround{0.76f, 0.68f, 0.53f, 1.0f};
inline constexpr host::Color kDestroyable{0.18f, 0.74f, 0.80f, 1.0f};
inline constexpr host::Color kEnemy{0.86f, 0.23f, 0.21f, 1.0f};
inline constexpr host::Color kBoss{0.55f, 0.16f, 0.52f, 1.0f};
inline constexpr host::Color kGuard{0.66f, 0.20f, 0.16f, 1.0f};
inline constexpr host::Color kHostage{0.98f, 0.80f, 0.22f, 1.0f};
inline constexpr host::Color kSkin{0.96f, 0.78f, 0.62f, 1.0f};
inline constexpr host::Color kGunMetal{0.20f, 0.21f, 0.24f, 1.0f};
inline constexpr host::Color kArmor{0.26f, 0.52f, 0.96f, 1.0f};
inline constexpr host::Color kHealth{0.22f, 0.84f, 0.36f, 1.0f};
inline constexpr host::Color kGlass{0.72f, 0.90f, 1.00f, 0.32f};
/// Structure blocks take their structure's colour from this list, in structure order.
host::Color Structure(int structureIndex, int blockIndex);
}  // namespace palette

/// One shape as a child object of parent, placed in the parent's space.
host::GameObject& AddPart(host::Scene& scene, host::GameObject& parent, std::string name, host::MeshShape shape,
                          const host::Vec3& position, const host::Vec3& scale, const host::Color& color,
                          const host::Vec3& euler = host::Vec3(0.0f));

enum class PersonKind { Enemy, Boss, Guard, Hostage };
/// A small person (a child "Figure" of the object) standing with its feet at the object's
/// origin, facing its +Z; enemies and guards hold a gun at the height of the default muzzle;
/// a boss stands 1.4 times as tall. Returns the figure, which the animations move.
host::GameObject& AddPersonParts(host::Scene& scene, host::GameObject& object, PersonKind kind);

}  // namespace content::detail
