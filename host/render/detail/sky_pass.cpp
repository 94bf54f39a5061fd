#include "host/render/detail/sky_pass.h"

namespace host::detail {
namespace {

// One triangle over the whole screen, at the far plane.
// The view ray is linear across the screen, so it is found at the corners and interpolated.
const char* kVertex = ORBIT_GLSL_HEADER R"(uniform mat4 uInverseViewProjection;
uniform vec3 uCamera;
out vec3 vRay;
void main() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  vec4 far = uInverseViewProjection * vec4(p, 1.0, 1.0);
  vRay = far.xyz / far.w - uCamera;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* kFragment = ORBIT_GLSL_HEADER R"(in vec3 vRay;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uToSun;
uniform vec3 uSunColor;
out vec4 outColor;
void main() {
  vec3 dir = normalize(vRay);
  float up = dir.y;
  // Eases away from the horizon, so the haze meets the fogged ground without a seam.
  vec3 color = mix(uHorizon, uTop, 1.0 - exp(-max(up, 0.0) * 4.0));
  // The sun's disc and glow, sun^400 and sun^12, by squaring: cheaper per pixel than pow.
  float s1 = max(dot(dir, uToSun), 0.0);
  float s2 = s1 * s1, s4 = s2 * s2, s8 = s4 * s4, s16 = s8 * s8;
  float s128 = s16 * s16 * s16 * s16;
  s128 *= s128;
  float glow = s8 * s4;
  float disc = s128 * s128 * s128 * s16;
  color += uSunColor * (disc * 0.8 + glow * 0.12);
  outColor = vec4(color, 1.0);
}
)";

}  // namespace

bool SkyPass::Init(std::string& error) {
  if (!program_.Build("sky", kVertex, kFragment, error)) return false;
  glGenVertexArrays(1, &vao_);
  return true;
}

void SkyPass::Draw(const RenderFrame& frame, const FrameMatrices& m) {
  const EnvironmentView& env = frame.environment;
  glUseProgram(program_.id());
  SetUniform(program_.Uniform("uInverseViewProjection"), glm::inverse(m.viewProjection));
  SetUniform(program_.Uniform("uCamera"), m.cameraPosition);
  SetUniform(program_.Uniform("uTop"), Vec3(env.skyTop));
  SetUniform(program_.Uniform("uHorizon"), Vec3(env.skyHorizon));
  SetUniform(program_.Uniform("uToSun"), -glm::normalize(frame.light.direction));
  SetUniform(program_.Uniform("uSunColor"), Vec3(frame.light.color));
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glBindVertexArray(vao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LESS);
}

}  // namespace host::detail
