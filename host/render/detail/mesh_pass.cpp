#include "host/render/detail/mesh_pass.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include <glm/gtc/matrix_transform.hpp>

#include "host/render/detail/shapes.h"

namespace host::detail {
namespace {

const char* kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iModel0;
layout(location = 3) in vec4 iModel1;
layout(location = 4) in vec4 iModel2;
layout(location = 5) in vec4 iModel3;
layout(location = 6) in vec4 iColor;
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out vec4 vLight;
void main() {
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  // Scale and rotation only (no shear): the inverse transpose is the model over scale squared.
  vec3 scale2 = vec3(dot(iModel0.xyz, iModel0.xyz), dot(iModel1.xyz, iModel1.xyz), dot(iModel2.xyz, iModel2.xyz));
  vNormal = mat3(model) * (aNormal / max(scale2, vec3(1e-8)));
  vWorld = world.xyz;
  vColor = iColor;
  vLight = uLightViewProjection * world;
  gl_Position = uViewProjection * world;
}
)";

const char* kLitFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in vec4 vLight;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform sampler2DShadow uShadow;
uniform int uShadows;
uniform vec3 uCamera;
uniform vec3 uFogColor;
uniform vec2 uFog;
out vec4 outColor;

float Lit(float ndl) {
  if (uShadows == 0) return 1.0;
  vec3 p = vLight.xyz / vLight.w * 0.5 + 0.5;
  if (p.x <= 0.0 || p.y <= 0.0 || p.x >= 1.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  // One linear-filtered compare: the sampler blends the four nearest depth tests.
  return texture(uShadow, vec3(p.xy, p.z - mix(0.004, 0.001, ndl)));
}

void main() {
  vec3 n = normalize(vNormal);
  float ndl = dot(n, uToLight);
  float light = ndl > 0.0 ? ndl * Lit(ndl) : 0.0;
  vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
  vec3 color = vColor.rgb * (ambient + uLightColor * light);
  float fog = clamp((distance(vWorld, uCamera) - uFog.x) / max(uFog.y - uFog.x, 1e-3), 0.0, 1.0);
  outColor = vec4(mix(color, uFogColor, fog * (2.0 - fog)), vColor.a);
}
)";

const char* kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 iModel0;
layout(location = 3) in vec4 iModel1;
layout(location = 4) in vec4 iModel2;
layout(location = 5) in vec4 iModel3;
uniform mat4 uLightViewProjection;
void main() {
  gl_Position = uLightViewProjection * mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPosition, 1.0);
}
)";

const char* kDepthFragment = R"(#version 330 core
void main() {}
)";

// Half extents of each shape's box at unit scale.
const Vec3 kShapeHalfExtents[kShapeCount] = {Vec3(0.5f), Vec3(0.5f), {0.5f, 1.0f, 0.5f}, {0.5f, 1.0f, 0.5f}, {0.5f, 0.0f, 0.5f}};

// The ground: a plane scaled far past the fog's end.
constexpr float kGroundScale = 1200.0f;

}  // namespace

