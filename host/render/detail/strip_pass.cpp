/*
 * Draws the frame's strip triangles from one vertex buffer with one shader, changing only the
 * blend function and two uniforms between batches. Init has to succeed first: it builds the
 * program and records the vertex layout in the VAO. Draw then uploads the frame's vertices, issues
 * one draw call per non-empty batch, and turns blending off and depth writes back on.
 */
#include "host/render/detail/strip_pass.h"

#include <cstddef>

namespace host::detail {
namespace {

const char* kVertex = ORBIT_GLSL_HEADER R"(layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aUv;
uniform mat4 uViewProjection;
out vec4 vColor;
out vec2 vUv;
out vec3 vWorld;
void main() {
  vColor = aColor;
  vUv = aUv;
  vWorld = aPosition;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Alpha fades towards a strip's edges: vUv.y = 0.5 gives it in full, the fade starts at 0.85, and
// 0 or 1 gives none. Fog takes alpha strips to the fog colour but additive ones to black, as
// adding the fog colour would brighten what lies behind. With fog from 50 to 150, a point 100 away
// gets 0.5; the 1e-3 floor avoids a division by zero when both ends are equal.
const char* kFragment = ORBIT_GLSL_HEADER R"(in vec4 vColor;
in vec2 vUv;
in vec3 vWorld;
uniform int uSoftDisc;
uniform int uAdditive;
uniform vec3 uCamera;
uniform vec3 uFogColor;
uniform vec2 uFog;
out vec4 outColor;
void main() {
  vec4 c = vColor;
  // Soft across the strip, and a round spot for particles.
  float edge = uSoftDisc == 1 ? 1.0 - smoothstep(0.55, 1.0, length(vUv * 2.0 - 1.0))
                              : 1.0 - smoothstep(0.7, 1.0, abs(vUv.y * 2.0 - 1.0));
  c.a *= edge;
  float fog = clamp((distance(vWorld, uCamera) - uFog.x) / max(uFog.y - uFog.x, 1e-3), 0.0, 1.0);
  if (uAdditive == 1) c.rgb *= c.a * (1.0 - fog);
  else c.rgb = mix(c.rgb, uFogColor, fog);
  outColor = c;
}
)";

}  // namespace

bool StripPass::Init(std::string& error) {
  if (!program_.Build("strip", kVertex, kFragment, error)) return false;
  glGenVertexArrays(1, &vao_);
  glBindVertexArray(vao_);
  vertices_.Create();
  // glVertexAttribPointer records the buffer bound at the time of the call, so this binding comes
  // first.
  glBindBuffer(GL_ARRAY_BUFFER, vertices_.id());
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(StripVertex),
                        reinterpret_cast<void*>(offsetof(StripVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(StripVertex),
                        reinterpret_cast<void*>(offsetof(StripVertex, color)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(StripVertex),
                        reinterpret_cast<void*>(offsetof(StripVertex, uv)));
  glBindVertexArray(0);
  return true;
}

void StripPass::Draw(const RenderFrame& frame, const FrameMatrices& m) {
  if (frame.stripBatches.empty()) return;
  glBindVertexArray(vao_);
  // The buffer may grow and be re-made: the VAO keeps naming the same buffer object.
  vertices_.Upload(frame.stripVertices.data(), frame.stripVertices.size() * sizeof(StripVertex));
  glUseProgram(program_.id());
  SetUniform(program_.Uniform("uViewProjection"), m.viewProjection);
  SetUniform(program_.Uniform("uCamera"), m.cameraPosition);
  SetUniform(program_.Uniform("uFogColor"), Vec3(frame.environment.skyHorizon));
  SetUniform(program_.Uniform("uFog"), Vec2(frame.environment.fogStart, frame.environment.fogEnd));
  const GLint softDisc = program_.Uniform("uSoftDisc");
  const GLint additive = program_.Uniform("uAdditive");
  glEnable(GL_DEPTH_TEST);
  // Without depth writes, a strip cannot hide another one drawn after it.
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  for (const StripBatch& b : frame.stripBatches) {
    if (b.count == 0) continue;
    // GL_ONE, GL_ONE ignores alpha, so the shader multiplies it into additive colours; uniform and
    // blend function must change together.
    if (b.additive)
      glBlendFunc(GL_ONE, GL_ONE);
    else
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    SetUniform(softDisc, b.softDisc ? 1 : 0);
    SetUniform(additive, b.additive ? 1 : 0);
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(b.first), static_cast<GLsizei>(b.count));
  }
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
}

}  // namespace host::detail
