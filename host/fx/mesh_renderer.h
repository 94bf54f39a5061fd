// Mesh renderers: plain data the window draws, one built-in shape in the node's space with a
// colour. A renderer draws while it is enabled on an active object (isActiveAndEnabled); the
// component's own enabled flag is the renderer's switch. The owner object owns it.
//
// Shapes, before the node's scale: Box 1 x 1 x 1 centred on the node; Sphere of diameter 1;
// Capsule and Cylinder of diameter 1 and height 2 standing along +Y (as CapsuleCollider's
// defaults); Plane 1 x 1 in the XZ plane, facing +Y.
#pragma once

#include "host/core/component.h"
#include "host/math/types.h"

namespace host {

enum class MeshShape { Box, Sphere, Capsule, Cylinder, Plane };

/// What the two renderers share; never made on its own.
class Renderer : public Component {
 public:
  MeshShape shape = MeshShape::Box;
  Color color{1.0f, 1.0f, 1.0f, 1.0f};

 protected:
  Renderer() = default;
  Renderer(MeshShape s, Color c) : shape(s), color(c) {}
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

}  // namespace host
