// The mesh pass's GLSL: lit shapes, the ground and the shadow map's depth. Each lit program
// comes with and without the shadow lookup: a software rasteriser runs both sides of a branch
// over a block of pixels, so a frame without shadows must not carry the lookup at all.
#pragma once

#include <string>

namespace host::detail {

struct ShaderSource {
  std::string vertex;
  std::string fragment;
};

/// Instanced shapes: one sun with its shadow, hemisphere ambient light and distance fog. With
/// `flatFaces` (boxes, planes: one normal over each face) the light is found per vertex.
ShaderSource LitShader(bool shadows, bool flatFaces);
/// The ground plane: flat and of one colour, so its light is two colours blended by the shadow.
ShaderSource GroundShader(bool shadows);
/// Depth only, into the shadow map.
ShaderSource DepthShader();

}  // namespace host::detail
