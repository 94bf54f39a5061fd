// Mesh renderers: plain data the window draws, one built-in shape in the node's space with a
// colour. A renderer draws while it is enabled on an active object (isActiveAndEnabled); the
// component's own enabled flag is the renderer's switch. The owner object owns it.
//
// Shapes, before the node's scale: Box 1 x 1 x 1 centred on the node; Sphere of diameter 1;
// Capsule and Cylinder of diameter 1 and height 2 standing along +Y (as CapsuleCollider's
// defaults); Plane 1 x 1 in the XZ plane, facing +Y. A sprite is drawn as a Plane: its owner
// turns the node so the plane's +Y faces the viewer.
//
// A renderer may share a MaterialPropertyBlock with others; its colours override the
// renderer's own where set (the "_em" colour is an emission tint added to the lit colour).
#pragma once

#include <memory>

#include "host/core/component.h"
#include "host/fx/material.h"
#include "host/math/types.h"

namespace host {

enum class MeshShape { Box, Sphere, Capsule, Cylinder, Plane };

/// What the two renderers share; never made on its own.
class Renderer : public Component {
 public:
  MeshShape shape = MeshShape::Box;
  Color color{1.0f, 1.0f, 1.0f, 1.0f};

  /// Shared overrides; null for none. Setting it is a creation-time step, not a per-frame one.
  void SetPropertyBlock(std::shared_ptr<const MaterialPropertyBlock> block) { propertyBlock_ = std::move(block); }
  const MaterialPropertyBlock* propertyBlock() const { return propertyBlock_.get(); }

 protected:
  Renderer() : Component(HostKind::Renderer) {}
  Renderer(MeshShape s, Color c) : Component(HostKind::Renderer), shape(s), color(c) {}
  Renderer(HostKind kind, MeshShape s, Color c) : Component(kind), shape(s), color(c) {}

 private:
  std::shared_ptr<const MaterialPropertyBlock> propertyBlock_;
};

class MeshRenderer final : public Renderer {
 public:
  HOST_COMPONENT(MeshRenderer)
  MeshRenderer() = default;
  MeshRenderer(MeshShape s, Color c) : Renderer(s, c) {}
};

/// A character's mesh. Drawn like a MeshRenderer: the stand-in has no bones to bend.
class SkinnedMeshRenderer final : public Renderer {
 public:
  HOST_COMPONENT(SkinnedMeshRenderer)
  SkinnedMeshRenderer() = default;
  SkinnedMeshRenderer(MeshShape s, Color c) : Renderer(s, c) {}
};

/// How a sprite is drawn: a coloured quad in the world, or an aim reticle over the scene.
enum class SpriteStyle { Quad, Reticle };

/// A flat picture (an aim marker, a label): a coloured quad, drawn as a Plane. As a Reticle it
/// is a soft-edged ring with a cross-hair drawn over the scene (under the UI, or over the part
/// its canvas names: Canvas::reticlesOver) where its node
/// shows, kReticlePixels across per unit of the node's own scale, whatever its distance.
class SpriteRenderer final : public Renderer {
 public:
  HOST_COMPONENT(SpriteRenderer)
  SpriteRenderer() : Renderer(HostKind::SpriteRenderer, MeshShape::Plane, Color(1.0f)) {}
  explicit SpriteRenderer(Color c, SpriteStyle s = SpriteStyle::Quad)
      : Renderer(HostKind::SpriteRenderer, MeshShape::Plane, c), style(s) {}

  SpriteStyle style = SpriteStyle::Quad;
  /// A reticle's diameter in screen points at a local scale of 1.
  static constexpr float kReticlePixels = 110.0f;
};

}  // namespace host
