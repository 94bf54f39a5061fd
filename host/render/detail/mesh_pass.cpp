#include "host/render/detail/mesh_pass.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include <glm/gtc/matrix_transform.hpp>

namespace host::detail {
namespace {

const char* kLitVertex = ORBIT_GLSL_HEADER R"(layout(location = 0) in vec3 aPosition;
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

const char* kLitFragment = ORBIT_GLSL_HEADER R"(in vec3 vWorld;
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

const char* kDepthVertex = ORBIT_GLSL_HEADER R"(layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 iModel0;
layout(location = 3) in vec4 iModel1;
layout(location = 4) in vec4 iModel2;
layout(location = 5) in vec4 iModel3;
uniform mat4 uLightViewProjection;
void main() {
  gl_Position = uLightViewProjection * mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPosition, 1.0);
}
)";

const char* kDepthFragment = ORBIT_GLSL_HEADER R"(void main() {}
)";

// Half extents of each shape's box at unit scale.
const Vec3 kShapeHalfExtents[kShapeCount] = {
    Vec3(0.5f), Vec3(0.5f), {0.5f, 1.0f, 0.5f}, {0.5f, 1.0f, 0.5f}, {0.5f, 0.0f, 0.5f}};

// The ground: a plane scaled far past the fog's end.
constexpr float kGroundScale = 1200.0f;

bool IsRound(int shape) {
  const auto kind = static_cast<ShapeKind>(shape);
  return kind == ShapeKind::Sphere || kind == ShapeKind::Capsule || kind == ShapeKind::Cylinder;
}

// The radius of a round instance's widest circle, in world units.
float RoundRadius(int shape, const Mat4& model) {
  const float x = glm::length(Vec3(model[0])), y = glm::length(Vec3(model[1])), z = glm::length(Vec3(model[2]));
  const float across = std::max(x, z);
  return 0.5f * (static_cast<ShapeKind>(shape) == ShapeKind::Sphere ? std::max(across, y) : across);
}

// How far off its outline may be: half a pixel, or half a texel of the shadow map.
constexpr float kOutlineTolerance = 0.5f;

}  // namespace

