// The sky: a gradient from the horizon colour to the zenith colour over the whole view,
// drawn after the opaque meshes where nothing else is (at the far plane).
#pragma once

#include <string>

#include "host/render/detail/frame.h"
#include "host/render/detail/gl.h"
#include "host/render/detail/mesh_pass.h"

namespace host::detail {

class SkyPass {
 public:
  bool Init(std::string& error);
  void Draw(const RenderFrame& frame, const FrameMatrices& m);

 private:
  Program program_;
  GLuint vao_ = 0;
};

}  // namespace host::detail
