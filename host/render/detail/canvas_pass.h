// The canvas pass: every live canvas's widgets (images filled to their amount, texts,
// buttons) and the floating joystick, built as Dear ImGui draw lists and drawn by our own
// small GL 3.3 renderer over the 3D view; rounded boxes, discs and rings go in as one quad each
// whose edge the shader finds per pixel (a polygon's antialiased fringe costs llvmpipe more in
// triangles than all the pixels it covers). Fonts: DejaVu Sans and DejaVu Sans Bold, baked at
// a few sizes into one atlas; a text uses the nearest baked size at or above its own.
#pragma once

#include <string>
#include <vector>

#include "host/math/types.h"
#include "host/render/detail/fingerprint.h"
#include "host/render/detail/frame.h"
#include "host/render/detail/gl.h"

struct ImDrawData;
struct ImFont;
struct ImGuiContext;
struct ImDrawList;
struct ImVec2;
typedef unsigned int ImU32;

namespace host {
class Canvas;
class GameObject;
struct Rect;
}  // namespace host

namespace host::detail {

class CanvasPass {
 public:
  // By vertex of the list: the shape it draws (half size, corner radius, ring width); a half
  // width of -1: flat colour; all 0: textured.
  struct Shape {
    float halfWidth = 0.0f, halfHeight = 0.0f, radius = 0.0f, ring = 0.0f;
  };

  CanvasPass() = default;
  CanvasPass(const CanvasPass&) = delete;
  CanvasPass& operator=(const CanvasPass&) = delete;
  ~CanvasPass();

  bool Init(std::string& error);
  /// Builds the frame's draw lists. screen: the size input and the canvas work in;
  /// framebuffer: the pixels drawn.
  void Build(const RenderFrame& frame, const Vec2& screen, int framebufferWidth, int framebufferHeight,
             float deltaTime);
  /// Adds what the built lists draw (vertices, indices, clip rectangles, textures).
  void AddTo(Fingerprint& print) const;
  /// Draws the built lists.
  void Draw(int framebufferWidth, int framebufferHeight);

  static constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  static constexpr const char* kBoldFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

 private:
  void AddWidget(ImDrawList& list, const GameObject& object, const Rect& rect, float scale, float height);
  void AddShape(ImDrawList& list, const ImVec2& centre, const ImVec2& half, float radius, float ring, ImU32 color);
  /// Runs add (Dear ImGui's own fills and lines) and marks the vertices it adds as flat colour.
  template <typename Add>
  void Flat(ImDrawList& list, const Add& add);
  void AddJoystick(ImDrawList& list, const JoystickView& stick, float pixelScale, float height);
  void AddReticle(ImDrawList& list, const ReticleView& reticle, const CameraView& camera, float width, float height,
                  float pixelScale);
  void RenderDrawData(const ImDrawData& data, int width, int height);
  void PointVertices(unsigned int first);
  std::vector<Canvas*> ordered_;  // this frame's canvases in drawing order; kept to reuse
  GLuint TextureFor(std::uint32_t id);
  ImFont* FontFor(float pixels, bool bold) const;

  ImGuiContext* context_ = nullptr;
  Program fill_;      // flat colour
  Program shaped_;    // rounded boxes, discs and rings
  Program textured_;  // glyphs and images
  GLuint vao_ = 0;
  GrowingBuffer vertices_{GL_ARRAY_BUFFER};
  GrowingBuffer indices_{GL_ELEMENT_ARRAY_BUFFER};
  GrowingBuffer shapeBuffer_{GL_ARRAY_BUFFER};
  std::vector<Shape> shapes_;
  const ImDrawList* shapedList_ = nullptr;  // the list shapes_ goes with
  GLuint fontTexture_ = 0;
  static constexpr int kFontSizes = 4;
  float fontPixels_[kFontSizes] = {24.0f, 40.0f, 64.0f, 112.0f};
  ImFont* fonts_[2][kFontSizes] = {};
  std::vector<GLuint> textures_;  // by texture id - 1; 0: not loaded (or unreadable)
  std::vector<bool> textureTried_;
};

}  // namespace host::detail