bool MeshPass::Init(std::string& error) {
  if (!lit_.Build("mesh", kLitVertex, kLitFragment, error)) return false;
  if (!depth_.Build("shadow", kDepthVertex, kDepthFragment, error)) return false;

  std::vector<ShapeVertex> vertices;
  std::vector<std::uint32_t> indices;
  for (int s = 0; s < kShapeCount; ++s) {
    for (int d = 0; d < kDetailLevels; ++d) {
      auto& range = shapes_[static_cast<std::size_t>(s)][static_cast<std::size_t>(d)];
      if (d > 0 && !IsRound(s)) {
        range = shapes_[static_cast<std::size_t>(s)][0];  // one level: every level draws it
        continue;
      }
      ShapeMesh mesh = BuildShape(static_cast<ShapeKind>(s), d);
      range = {static_cast<GLsizei>(mesh.indices.size()), indices.size()};
      // Each mesh's indices count from the start of the shared buffer: no base-vertex draws.
      const auto base = static_cast<std::uint32_t>(vertices.size());
      vertices.insert(vertices.end(), mesh.vertices.begin(), mesh.vertices.end());
      for (std::uint32_t index : mesh.indices) indices.push_back(base + index);
    }
  }

  glGenVertexArrays(1, &vao_);
  glBindVertexArray(vao_);
  vertices_.Create();
  vertices_.Upload(vertices.data(), vertices.size() * sizeof(ShapeVertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(ShapeVertex),
                        reinterpret_cast<void*>(offsetof(ShapeVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(ShapeVertex),
                        reinterpret_cast<void*>(offsetof(ShapeVertex, normal)));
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
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowSize, kShadowSize, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
               nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &shadowFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
  const GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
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
  glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                        reinterpret_cast<void*>(base + offsetof(MeshInstance, color)));
}

void MeshPass::DrawRange(ShapeKind shape, int detail, std::size_t firstInstance, std::size_t count) {
  if (count == 0) return;
  const ShapeRange& r = shapes_[static_cast<std::size_t>(shape)][static_cast<std::size_t>(detail)];
  BindInstances(firstInstance);
  glDrawElementsInstanced(GL_TRIANGLES, r.indexCount, GL_UNSIGNED_INT,
                          reinterpret_cast<void*>(r.firstIndex * sizeof(std::uint32_t)), static_cast<GLsizei>(count));
}

void MeshPass::AppendByDetail(int shape, Spans& spans) {
  for (std::size_t d = 0; d < static_cast<std::size_t>(kDetailLevels); ++d) {
    spans[static_cast<std::size_t>(shape)][d] = {upload_.size(), byDetail_[d].size()};
    upload_.insert(upload_.end(), byDetail_[d].begin(), byDetail_[d].end());
    byDetail_[d].clear();
  }
}

void MeshPass::DrawShadows(const RenderFrame& frame, FrameMatrices& m) {
  // Every instance of the frame goes up once: the lit ones shape after shape and level after
  // level, the ground right after the planes (a plane has one level), then the transparent ones.
  upload_.clear();
  std::size_t casters = 0;
  for (int s = 0; s < kShapeCount; ++s) {
    const auto& list = frame.opaque[static_cast<std::size_t>(s)];
    casters += list.size();
    for (const MeshInstance& instance : list) {
      int detail = 0;
      if (IsRound(s)) {
        const float distance =
            std::max(glm::distance(Vec3(instance.model[3]), frame.camera.position), frame.camera.nearClip);
        detail = DetailFor(RoundRadius(s, instance.model) * m.focalPixels / distance, kOutlineTolerance);
      }
      byDetail_[static_cast<std::size_t>(detail)].push_back(instance);
    }
    AppendByDetail(s, drawn_);
  }
  if (frame.environment.ground) {
    Mat4 ground = glm::translate(
        Mat4(1.0f), Vec3(frame.camera.position.x, frame.environment.groundHeight, frame.camera.position.z));
    ground = glm::scale(ground, Vec3(kGroundScale, 1.0f, kGroundScale));
    upload_.push_back({ground, frame.environment.groundColor});
  }
  transparentFirst_ = upload_.size();
  upload_.insert(upload_.end(), frame.transparentInstances.begin(), frame.transparentInstances.end());
  casting_ = Spans{};

  shadowsDrawn_ = false;
  const bool shadows = frame.light.shadows && casters > 0;
  // The light's box is fitted to the casters near the camera, measured in the light's own
  // axes: each instance's oriented box, its half extents summed along those axes.
  constexpr float kReach = 60.0f;
  const Vec3 dir = glm::normalize(frame.light.direction);
  const Vec3 up = std::abs(dir.y) > 0.99f ? Vec3(0.0f, 0.0f, 1.0f) : Vec3(0.0f, 1.0f, 0.0f);
  const Mat4 axes = glm::lookAtLH(Vec3(0.0f), dir, up);  // rotation only
  const glm::mat3 toLight(axes);
  auto bounds = [&toLight](int s, const Mat4& model, Vec3& center, Vec3& extent) {
    const Vec3 half = kShapeHalfExtents[s];
    center = toLight * Vec3(model[3]);
    extent = glm::abs(toLight * (Vec3(model[0]) * half.x)) + glm::abs(toLight * (Vec3(model[1]) * half.y)) +
             glm::abs(toLight * (Vec3(model[2]) * half.z));
  };
  Vec3 lo(1e30f), hi(-1e30f);
  for (int s = 0; shadows && s < kShapeCount; ++s) {
    for (const MeshInstance& instance : frame.opaque[static_cast<std::size_t>(s)]) {
      if (glm::distance(Vec3(instance.model[3]), frame.camera.position) > kReach) continue;
      Vec3 center, extent;
      bounds(s, instance.model, center, extent);
      lo = glm::min(lo, center - extent);
      hi = glm::max(hi, center + extent);
    }
  }
  if (!shadows || lo.x > hi.x) {
    instances_.Upload(upload_.data(), upload_.size() * sizeof(MeshInstance));
    return;
  }
  // Whole units of size and whole texels of place, so small motions of the casters do not
  // make the shadow edges crawl.
  const Vec2 size = glm::ceil(Vec2(hi - lo) + Vec2(0.5f));
  const Vec2 texel = size / static_cast<float>(kShadowSize);
  const Vec2 corner = glm::floor(Vec2(lo) / texel) * texel;
  const float nearZ = lo.z - 1.0f, farZ = hi.z + 1.0f;
  const Mat4 lightProjection = glm::orthoLH_NO(corner.x, corner.x + size.x, corner.y, corner.y + size.y, nearZ, farZ);
  m.lightViewProjection = lightProjection * axes;

  // Casters wholly outside the light's box would be clipped away: they are left out. The rest
  // go at the level their size in shadow texels asks for.
  const float texelSize = std::max(texel.x, texel.y);
  for (int s = 0; s < kShapeCount; ++s) {
    for (const MeshInstance& instance : frame.opaque[static_cast<std::size_t>(s)]) {
      Vec3 center, extent;
      bounds(s, instance.model, center, extent);
      if (center.x + extent.x < corner.x || center.x - extent.x > corner.x + size.x || center.y + extent.y < corner.y ||
          center.y - extent.y > corner.y + size.y || center.z + extent.z < nearZ || center.z - extent.z > farZ)
        continue;
      const int detail = IsRound(s) ? DetailFor(RoundRadius(s, instance.model) / texelSize, kOutlineTolerance) : 0;
      byDetail_[static_cast<std::size_t>(detail)].push_back(instance);
    }
    AppendByDetail(s, casting_);
  }
  instances_.Upload(upload_.data(), upload_.size() * sizeof(MeshInstance));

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
    for (int d = 0; d < kDetailLevels; ++d) {
      const Span& span = casting_[static_cast<std::size_t>(s)][static_cast<std::size_t>(d)];
      DrawRange(static_cast<ShapeKind>(s), d, span.first, span.count);
    }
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
    for (int d = 0; d < kDetailLevels; ++d) {
      const Span& span = drawn_[static_cast<std::size_t>(s)][static_cast<std::size_t>(d)];
      std::size_t count = span.count;
      // The ground follows the planes, which have one level.
      if (static_cast<ShapeKind>(s) == ShapeKind::Plane && d == 0 && frame.environment.ground) ++count;
      DrawRange(static_cast<ShapeKind>(s), d, span.first, count);
    }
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
  for (std::size_t i = 0; i < frame.transparentInstances.size(); ++i)
    DrawRange(frame.transparentShapes[i], 0, transparentFirst_ + i, 1);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

}  // namespace host::detail