bool MeshPass::Init(std::string& error) {
  if (!lit_.Build("mesh", kLitVertex, kLitFragment, error)) return false;
  if (!depth_.Build("shadow", kDepthVertex, kDepthFragment, error)) return false;

  std::vector<ShapeVertex> vertices;
  std::vector<std::uint32_t> indices;
  for (int s = 0; s < kShapeCount; ++s) {
    ShapeMesh mesh = BuildShape(static_cast<ShapeKind>(s));
    shapes_[static_cast<std::size_t>(s)] = {static_cast<GLint>(vertices.size()), static_cast<GLsizei>(mesh.indices.size()),
                                            indices.size()};
    vertices.insert(vertices.end(), mesh.vertices.begin(), mesh.vertices.end());
    indices.insert(indices.end(), mesh.indices.begin(), mesh.indices.end());
  }

  glGenVertexArrays(1, &vao_);
  glBindVertexArray(vao_);
  vertices_.Create();
  vertices_.Upload(vertices.data(), vertices.size() * sizeof(ShapeVertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(ShapeVertex), reinterpret_cast<void*>(offsetof(ShapeVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(ShapeVertex), reinterpret_cast<void*>(offsetof(ShapeVertex, normal)));
  indices_.Create();
  indices_.Upload(indices.data(), indices.size() * sizeof(std::uint32_t));  // stays bound to the VAO
  instances_.Create();
  glBindBuffer(GL_ARRAY_BUFFER, instances_.id());
  for (GLuint a = 2; a <= 6; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribDivisor(a, 1);
  }
  glBindVertexArray(0);

  glGenTextures(1, &shadowTexture_);
  glBindTexture(GL_TEXTURE_2D, shadowTexture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowSize, kShadowSize, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &shadowFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
  glDrawBuffer(GL_NONE);
  glReadBuffer(GL_NONE);
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    error = "the shadow map framebuffer is incomplete";
    return false;
  }
  return true;
}

void MeshPass::BindInstances(std::size_t first) {
  glBindBuffer(GL_ARRAY_BUFFER, instances_.id());
  const std::size_t base = first * sizeof(MeshInstance);
  for (GLuint c = 0; c < 4; ++c)
    glVertexAttribPointer(2 + c, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                          reinterpret_cast<void*>(base + offsetof(MeshInstance, model) + c * sizeof(Vec4)));
  glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance), reinterpret_cast<void*>(base + offsetof(MeshInstance, color)));
}

void MeshPass::DrawRange(ShapeKind shape, std::size_t firstInstance, std::size_t count) {
  if (count == 0) return;
  const ShapeRange& r = shapes_[static_cast<std::size_t>(shape)];
  BindInstances(firstInstance);
  glDrawElementsInstancedBaseVertex(GL_TRIANGLES, r.indexCount, GL_UNSIGNED_INT,
                                    reinterpret_cast<void*>(r.firstIndex * sizeof(std::uint32_t)),
                                    static_cast<GLsizei>(count), r.baseVertex);
}

void MeshPass::DrawShadows(const RenderFrame& frame, FrameMatrices& m) {
  // Every instance of the frame goes up once, shape after shape, the ground last of all.
  upload_.clear();
  for (int s = 0; s < kShapeCount; ++s) {
    firstOf_[static_cast<std::size_t>(s)] = upload_.size();
    const auto& list = frame.opaque[static_cast<std::size_t>(s)];
    upload_.insert(upload_.end(), list.begin(), list.end());
  }
  const std::size_t casters = upload_.size();
  if (frame.environment.ground) {
    Mat4 ground = glm::translate(Mat4(1.0f), Vec3(frame.camera.position.x, frame.environment.groundHeight, frame.camera.position.z));
    ground = glm::scale(ground, Vec3(kGroundScale, 1.0f, kGroundScale));
    upload_.push_back({ground, frame.environment.groundColor});
  }
  upload_.insert(upload_.end(), frame.transparentInstances.begin(), frame.transparentInstances.end());
  instances_.Upload(upload_.data(), upload_.size() * sizeof(MeshInstance));

  shadowsDrawn_ = false;
  if (!frame.light.shadows || casters == 0) return;

  // The light's box is fitted to the casters near the camera, measured in the light's own
  // axes: each instance's oriented box, its half extents summed along those axes.
  constexpr float kReach = 60.0f;
  const Vec3 dir = glm::normalize(frame.light.direction);
  const Vec3 up = std::abs(dir.y) > 0.99f ? Vec3(0.0f, 0.0f, 1.0f) : Vec3(0.0f, 1.0f, 0.0f);
  const Mat4 axes = glm::lookAtLH(Vec3(0.0f), dir, up);  // rotation only
  const glm::mat3 toLight(axes);
  Vec3 lo(1e30f), hi(-1e30f);
  for (int s = 0; s < kShapeCount; ++s) {
    const std::size_t first = firstOf_[static_cast<std::size_t>(s)];
    const std::size_t end = s + 1 < kShapeCount ? firstOf_[static_cast<std::size_t>(s + 1)] : casters;
    const Vec3 half = kShapeHalfExtents[s];
    for (std::size_t i = first; i < end; ++i) {
      const Mat4& model = upload_[i].model;
      const Vec3 c(model[3]);
      if (glm::distance(c, frame.camera.position) > kReach) continue;
      const Vec3 center = toLight * c;
      const Vec3 extent = glm::abs(toLight * (Vec3(model[0]) * half.x)) + glm::abs(toLight * (Vec3(model[1]) * half.y)) +
                          glm::abs(toLight * (Vec3(model[2]) * half.z));
      lo = glm::min(lo, center - extent);
      hi = glm::max(hi, center + extent);
    }
  }
  if (lo.x > hi.x) return;
  // Whole units of size and whole texels of place, so small motions of the casters do not
  // make the shadow edges crawl.
  const Vec2 size = glm::ceil(Vec2(hi - lo) + Vec2(0.5f));
  const Vec2 texel = size / static_cast<float>(kShadowSize);
  const Vec2 corner = glm::floor(Vec2(lo) / texel) * texel;
  const Mat4 lightProjection = glm::orthoLH_NO(corner.x, corner.x + size.x, corner.y, corner.y + size.y, lo.z - 1.0f, hi.z + 1.0f);
  m.lightViewProjection = lightProjection * axes;

  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glViewport(0, 0, kShadowSize, kShadowSize);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LESS);
  glFrontFace(GL_CW);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 2.0f);
  glUseProgram(depth_.id());
  SetUniform(depth_.Uniform("uLightViewProjection"), m.lightViewProjection);
  glBindVertexArray(vao_);
  for (int s = 0; s < kShapeCount; ++s) {
    // Closed shapes cast from their lit side only; a plane casts from both.
    if (static_cast<ShapeKind>(s) == ShapeKind::Plane)
      glDisable(GL_CULL_FACE);
    else
      glEnable(GL_CULL_FACE);
    const std::size_t first = firstOf_[static_cast<std::size_t>(s)];
    DrawRange(static_cast<ShapeKind>(s), first, frame.opaque[static_cast<std::size_t>(s)].size());
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  shadowsDrawn_ = true;
}

