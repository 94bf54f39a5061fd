#include "host/render/detail/sky_pass.h"

#include <algorithm>
#include <cmath>

namespace host::detail {
namespace {

// A grid over the whole screen at the far plane. The gradient and the sun's glow change slowly
// over the view, so they are found at the grid's corners and blended; only the sun's disc,
// sharp and small, needs each pixel, and only in frames that look near the sun. Cells wholly
// below the horizon and far from the sun are plain horizon colour: the frame's clear draws them.
constexpr int kColumns = SkyPass::kColumns, kRows = SkyPass::kRows;

const char* kVertex = R"(layout(location = 0) in int aCell;
uniform mat4 uInverseViewProjection;
uniform vec3 uCamera;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uToSun;
uniform vec3 uSunColor;
out vec3 vColor;
#if SUN
out vec3 vRay;
#endif
const vec2 kCorners[6] = vec2[6](vec2(0.0, 0.0), vec2(1.0, 0.0), vec2(1.0, 1.0), vec2(0.0, 0.0), vec2(1.0, 1.0),
                                 vec2(0.0, 1.0));
void main() {
  vec2 grid = vec2(float(aCell % COLUMNS), float(aCell / COLUMNS)) + kCorners[gl_VertexID];
  vec2 p = grid / vec2(float(COLUMNS), float(ROWS)) * 2.0 - 1.0;
  vec4 far = uInverseViewProjection * vec4(p, 1.0, 1.0);
  vec3 ray = far.xyz / far.w - uCamera;
  vec3 dir = normalize(ray);
  // Eases away from the horizon, so the haze meets the fogged ground without a seam.
  vec3 color = mix(uHorizon, uTop, 1.0 - exp(-max(dir.y, 0.0) * 4.0));
  // The sun's glow, sun^12, by squaring (SkyPass::Glow on the CPU).
  float s1 = max(dot(dir, uToSun), 0.0);
  float s4 = s1 * s1 * s1 * s1;
  vColor = color + uSunColor * (s4 * s4 * s4 * 0.12);
#if SUN
  vRay = ray;
#endif
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* kFragment = R"(in vec3 vColor;
#if SUN
in vec3 vRay;
uniform vec3 uToSun;
uniform vec3 uSunColor;
#endif
out vec4 outColor;
void main() {
#if SUN
  // The disc, sun^400 (= sun^256 sun^128 sun^16), by squaring.
  float s1 = max(dot(normalize(vRay), uToSun), 0.0);
  float s2 = s1 * s1, s4 = s2 * s2, s8 = s4 * s4, s16 = s8 * s8;
  float s128 = s16 * s16 * s16 * s16;
  s128 *= s128;
  outColor = vec4(vColor + uSunColor * (s128 * s128 * s128 * s16 * 0.8), 1.0);
#else
  outColor = vec4(vColor, 1.0);
#endif
}
)";

// The disc adds less than half a step of colour (1/510) where sun^400 * 0.8 falls below it:
// beyond about 10 degrees from the sun's centre.
constexpr float kDiscReachDegrees = 10.0f;

// Below the horizon the gradient is the horizon's colour; a corner there whose glow adds less
// than a quarter step of colour shows what the frame's clear gives. (The glow fades below that
// some 50 degrees from the sun, far past the disc's reach and any cell's size.)
constexpr float kGlowUnseen = 0.25f / 255.0f;

std::string Source(bool sun, const char* body) {
  std::string source = ORBIT_GLSL_HEADER;
  source.append(sun ? "#define SUN 1\n" : "#define SUN 0\n");
  source.append("#define COLUMNS " + std::to_string(kColumns) + "\n#define ROWS " + std::to_string(kRows) + "\n");
  return source.append(body);
}

}  // namespace

bool SkyPass::Init(std::string& error) {
  for (int sun = 0; sun < 2; ++sun) {
    const std::string vertex = Source(sun == 1, kVertex), fragment = Source(sun == 1, kFragment);
    if (!programs_[sun].Build(sun ? "sky with the sun" : "sky", vertex.c_str(), fragment.c_str(), error)) return false;
  }
  glGenVertexArrays(1, &vao_);
  glBindVertexArray(vao_);
  cellBuffer_.Create();
  glBindBuffer(GL_ARRAY_BUFFER, cellBuffer_.id());
  glEnableVertexAttribArray(0);
  glVertexAttribIPointer(0, 1, GL_INT, sizeof(GLint), nullptr);
  glVertexAttribDivisor(0, 1);
  glBindVertexArray(0);
  cells_.reserve(static_cast<std::size_t>(kColumns * kRows));
  return true;
}

bool SkyPass::Plan(const RenderFrame& frame, const FrameMatrices& m) {
  const Vec3 sun(frame.light.color);
  PlanCells(-glm::normalize(frame.light.direction), std::max({sun.x, sun.y, sun.z, 0.0f}), m, cells_);
  return cells_.size() < static_cast<std::size_t>(kColumns * kRows);
}

float SkyPass::Glow(const Vec3& dir, const Vec3& toSun, float sunPeak) {
  const float s1 = std::max(glm::dot(dir, toSun), 0.0f);
  const float s4 = s1 * s1 * s1 * s1;
  return sunPeak * s4 * s4 * s4 * 0.12f;
}

void SkyPass::PlanCells(const Vec3& toSun, float sunPeak, const FrameMatrices& m, std::vector<GLint>& cells) {
  const Mat4 inverse = glm::inverse(m.viewProjection);
  std::array<bool, (kColumns + 1) * (kRows + 1)> plain{};
  for (int r = 0; r <= kRows; ++r) {
    for (int c = 0; c <= kColumns; ++c) {
      const Vec2 p = Vec2(static_cast<float>(c) / kColumns, static_cast<float>(r) / kRows) * 2.0f - 1.0f;
      const Vec4 far = inverse * Vec4(p, 1.0f, 1.0f);
      const Vec3 dir = glm::normalize(Vec3(far) / far.w - m.cameraPosition);
      // A margin below the horizon, so the shader's own rounding cannot lift a corner over it.
      plain[static_cast<std::size_t>(r * (kColumns + 1) + c)] =
          dir.y < -1e-4f && Glow(dir, toSun, sunPeak) < kGlowUnseen;
    }
  }
  cells.clear();
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < kColumns; ++c) {
      const auto at = [&plain](int cc, int rr) { return plain[static_cast<std::size_t>(rr * (kColumns + 1) + cc)]; };
      // The part of a screen below the horizon is a half-plane: a cell with its four corners
      // there lies there whole.
      if (!(at(c, r) && at(c + 1, r) && at(c, r + 1) && at(c + 1, r + 1))) cells.push_back(r * kColumns + c);
    }
  }
}

