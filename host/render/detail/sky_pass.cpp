#include "host/render/detail/sky_pass.h"

#include <algorithm>
#include <cmath>

namespace host::detail {
namespace {

// A grid over the whole screen at the far plane. The gradient and the sun's glow change slowly
// over the view, so they are found at the grid's corners and blended; only the sun's disc,
// sharp and small, needs each pixel, and only in frames that look near the sun.
constexpr int kColumns = 16, kRows = 28;

const char* kVertex = R"(uniform mat4 uInverseViewProjection;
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
  int cell = gl_VertexID / 6;
  vec2 grid = vec2(float(cell % COLUMNS), float(cell / COLUMNS)) + kCorners[gl_VertexID % 6];
  vec2 p = grid / vec2(float(COLUMNS), float(ROWS)) * 2.0 - 1.0;
  vec4 far = uInverseViewProjection * vec4(p, 1.0, 1.0);
  vec3 ray = far.xyz / far.w - uCamera;
  vec3 dir = normalize(ray);
  // Eases away from the horizon, so the haze meets the fogged ground without a seam.
  vec3 color = mix(uHorizon, uTop, 1.0 - exp(-max(dir.y, 0.0) * 4.0));
  // The sun's glow, sun^12, by squaring.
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
  return true;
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
  glDrawArrays(GL_TRIANGLES, 0, kColumns * kRows * 6);
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LESS);
}

}  // namespace host::detail
