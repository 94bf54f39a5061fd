// Window: the SDL2 window with its OpenGL 3.3 core context (no multisampling, so Mesa's
// software GL serves; double-buffered with a depth buffer, as the picture is drawn straight
// into the back buffer), portrait 540 x 960 and resizable. Touch and mouse are kept apart:
// SDL is told not to make mouse events from touches nor touches from the mouse. One window
// a process; closing it (or SIGINT) shows as a quit event.
#pragma once

#include <string>

struct SDL_Window;

namespace app {

class Window {
 public:
  static constexpr int kWidth = 540;
  static constexpr int kHeight = 960;

  Window() = default;
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
  ~Window();

  /// Opens the window and makes its context current; false with the reason on failure
  /// (no display, no GL 3.3). A hidden window draws all the same, for screenshots.
  /// A shown window syncs to the display where the driver can; see vsync().
  bool Open(bool hidden, std::string& error, int width = kWidth, int height = kHeight);
  /// Whether swaps wait for the display's refresh.
  bool vsync() const { return vsync_; }
  /// The display's refresh rate in Hz, or 0 when unknown.
  int RefreshRate() const;
  void ToggleFullscreen();

  /// Window size in points (what input and the canvas use).
  void Size(int& width, int& height) const;
  /// Drawable size in pixels (more than points on a dense display).
  void DrawableSize(int& width, int& height) const;
  void Swap();

  SDL_Window* handle() const { return window_; }

 private:
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool sdl_ = false;
  bool vsync_ = false;
};

}  // namespace app
