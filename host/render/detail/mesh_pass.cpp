#include "host/render/detail/mesh_pass.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include <glm/gtc/matrix_transform.hpp>

#include "host/render/detail/fingerprint.h"
#include "host/render/detail/mesh_shaders.h"

namespace host::detail {
namespace {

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

// From the light's clip space to the shadow map's texture coordinates and depth.
const Mat4 kClipToTexture = glm::scale(glm::translate(Mat4(1.0f), Vec3(0.5f)), Vec3(0.5f));

bool BuildProgram(Program& program, const char* name, const ShaderSource& source, std::string& error) {
  return program.Build(name, source.vertex.c_str(), source.fragment.c_str(), error);
}

}  // namespace

bool MeshPass::Init(std::string& error) {
  // llvmpipe waits for a map still being drawn at the first draw that samples it, and before
  // that sends off what the frame has queued so far (its clear) as a scene of its own: one more
  // hand-over to the raster threads. Waiting for the map at once keeps the clear in the frame.
  const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  finishMap_ = renderer && std::strstr(renderer, "llvmpipe");
  const char* names[2][2] = {{"mesh", "flat mesh"}, {"shadowed mesh", "shadowed flat mesh"}};
  for (int shadows = 0; shadows < 2; ++shadows)
    for (int flat = 0; flat < 2; ++flat)
      if (!BuildProgram(lit_[shadows][flat], names[shadows][flat], LitShader(shadows == 1, flat == 1), error))
        return false;
  if (!BuildProgram(ground_[0], "ground", GroundShader(false), error) ||
      !BuildProgram(ground_[1], "shadowed ground", GroundShader(true), error) ||
      !BuildProgram(depth_, "shadow", DepthShader(), error))
    return false;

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
  // 16 bits: half the bytes to clear, to write and to read in each lookup's four taps. A step is
  // under a five-hundredth of a unit (the light's box is at most about 120 deep), far finer than
  // the lookups' bias.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, kShadowSize, kShadowSize, 0, GL_DEPTH_COMPONENT,
               GL_UNSIGNED_SHORT, nullptr);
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

void MeshPass::AppendByDetail(const std::vector<MeshInstance>& list, int shape, Spans& spans) {
  for (std::size_t d = 0; d < static_cast<std::size_t>(kDetailLevels); ++d) {
    std::vector<SortKey>& keys = byDetail_[d];
    std::sort(keys.begin(), keys.end());
    Span& span = spans[static_cast<std::size_t>(shape)][d];
    span = {upload_.size(), keys.size(), keys.empty() ? 0.0f : keys.front().first};
    for (const SortKey& key : keys) upload_.push_back(list[key.second]);
    keys.clear();
  }
}

void MeshPass::DrawShadows(const RenderFrame& frame, FrameMatrices& m) {
  // Every instance of the frame goes up once: the lit ones shape after shape and level after
  // level, each level near to far, then the ground and the transparent ones.
  upload_.clear();
  std::size_t casters = 0;
  for (int s = 0; s < kShapeCount; ++s) {
    const auto& list = frame.opaque[static_cast<std::size_t>(s)];
    casters += list.size();
    for (std::uint32_t i = 0; i < list.size(); ++i) {
      const MeshInstance& instance = list[i];
      const float distance =
          std::max(glm::distance(Vec3(instance.model[3]), frame.camera.position), frame.camera.nearClip);
      const int detail =
          IsRound(s) ? DetailFor(RoundRadius(s, instance.model) * m.focalPixels / distance, kOutlineTolerance) : 0;
      byDetail_[static_cast<std::size_t>(detail)].emplace_back(distance, i);
    }
    AppendByDetail(list, s, drawn_);
  }
  groundFirst_ = upload_.size();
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
  // go at the level their size in shadow texels asks for, nearest the light first.
  const float texelSize = std::max(texel.x, texel.y);
  for (int s = 0; s < kShapeCount; ++s) {
    const auto& list = frame.opaque[static_cast<std::size_t>(s)];
    for (std::uint32_t i = 0; i < list.size(); ++i) {
      Vec3 center, extent;
      bounds(s, list[i].model, center, extent);
      if (center.x + extent.x < corner.x || center.x - extent.x > corner.x + size.x || center.y + extent.y < corner.y ||
          center.y - extent.y > corner.y + size.y || center.z + extent.z < nearZ || center.z - extent.z > farZ)
        continue;
      const int detail = IsRound(s) ? DetailFor(RoundRadius(s, list[i].model) / texelSize, kOutlineTolerance) : 0;
      byDetail_[static_cast<std::size_t>(detail)].emplace_back(center.z - extent.z, i);
    }
    AppendByDetail(list, s, casting_);
  }
  instances_.Upload(upload_.data(), upload_.size() * sizeof(MeshInstance));

  // The map is what the box and the casters in it make: where neither changed since it was
  // drawn (a menu or a pause over a still scene, a camera turning among the same casters), it
  // stands as it is.
  Fingerprint print;
  print.Add(m.lightViewProjection);
  for (const auto& levels : casting_)
    for (const Span& span : levels) {
      print.Add(span.count);
      print.AddArray(upload_.data() + span.first, span.count);
    }
  shadowsDrawn_ = true;
  if (mapDrawn_ && print.value() == mapPrint_) return;
  mapPrint_ = print.value();
  mapDrawn_ = true;

  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glViewport(0, 0, kShadowSize, kShadowSize);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  // The outermost texels stay clear, so what the lit pass samples past the map's edge is lit.
  glEnable(GL_SCISSOR_TEST);
  glScissor(1, 1, kShadowSize - 2, kShadowSize - 2);
  glEnable(GL_DEPTH_TEST);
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
  glDisable(GL_SCISSOR_TEST);
  if (finishMap_) glFinish();
}

void MeshPass::SetLitUniforms(const Program& p, const RenderFrame& frame, const FrameMatrices& m) {
  const EnvironmentView& env = frame.environment;
  glUseProgram(p.id());
  SetUniform(p.Uniform("uViewProjection"), m.viewProjection);
  SetUniform(p.Uniform("uCamera"), m.cameraPosition);
  SetUniform(p.Uniform("uToLight"), -glm::normalize(frame.light.direction));
  SetUniform(p.Uniform("uLightColor"), Vec3(frame.light.color) * frame.light.intensity);
  SetUniform(p.Uniform("uAmbientMiddle"), 0.5f * (Vec3(env.ambientSky) + Vec3(env.ambientGround)));
  SetUniform(p.Uniform("uAmbientTilt"), 0.5f * (Vec3(env.ambientSky) - Vec3(env.ambientGround)));
  SetFogAndShadow(p, frame, m);
}

void MeshPass::SetFogAndShadow(const Program& p, const RenderFrame& frame, const FrameMatrices& m) {
  const EnvironmentView& env = frame.environment;
  const float fogScale = 1.0f / std::max(env.fogEnd - env.fogStart, 1e-3f);
  SetUniform(p.Uniform("uFogColor"), Vec3(env.skyHorizon));
  SetUniform(p.Uniform("uFog"), Vec2(fogScale, -env.fogStart * fogScale));
  if (!shadowsDrawn_) return;
  SetUniform(p.Uniform("uShadowMatrix"), kClipToTexture * m.lightViewProjection);
  SetUniform(p.Uniform("uShadow"), 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, shadowTexture_);
}

void MeshPass::DrawOpaque(const RenderFrame& frame, const FrameMatrices& m) {
  const auto& lit = lit_[shadowsDrawn_ ? 1 : 0];
  SetLitUniforms(lit[1], frame, m);
  SetLitUniforms(lit[0], frame, m);
  glBindVertexArray(vao_);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LESS);
  glDisable(GL_BLEND);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);  // the world is left-handed: outward faces wind clockwise on screen
  // Near to far, so the depth test spares the pixels hidden behind what is already drawn: the
  // runs by their nearest instance, each run sorted near to far, the ground after them all.
  order_.clear();
  for (int s = 0; s < kShapeCount; ++s)
    for (int d = 0; d < kDetailLevels; ++d)
      if (const Span& span = drawn_[static_cast<std::size_t>(s)][static_cast<std::size_t>(d)]; span.count > 0)
        order_.push_back({span.nearest, static_cast<std::uint32_t>(s * kDetailLevels + d)});
  std::sort(order_.begin(), order_.end());
  GLuint bound = lit[0].id();
  for (const SortKey& key : order_) {
    const int s = static_cast<int>(key.second) / kDetailLevels, d = static_cast<int>(key.second) % kDetailLevels;
    const GLuint program = lit[IsRound(s) ? 0 : 1].id();
    if (program != bound) glUseProgram(bound = program);
    const Span& span = drawn_[static_cast<std::size_t>(s)][static_cast<std::size_t>(d)];
    DrawRange(static_cast<ShapeKind>(s), d, span.first, span.count);
  }
  if (!frame.environment.ground) return;

  // The ground faces straight up: its light is the same everywhere but for the shadow.
  const EnvironmentView& env = frame.environment;
  const Program& g = ground_[shadowsDrawn_ ? 1 : 0];
  const Vec3 toLight = -glm::normalize(frame.light.direction);
  const float ndl = std::max(toLight.y, 0.0f);
  const Vec3 colour(env.groundColor);
  glUseProgram(g.id());
  SetUniform(g.Uniform("uViewProjection"), m.viewProjection);
  SetUniform(g.Uniform("uCamera"), m.cameraPosition);
  SetUniform(g.Uniform("uShade"), colour * Vec3(env.ambientSky));
  SetUniform(g.Uniform("uSun"), colour * Vec3(frame.light.color) * (frame.light.intensity * ndl));
  SetFogAndShadow(g, frame, m);
  if (shadowsDrawn_) SetUniform(g.Uniform("uBias"), 0.004f + (0.001f - 0.004f) * ndl);
  DrawRange(ShapeKind::Plane, 0, groundFirst_, 1);
}

void MeshPass::DrawTransparent(const RenderFrame& frame, const FrameMatrices& m) {
  if (frame.transparentInstances.empty()) return;
  SetLitUniforms(lit_[shadowsDrawn_ ? 1 : 0][0], frame, m);
  glBindVertexArray(vao_);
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
