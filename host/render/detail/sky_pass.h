// The sky: a gradient from the horizon colour to the zenith colour over the whole view, with
// the sun's glow and disc, drawn after the opaque meshes where nothing else is (at the far plane).
#pragma once

#include <array>
#include <string>

#include "host/render/detail/frame.h"
#include "host/render/detail/gl.h"
#include "host/render/detail/mesh_pass.h"

namespace host::detail {

class SkyPass {
 public:
  bool Init(std::string& error);
  void Draw(const RenderFrame& frame, const FrameMatrices& m);

  /// Whether the sun's disc can reach into the view: the frames that must draw it per pixel.
  static bool SunMayShow(const Vec3& toSun, const FrameMatrices& m);

 private:
  std::array<Program, 2> programs_;  // without, with the sun's disc
  GLuint vao_ = 0;
};

}  // namespace host::detail
