// SceneRenderer: draws the live scene with OpenGL 3.3 core, and only what the scene holds: the
// mesh renderers in the built-in shapes, lit by the first Light with its shadow map, ambient
// light and fog, over the sky gradient and the ground; lines, trails and particles; then every
// canvas and the joystick through Dear ImGui's draw lists. A frame the size of the window the
// frontend named (SetWindow) is drawn straight into the window's back buffer; any other frame
// into the renderer's own framebuffer, then copied to the window's. Either way the last frame
// can be read back for screenshots (the back buffer until the swap).
//
// Needs a current GL 3.3 core context for its whole life; the frontend owns both. Once warm a
// frame allocates nothing (every buffer is kept and reused).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/math/types.h"

namespace host {

class Scene;

class SceneRenderer {
 public:
  /// Builds the shaders, shapes, shadow map and font atlas; null with the reason on failure.
  static std::unique_ptr<SceneRenderer> Create(std::string& error);
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  /// Draws one frame of the scene. screen: the size input and the canvas work in (window
  /// points); framebuffer: the pixels to draw, which may be more on a dense display.
  void Draw(const Scene& scene, const Vec2& screen, int framebufferWidth, int framebufferHeight);

  /// How a prepared frame differs from the last picture drawn.
  enum class Change {
    None,   ///< the same picture
    World,  ///< only the 3D world moved, and nothing in it fast (no particle crossing the view quickly)
    Screen  ///< the UI, the size, fast particles, or nothing drawn since the last Repaint
  };
  /// Draw in two steps, for a frontend that may skip a still picture: Prepare gathers the
  /// frame and builds its UI without a GL draw and, when asked to compare, tells what changed
  /// (from hashes of what the passes would read; otherwise it says Screen and hashes nothing);
  /// DrawPrepared then draws it. Draw is the two at once.
  Change Prepare(const Scene& scene, const Vec2& screen, int framebufferWidth, int framebufferHeight,
                 bool compare = true);
  void DrawPrepared();
  /// The picture on screen was lost (the window was uncovered): the next frame is a Screen change.
  void Repaint() { drawnOnce_ = false; }
  /// Waits until the GPU has finished the frame (for honest draw timings).
  void Finish();

  /// The window's drawable size, for a frontend whose frames go straight to the window (its
  /// context's default framebuffer, which needs a depth buffer, else frames keep to the own
  /// target). Frames of that size are then drawn there with no copy; 0 x 0: none are.
  void SetWindow(int width, int height);

  /// The last frame's pixels, RGBA, top row first; a frame drawn into the window is read
  /// from its back buffer, so before the swap.
  void ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) const;
  /// Writes the last frame as a PNG; false with the reason on failure.
  bool WritePng(const std::string& path, std::string& error) const;

  /// The GL renderer and version the context runs on ("llvmpipe (LLVM 15.0.6, 256 bits), 4.5 ...").
  static std::string DriverName();

  /// Shadows can be switched off to measure what they cost.
  void SetShadows(bool on) { shadows_ = on; }

  struct Counts {
    int meshes = 0;  ///< mesh instances drawn (the ground included)
    int stripVertices = 0;
    bool shadows = false;  ///< the shadow map was drawn
  };
  const Counts& lastFrame() const { return counts_; }

 private:
  struct Impl;
  SceneRenderer();
  std::unique_ptr<Impl> impl_;
  bool shadows_ = true;
  Counts counts_;
  // Hashes of the last picture drawn and of the one prepared.
  std::uint64_t drawnScreen_ = 0, drawnWorld_ = 0, preparedScreen_ = 0, preparedWorld_ = 0;
  bool drawnOnce_ = false;
  bool compared_ = false;  // the prepared frame was hashed
  int preparedWidth_ = 1, preparedHeight_ = 1;
  int windowWidth_ = 0, windowHeight_ = 0;
  bool windowChecked_ = false, windowDepth_ = false;  // the window has a depth buffer to draw into
};

}  // namespace host
