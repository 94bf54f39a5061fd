// Strips and quads that face the camera (lines, trails, particles), unlit, blended as each
// batch says (alpha or additive), depth-tested against the meshes but not writing depth.
// The gather builds their triangles; this pass uploads them into one reused buffer.
#pragma once

#include <string>

#include "host/render/detail/frame.h"
#include "host/render/detail/gl.h"
#include "host/render/detail/mesh_pass.h"

namespace host::detail {

class StripPass {
 public:
  bool Init(std::string& error);
  void Draw(const RenderFrame& frame, const FrameMatrices& m);

 private:
  Program program_;
  GLuint vao_ = 0;
  GrowingBuffer vertices_{GL_ARRAY_BUFFER};
};

}  // namespace host::detail
