/*
 * Turns a scene into a picture in two steps that share one kept RenderFrame. Prepare gathers the
 * scene into it, builds the UI and may hash both; DrawPrepared computes the camera matrices and
 * runs the shadow, opaque, sky, transparent, strip and canvas passes in that order, so it needs a
 * Prepare before it. The hashes of the drawn frame become the ones the next Prepare compares with.
 * DrawPrepared also notes the picture's size and target, which ReadPixels and WritePng rely on.
 */
#include "host/render/scene_renderer.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <stb_image_write.h>

#include "host/core/time.h"
#include "host/render/detail/canvas_pass.h"
#include "host/render/detail/frame.h"
#include "host/render/detail/gather.h"
#include "host/render/detail/gl.h"
#include "host/render/detail/mesh_pass.h"
#include "host/render/detail/sky_pass.h"
#include "host/render/detail/strip_pass.h"

namespace host {

struct SceneRenderer::Impl {
  detail::Gather gather;
  detail::RenderFrame frame;
  detail::MeshPass meshes;
  detail::SkyPass sky;
  detail::StripPass strips;
  detail::CanvasPass canvas;
  GLuint fbo = 0, colour = 0, depth = 0;
  int width = 0, height = 0;  // the own target's size
  // The last frame drawn: its size and where it went (the window's back buffer or the own target).
  int drawnWidth = 0, drawnHeight = 0;
  bool drawnToWindow = false;

  // This body runs before the passes' own destructors, and the GL context must still be current
  // for it.
  ~Impl() {
    if (fbo) glDeleteFramebuffers(1, &fbo);
    if (colour) glDeleteRenderbuffers(1, &colour);
    if (depth) glDeleteRenderbuffers(1, &depth);
  }