bool SkyPass::SunMayShow(const Vec3& toSun, const FrameMatrices& m) {
  // The view's widest angle from its centre, to a corner, and the disc's reach past it.
  const float tanX = 1.0f / m.projection[0][0], tanY = 1.0f / m.projection[1][1];
  const float reach = std::atan(std::sqrt(tanX * tanX + tanY * tanY)) + glm::radians(kDiscReachDegrees);
  const Vec3 forward(m.view[0][2], m.view[1][2], m.view[2][2]);  // the view's third row
  return reach >= glm::pi<float>() || glm::dot(glm::normalize(forward), toSun) >= std::cos(reach);
}

void SkyPass::Draw(const RenderFrame& frame, const FrameMatrices& m) {
  const EnvironmentView& env = frame.environment;
  const Vec3 toSun = -glm::normalize(frame.light.direction);
  if (cells_.empty()) return;
  const Program& program = programs_[SunMayShow(toSun, m) ? 1 : 0];
  glUseProgram(program.id());
  SetUniform(program.Uniform("uInverseViewProjection"), glm::inverse(m.viewProjection));
  SetUniform(program.Uniform("uCamera"), m.cameraPosition);
  SetUniform(program.Uniform("uTop"), Vec3(env.skyTop));
  SetUniform(program.Uniform("uHorizon"), Vec3(env.skyHorizon));
  SetUniform(program.Uniform("uToSun"), toSun);
  SetUniform(program.Uniform("uSunColor"), Vec3(frame.light.color));
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glBindVertexArray(vao_);
  cellBuffer_.Upload(cells_.data(), cells_.size() * sizeof(GLint));
  glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(cells_.size()));
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LESS);
}

}  // namespace host::detail
