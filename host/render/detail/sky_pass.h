// The sky: a gradient from the horizon colour to the zenith colour over the whole view, with
// the sun's glow and disc, drawn after the opaque meshes where nothing else is (at the far plane).
// Where the view looks below the horizon, away from the sun, the sky is the horizon's colour
// alone: those cells are left to the frame's clear.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "host/render/detail/frame.h"
#include "host/render/detail/gl.h"
#include "host/render/detail/mesh_pass.h"

namespace host::detail {

class SkyPass {
 public:
  bool Init(std::string& error);
  /// Chooses the cells this frame draws. True when some are left out: the frame must then be
  /// cleared to the horizon's colour before anything is drawn.
  bool Plan(const RenderFrame& frame, const FrameMatrices& m);
  /// Draws the planned cells.
  void Draw(const RenderFrame& frame, const FrameMatrices& m);

  /// Whether the sun's disc can reach into the view: the frames that must draw it per pixel.
  static bool SunMayShow(const Vec3& toSun, const FrameMatrices& m);

  /// The grid's cells, row by row from the bottom of the screen; cell i is column i % kColumns.
  static constexpr int kColumns = 16, kRows = 28;
  /// The cells a view must draw: all but those wholly below the horizon where the sun's glow
  /// adds under a quarter step of colour. sunPeak: the sun colour's largest channel.
  static void PlanCells(const Vec3& toSun, float sunPeak, const FrameMatrices& m, std::vector<GLint>& cells);
  /// What the sun's glow adds, at most, to a channel of the sky seen along dir.
  static float Glow(const Vec3& dir, const Vec3& toSun, float sunPeak);

 private:
  std::array<Program, 2> programs_;  // without, with the sun's disc
  GLuint vao_ = 0;
  GrowingBuffer cellBuffer_{GL_ARRAY_BUFFER};
  std::vector<GLint> cells_;  // the planned cells, row by row
};

}  // namespace host::detail