  // The GL names are made once; a new size only gives the renderbuffers new storage. The early
  // return binds nothing, so the caller binds the framebuffer itself.
  void EnsureTarget(int w, int h) {
    if (fbo && w == width && h == height) return;
    if (!fbo) {
      glGenFramebuffers(1, &fbo);
      glGenRenderbuffers(1, &colour);
      glGenRenderbuffers(1, &depth);
    }
    width = w;
    height = h;
    glBindRenderbuffer(GL_RENDERBUFFER, colour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
  }
};

namespace {

// Everything the 3D passes read from the gathered frame; structs with padding field by field.
std::uint64_t WorldPrint(const detail::RenderFrame& frame) {
  // Padding bytes have no defined value, so hashing them could make two equal frames look
  // different. A field added to one of these structs has to keep it free of padding, and the size
  // here must follow.
  static_assert(
      sizeof(detail::MeshInstance) == 80 && sizeof(detail::StripVertex) == 36 && sizeof(detail::ReticleView) == 32,
      "no padding in what is hashed whole");
  detail::Fingerprint print;
  const detail::CameraView& c = frame.camera;
  print.Add(c.position), print.Add(c.rotation), print.Add(c.fieldOfView), print.Add(c.nearClip), print.Add(c.farClip);
  const detail::LightView& l = frame.light;
  print.Add(l.direction), print.Add(l.color), print.Add(l.intensity), print.Add(l.shadows);
  const detail::EnvironmentView& e = frame.environment;
  print.Add(e.skyTop), print.Add(e.skyHorizon), print.Add(e.ambientSky), print.Add(e.ambientGround);
  print.Add(e.fogStart), print.Add(e.fogEnd), print.Add(e.ground), print.Add(e.groundHeight), print.Add(e.groundColor);
  for (const auto& list : frame.opaque) print.Add(list);
  print.Add(frame.transparentInstances);
  print.Add(frame.transparentShapes);
  print.Add(frame.stripVertices);
  print.Add(frame.stripBatches.size());
  for (const detail::StripBatch& b : frame.stripBatches)
    print.Add(b.first), print.Add(b.count), print.Add(b.additive), print.Add(b.softDisc);
  print.Add(frame.reticles);
  return print.value();
}

// Crossing the view faster than this (about 30 pixels a second on a phone held upright),
// particles (confetti, a blast) need every frame; slower ones (a sight's glow far off) drift.
constexpr float kFastParticle = 0.04f;  // radians a second

}  // namespace

// Constructor and destructor are defined here because unique_ptr needs the complete Impl to
// destroy it.
SceneRenderer::SceneRenderer() : impl_(std::make_unique<Impl>()) {}
SceneRenderer::~SceneRenderer() = default;

std::unique_ptr<SceneRenderer> SceneRenderer::Create(std::string& error) {
#ifndef __EMSCRIPTEN__  // a WebGL2 context is the browser's whole offer
  // epoxy gives the version as ten times the major number plus the minor: 33 is 3.3, and 4.5 comes
  // as 45.
  if (epoxy_gl_version() < 33) {
    error = "OpenGL 3.3 is needed; the context offers " + std::to_string(epoxy_gl_version() / 10) + "." +
            std::to_string(epoxy_gl_version() % 10);
    return nullptr;
  }
#endif
  std::unique_ptr<SceneRenderer> r(new SceneRenderer());
  Impl& impl = *r->impl_;
  // The chain stops at the first pass that fails, so error keeps that pass's reason.
  if (!impl.meshes.Init(error) || !impl.sky.Init(error) || !impl.strips.Init(error) || !impl.canvas.Init(error))
    return nullptr;
  if (GLenum e = glGetError(); e != GL_NO_ERROR) {
    error = "OpenGL error " + std::to_string(e) + " while setting up the renderer";
    return nullptr;
  }
  return r;
}

void SceneRenderer::Draw(const Scene& scene, const Vec2& screen, int framebufferWidth, int framebufferHeight) {
  Prepare(scene, screen, framebufferWidth, framebufferHeight, false);
  DrawPrepared();
}

SceneRenderer::Change SceneRenderer::Prepare(const Scene& scene, const Vec2& screen, int framebufferWidth,
                                             int framebufferHeight, bool compare) {
  Impl& impl = *impl_;
  // At least one pixel each way: the aspect ratio divides by the height, and a minimised window
  // may report 0.
  const int w = framebufferWidth > 0 ? framebufferWidth : 1;
  const int h = framebufferHeight > 0 ? framebufferHeight : 1;
  detail::RenderFrame& frame = impl.frame;
  impl.gather.Run(scene, screen, frame);
  // Masked before hashing, so switching shadows off under a light that casts them shows up as a
  // change of the world.
  frame.light.shadows = frame.light.shadows && shadows_;
  impl.canvas.Build(frame, screen, w, h, Time::unscaledDeltaTime());
  preparedWidth_ = w;
  preparedHeight_ = h;

  compared_ = compare;
  // The prepared hashes are stale on this path; compared_ being false keeps DrawPrepared from
  // offering them for the next comparison.
  if (!compare) return Change::Screen;
  // The joystick is drawn with the UI, so it counts as the screen.
  detail::Fingerprint print;
  print.Add(w), print.Add(h), print.Add(screen);
  const detail::JoystickView& j = frame.joystick;
  print.Add(j.visible), print.Add(j.center), print.Add(j.direction), print.Add(j.radius);
  impl.canvas.AddTo(print);
  preparedScreen_ = print.value();
  preparedWorld_ = WorldPrint(frame);
  // Screen is tested first because it outranks World: a particle at 0.05 radians a second gives
  // Screen even where only the world's hash differs.
  if (!drawnOnce_ || preparedScreen_ != drawnScreen_ || frame.fastestParticle > kFastParticle) return Change::Screen;
  return preparedWorld_ != drawnWorld_ ? Change::World : Change::None;
}

void SceneRenderer::DrawPrepared() {
  Impl& impl = *impl_;
  const int w = preparedWidth_, h = preparedHeight_;
  const detail::RenderFrame& frame = impl.frame;
  // Taken over only here, so a prepared frame that is skipped does not count as drawn, and small
  // changes keep being measured against the picture last drawn.
  drawnScreen_ = preparedScreen_;
  drawnWorld_ = preparedWorld_;
  drawnOnce_ = compared_;  // a frame drawn unhashed leaves nothing to compare the next with

  detail::FrameMatrices m;
  const detail::CameraView& cam = frame.camera;
  const Vec3 forward = cam.rotation * Vec3(0.0f, 0.0f, 1.0f);
  const Vec3 up = cam.rotation * Vec3(0.0f, 1.0f, 0.0f);
  // Left-handed, looking along the camera's own +z, with clip depth from -1 to 1 as OpenGL expects
  // by default.
  m.view = glm::lookAtLH(cam.position, cam.position + forward, up);
  m.projection = glm::perspectiveLH_NO(glm::radians(cam.fieldOfView), static_cast<float>(w) / static_cast<float>(h),
                                       cam.nearClip, cam.farClip);
  m.viewProjection = m.projection * m.view;
  m.cameraPosition = cam.position;
  // The size in pixels of one unit seen at distance one: a height of 1920 and a 60 degree field of
  // view give 960 / tan(30°), about 1663.
  m.focalPixels = 0.5f * static_cast<float>(h) / std::tan(glm::radians(cam.fieldOfView) * 0.5f);

  // Comes before the target and viewport are set, so those the picture needs are in force for the
  // passes below.
  impl.meshes.DrawShadows(frame, m);

  // Straight into the window where the frame is the window's size: no copy of every pixel.
  const bool toWindow = windowDepth_ && w == windowWidth_ && h == windowHeight_;
  if (toWindow) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  } else {
    impl.EnsureTarget(w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, impl.fbo);
  }
  glViewport(0, 0, w, h);
  // glClear obeys the depth mask: with writes off, the old depth would stay.
  glDepthMask(GL_TRUE);
  // The sky covers every pixel the meshes leave, or leaves the plain horizon to the clear.
  // Depth and stencil go together: llvmpipe fills them in one pass instead of keeping the
  // stencil word by word.
  GLbitfield clear = GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
  if (impl.sky.Plan(frame, m)) {
    const Color& horizon = frame.environment.skyHorizon;
    glClearColor(horizon.x, horizon.y, horizon.z, 1.0f);
    // The colour mask limits glClear too, so all channels are opened first.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    clear |= GL_COLOR_BUFFER_BIT;
  }
  glClear(clear);
  // The sky fills in behind the opaque meshes' depth; what blends comes after it, to mix with a
  // finished background, and the UI goes on top.
  impl.meshes.DrawOpaque(frame, m);
  impl.sky.Draw(frame, m);
  impl.meshes.DrawTransparent(frame, m);
  impl.strips.Draw(frame, m);
  impl.canvas.Draw(w, h);

