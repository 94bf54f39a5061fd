// The mesh pass: every built-in shape drawn instanced (one draw per shape), first into the
// light's shadow map, then lit into the frame: one directional light with its shadow,
// hemisphere ambient light and distance fog. Transparent instances follow, far to near,
// blended, without writing depth. The shapes and every buffer live as long as the pass.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "host/render/detail/frame.h"
#include "host/render/detail/gl.h"

namespace host::detail {

/// The view of one frame that every pass shares.
struct FrameMatrices {
  Mat4 view{1.0f};
  Mat4 projection{1.0f};
  Mat4 viewProjection{1.0f};
  Mat4 lightViewProjection{1.0f};
  Vec3 cameraPosition{0.0f};
  Vec3 cameraRight{1.0f, 0.0f, 0.0f};
  Vec3 cameraUp{0.0f, 1.0f, 0.0f};
};

class MeshPass {
 public:
  bool Init(std::string& error);
  /// Fits the light's view to what casts shadows and draws the shadow map.
  void DrawShadows(const RenderFrame& frame, FrameMatrices& m);
  /// Draws the opaque instances (and the ground) into the bound framebuffer.
  void DrawOpaque(const RenderFrame& frame, const FrameMatrices& m);
  void DrawTransparent(const RenderFrame& frame, const FrameMatrices& m);

  static constexpr int kShadowSize = 1024;

 private:
  struct ShapeRange {
    GLint baseVertex = 0;
    GLsizei indexCount = 0;
    std::size_t firstIndex = 0;
  };
  void BindInstances(std::size_t first);
  void DrawRange(ShapeKind shape, std::size_t firstInstance, std::size_t count);
  void SetLitUniforms(const RenderFrame& frame, const FrameMatrices& m);

  Program lit_;
  Program depth_;
  GLuint vao_ = 0;
  GrowingBuffer vertices_{GL_ARRAY_BUFFER};
  GrowingBuffer indices_{GL_ELEMENT_ARRAY_BUFFER};
  GrowingBuffer instances_{GL_ARRAY_BUFFER};
  std::array<ShapeRange, kShapeCount> shapes_{};
  std::vector<MeshInstance> upload_;  // every instance of the frame, shape after shape
  std::array<std::size_t, kShapeCount> firstOf_{};
  GLuint shadowTexture_ = 0;
  GLuint shadowFbo_ = 0;
  bool shadowsDrawn_ = false;
};

}  // namespace host::detail