void MeshPass::SetLitUniforms(const RenderFrame& frame, const FrameMatrices& m) {
  const EnvironmentView& env = frame.environment;
  glUseProgram(lit_.id());
  SetUniform(lit_.Uniform("uViewProjection"), m.viewProjection);
  SetUniform(lit_.Uniform("uLightViewProjection"), m.lightViewProjection);
  SetUniform(lit_.Uniform("uToLight"), -glm::normalize(frame.light.direction));
  SetUniform(lit_.Uniform("uLightColor"), Vec3(frame.light.color) * frame.light.intensity);
  SetUniform(lit_.Uniform("uAmbientSky"), Vec3(env.ambientSky));
  SetUniform(lit_.Uniform("uAmbientGround"), Vec3(env.ambientGround));
  SetUniform(lit_.Uniform("uShadows"), shadowsDrawn_ ? 1 : 0);
  SetUniform(lit_.Uniform("uShadow"), 0);
  SetUniform(lit_.Uniform("uCamera"), m.cameraPosition);
  SetUniform(lit_.Uniform("uFogColor"), Vec3(env.skyHorizon));
  SetUniform(lit_.Uniform("uFog"), Vec2(env.fogStart, env.fogEnd));
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, shadowTexture_);
  glBindVertexArray(vao_);
}

void MeshPass::DrawOpaque(const RenderFrame& frame, const FrameMatrices& m) {
  SetLitUniforms(frame, m);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LESS);
  glDisable(GL_BLEND);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);  // the world is left-handed: outward faces wind clockwise on screen
  for (int s = 0; s < kShapeCount; ++s) {
    std::size_t count = frame.opaque[static_cast<std::size_t>(s)].size();
    if (static_cast<ShapeKind>(s) == ShapeKind::Plane && frame.environment.ground) ++count;  // the ground follows the planes
    DrawRange(static_cast<ShapeKind>(s), firstOf_[static_cast<std::size_t>(s)], count);
  }
}

void MeshPass::DrawTransparent(const RenderFrame& frame, const FrameMatrices& m) {
  if (frame.transparentInstances.empty()) return;
  SetLitUniforms(frame, m);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_CULL_FACE);
  const std::size_t first = upload_.size() - frame.transparentInstances.size();
  for (std::size_t i = 0; i < frame.transparentInstances.size(); ++i) DrawRange(frame.transparentShapes[i], first + i, 1);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

}  // namespace host::detail
