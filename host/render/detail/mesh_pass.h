// The mesh pass: every built-in shape drawn instanced (one draw per shape and level of
// detail), first into the light's shadow map, then lit into the frame near to far, the
// ground (a plane of its own program) last. A round shape is drawn
// at the coarsest level whose outline stays within half a pixel (half a shadow texel in the
// map), and only what falls inside the light's box goes into the map, which stands from frame to
// frame while that box and what is in it stay put: one directional light with its shadow,
// hemisphere ambient light and distance fog. Transparent instances follow, far to near,
// blended, without writing depth. The shapes and every buffer live as long as the pass.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "host/render/detail/frame.h"
#include "host/render/detail/gl.h"
#include "host/render/detail/shapes.h"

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
  float focalPixels = 1.0f;  ///< pixels a unit spans one unit in front of the camera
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
    GLsizei indexCount = 0;
    std::size_t firstIndex = 0;
  };
  // Instances of one shape at one level, a run of upload_.
  struct Span {
    std::size_t first = 0;
    std::size_t count = 0;
    float nearest = 0.0f;  ///< the sort key of its first instance
  };
  using Spans = std::array<std::array<Span, kDetailLevels>, kShapeCount>;
  // A sort key and what it orders; ties go by the second, so the order is total.
  using SortKey = std::pair<float, std::uint32_t>;
  void BindInstances(std::size_t first);
  void DrawRange(ShapeKind shape, int detail, std::size_t firstInstance, std::size_t count);
  /// Binds a lit program and sets this frame's uniforms in it.
  void SetLitUniforms(const Program& p, const RenderFrame& frame, const FrameMatrices& m);
  void SetFogAndShadow(const Program& p, const RenderFrame& frame, const FrameMatrices& m);
  /// Sorts byDetail_ (keys into `list`) and appends each level to upload_, noting its span.
  void AppendByDetail(const std::vector<MeshInstance>& list, int shape, Spans& spans);

  std::array<std::array<Program, 2>, 2> lit_;  // [without, with the shadow][round, flat faces]
  std::array<Program, 2> ground_;              // without, with the shadow
  Program depth_;
  GLuint vao_ = 0;
  GrowingBuffer vertices_{GL_ARRAY_BUFFER};
  GrowingBuffer indices_{GL_ELEMENT_ARRAY_BUFFER};
  GrowingBuffer instances_{GL_ARRAY_BUFFER};
  std::array<std::array<ShapeRange, kDetailLevels>, kShapeCount> shapes_{};
  // Every instance of the frame: lit ones shape after shape and level after level, the ground,
  // the transparent ones, then the shadow casters the same way.
  std::vector<MeshInstance> upload_;
  std::array<std::vector<SortKey>, kDetailLevels> byDetail_;  // one shape's, while sorting
  std::vector<SortKey> order_;                                // the lit runs, near to far
  // Wait for the map as soon as it is drawn (llvmpipe).
  bool finishMap_ = false;
  Spans drawn_{};
  Spans casting_{};
  std::size_t groundFirst_ = 0;
  std::size_t transparentFirst_ = 0;
  GLuint shadowTexture_ = 0;
  GLuint shadowFbo_ = 0;
  bool shadowsDrawn_ = false;  // this frame has a shadow map to look up
  bool mapDrawn_ = false;      // the map holds what mapPrint_ describes
  std::uint64_t mapPrint_ = 0;
};

}  // namespace host::detail
