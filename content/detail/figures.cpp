/*
 * Builds the shared looks out of primitive shapes. AddPart makes one coloured shape as a child
 * object, and AddPersonParts calls it repeatedly to assemble a person under a single "Figure"
 * node, choosing colours and extras by kind. Structure picks a block's colour from its indices
 * alone, so the same level is coloured the same way on each build. Only mesh renderers are added
 * here, no colliders or behaviour.
 */
#include "content/detail/figures.h"

#include <array>

namespace content::detail {

using host::MeshShape;
using host::Vec3;

host::Color palette::Structure(int structureIndex, int blockIndex) {
  constexpr std::array<host::Color, 5> kColors{{
      {0.94f, 0.56f, 0.26f, 1.0f},  // orange
      {0.38f, 0.60f, 0.88f, 1.0f},  // blue
      {0.56f, 0.76f, 0.36f, 1.0f},  // green
      {0.88f, 0.42f, 0.48f, 1.0f},  // rose
      {0.64f, 0.52f, 0.84f, 1.0f},  // violet
  }};
  // The palette repeats after five structures: structure 7 takes entry 7 % 5 = 2, green. The cast
  // to unsigned keeps the remainder inside the table.
  host::Color c = kColors[static_cast<std::size_t>(structureIndex) % kColors.size()];
  // Every other block a shade darker, so the bricks of a tower read apart.
  if (blockIndex % 2) c = host::Color(host::Vec3(c) * 0.88f, c.w);
  return c;
}

host::GameObject& AddPart(host::Scene& scene, host::GameObject& parent, std::string name, MeshShape shape,
                          const Vec3& position, const Vec3& scale, const host::Color& color, const Vec3& euler) {
  host::GameObject& part = scene.CreateObject(std::move(name), &parent.node());
  part.node().SetLocalPosition(position);
  part.node().SetLocalScale(scale);
  part.node().SetLocalEulerAngles(euler);
  part.AddComponent<host::MeshRenderer>(shape, color);
  return part;
}

// The returned node is the one carrying the boss scale, so code that sets its scale outright must
// keep the 1.4. Part positions are in unscaled figure space: a boss's head centre at 1.6 ends up
// 2.24 above the owner's origin.
host::GameObject& AddPersonParts(host::Scene& scene, host::GameObject& owner, PersonKind kind) {
  // The parts hang under one node, so a boss can stand taller without scaling its owner.
  host::GameObject& object = scene.CreateObject("Figure", &owner.node());
  if (kind == PersonKind::Boss) object.node().SetLocalScale(Vec3(1.4f));
  const bool armed = kind != PersonKind::Hostage;
  const host::Color body = kind == PersonKind::Enemy   ? palette::kEnemy
                           : kind == PersonKind::Boss  ? palette::kBoss
                           : kind == PersonKind::Guard ? palette::kGuard
                                                       : palette::kHostage;
  // Trousers and helmet reuse the body colour at 60 percent, so a new kind needs only a body
  // colour.
  const host::Color legs(Vec3(body) * 0.6f, 1.0f);
  AddPart(scene, object, "LegL", MeshShape::Cylinder, {-0.13f, 0.26f, 0.0f}, {0.19f, 0.26f, 0.19f}, legs);
  AddPart(scene, object, "LegR", MeshShape::Cylinder, {0.13f, 0.26f, 0.0f}, {0.19f, 0.26f, 0.19f}, legs);
  AddPart(scene, object, "Body", MeshShape::Capsule, {0.0f, 0.95f, 0.0f}, {0.56f, 0.45f, 0.42f}, body);
  AddPart(scene, object, "Head", MeshShape::Sphere, {0.0f, 1.6f, 0.0f}, Vec3(0.38f), palette::kSkin);
  if (armed) {
    AddPart(scene, object, "Helmet", MeshShape::Sphere, {0.0f, 1.68f, -0.02f}, {0.41f, 0.26f, 0.41f}, legs);
    AddPart(scene, object, "Gun", MeshShape::Box, {0.2f, 1.2f, 0.3f}, {0.1f, 0.12f, 0.6f}, palette::kGunMetal);
    AddPart(scene, object, "Hands", MeshShape::Sphere, {0.2f, 1.15f, 0.12f}, Vec3(0.16f), palette::kSkin);
  } else {
    // Hands up.
    AddPart(scene, object, "ArmL", MeshShape::Capsule, {-0.3f, 1.55f, 0.0f}, {0.12f, 0.22f, 0.12f}, palette::kSkin,
            {0.0f, 0.0f, -20.0f});
    AddPart(scene, object, "ArmR", MeshShape::Capsule, {0.3f, 1.55f, 0.0f}, {0.12f, 0.22f, 0.12f}, palette::kSkin,
            {0.0f, 0.0f, 20.0f});
  }
  return object;
}

}  // namespace content::detail