  if (!toWindow) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, impl.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
  impl.drawnWidth = w;
  impl.drawnHeight = h;
  impl.drawnToWindow = toWindow;

  // The ground is not in the instance lists, so it is added as one mesh.
  counts_.meshes = static_cast<int>(frame.transparentInstances.size()) + (frame.environment.ground ? 1 : 0);
  for (const auto& list : frame.opaque) counts_.meshes += static_cast<int>(list.size());
  counts_.stripVertices = static_cast<int>(frame.stripVertices.size());
  counts_.shadows = frame.light.shadows;
}

void SceneRenderer::Finish() { glFinish(); }

// The depth check runs once, at the first real size, and its result is kept. A size of 0 x 0 turns
// direct drawing off, as a prepared frame is at least 1 x 1 and never matches it.
void SceneRenderer::SetWindow(int width, int height) {
  if (!windowChecked_ && width > 0 && height > 0) {
    // A window without a depth buffer keeps to the own target, and the copy.
    windowChecked_ = true;
    GLint bits = 0;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE, &bits);
    // If the query fails, bits stays 0 and frames go through the own target.
    windowDepth_ = glGetError() == GL_NO_ERROR && bits >= 16;
  }
  windowWidth_ = width;
  windowHeight_ = height;
}

std::string SceneRenderer::DriverName() {
  // glGetString may return null, which std::string must not be built from.
  const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  return std::string(renderer ? renderer : "unknown renderer") + ", OpenGL " + (version ? version : "?");
}

// Before the first frame the size is 0 x 0 and rgba comes back empty.
void SceneRenderer::ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) const {
  const Impl& impl = *impl_;
  width = impl.drawnWidth;
  height = impl.drawnHeight;
  rgba.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
  if (width == 0 || height == 0) return;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, impl.drawnToWindow ? 0 : impl.fbo);
  if (impl.drawnToWindow) glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  // GL's rows run bottom-up; images top-down.
  const std::size_t row = static_cast<std::size_t>(width) * 4;
  std::vector<std::uint8_t> swap(row);
  // Swaps rows from both ends inwards; with 5 rows, 0 and 4 then 1 and 3 change places and row 2
  // stays.
  for (int y = 0; y < height / 2; ++y) {
    std::uint8_t* a = rgba.data() + static_cast<std::size_t>(y) * row;
    std::uint8_t* b = rgba.data() + static_cast<std::size_t>(height - 1 - y) * row;
    std::copy(a, a + row, swap.data());
    std::copy(b, b + row, a);
    std::copy(swap.data(), swap.data() + row, b);
  }
  for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;  // the picture is opaque
}

bool SceneRenderer::WritePng(const std::string& path, std::string& error) const {
  std::vector<std::uint8_t> rgba;
  int width = 0, height = 0;
  ReadPixels(rgba, width, height);
  if (width == 0 || height == 0) {
    error = "nothing has been drawn yet";
    return false;
  }
  // The last argument is the bytes from one row to the next; a result of 0 means failure.
  if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
    error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace host
