/*
 * Turns a frame's canvases, joystick and reticles into one Dear ImGui background list and draws it
 * with three small GL programs. Init must succeed first, with a GL context current; Build then
 * fills the list and, in step with it, shapes_, one entry per vertex. AddTo hashes that result and
 * Draw renders it, so both need a Build before them. Drawing splits each command into runs of
 * triangles by their shapes_ entries and switches program between runs, which keeps overlapping
 * widgets in the order they were added.
 */
#include "host/render/detail/canvas_pass.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <iostream>

#include <imgui.h>
#include <stb_image.h>

#include "host/core/game_object.h"
#include "host/ui/button.h"
#include "host/ui/canvas.h"
#include "host/ui/image.h"
#include "host/ui/text.h"
#include "host/ui/texture.h"
#include "host/ui/ui_pointer.h"

namespace host::detail {
namespace {

// Positions arrive in framebuffer pixels with y down, and clip space has y up, hence the flip: on
// an 800 pixel wide screen x = 200 becomes -0.5, and y = 0 becomes 1, the top edge.
const char* kVertex = ORBIT_GLSL_HEADER R"(layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aShape;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
flat out vec4 vShape;
void main() {
  vUv = aUv;
  vColor = aColor;
  vShape = aShape;
  gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// Three programs, since llvmpipe runs both sides of a branch and every pixel pays for what its
// program does: flat colour; shapes, each one quad (vShape: a rounded box's half size, its
// corner radius, a ring's width) whose uv is the point's offset from its centre in pixels, its
// coverage the distance to its edge, the half-pixel ramp the polygons' antialiased fringe gave;
// and glyphs and images. The font atlas has one channel, its glyphs' coverage, read as the
// alpha of white (WebGL2 has no texture swizzle to do it for us).
const char* kFillFragment = ORBIT_GLSL_HEADER R"(in vec4 vColor;
out vec4 outColor;
void main() { outColor = vColor; }
)";

// d is the signed distance to the rounded edge, negative inside. For half size (50, 20) and radius
// 5, the point (50, 0) gives q = (5, -15), d = 5 + 0 - 5 = 0 and half coverage. A ring folds d
// around the edge, so a width of 4 covers 2 pixels to either side.
const char* kShapeFragment = ORBIT_GLSL_HEADER R"(in vec2 vUv;
in vec4 vColor;
flat in vec4 vShape;
out vec4 outColor;
void main() {
  vec2 q = abs(vUv) - vShape.xy + vShape.z;
  float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vShape.z;
  if (vShape.w > 0.0) d = abs(d) - 0.5 * vShape.w;
  float cover = clamp(0.5 - d, 0.0, 1.0);
  if (cover <= 0.0) discard;
  outColor = vec4(vColor.rgb, vColor.a * cover);
}
)";

const char* kTexturedFragment = ORBIT_GLSL_HEADER R"(in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform int uCoverage;
out vec4 outColor;
void main() {
  vec4 texel = texture(uTexture, vUv);
  outColor = vColor * (uCoverage != 0 ? vec4(1.0, 1.0, 1.0, texel.r) : texel);
}
)";

// What a vertex of the shaped list draws with: shapes and flat fills need no texture.
constexpr CanvasPass::Shape kFlat{-1.0f, 0.0f, 0.0f, 0.0f};

ImU32 ToU32(const Color& c) { return ImGui::ColorConvertFloat4ToU32(ImVec4(c.x, c.y, c.z, c.w)); }

// The GL name travels inside Dear ImGui's pointer-typed texture id and is never dereferenced; AsIm
// and AsGl must stay exact inverses.
GLuint AsGl(ImTextureID id) { return static_cast<GLuint>(reinterpret_cast<std::uintptr_t>(id)); }
ImTextureID AsIm(GLuint id) { return reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(id)); }

// Whether node is `root` or lies below it.
bool Below(const Node& node, const Node& root) {
  // The walk starts at the node itself, so root counts as below itself.
  for (const Node* n = &node; n; n = n->parent())
    if (n == &root) return true;
  return false;
}

bool Readable(const char* path) {
  std::FILE* f = std::fopen(path, "rb");
  if (!f) return false;
  std::fclose(f);
  return true;
}

}  // namespace

// Needs the GL context still current. The null check matters: DestroyContext(nullptr) would
// destroy whichever Dear ImGui context is current, even if this pass had never created one.
CanvasPass::~CanvasPass() {
  if (context_) ImGui::DestroyContext(context_);
  if (fontTexture_) glDeleteTextures(1, &fontTexture_);
  for (GLuint t : textures_)
    if (t) glDeleteTextures(1, &t);
}

bool CanvasPass::Init(std::string& error) {
  // Checked up front because Dear ImGui asserts on a font file it cannot open, whereas this gives
  // the caller a message.
  for (const char* path : {kFontPath, kBoldFontPath}) {
    if (!Readable(path)) {
      error = std::string("cannot read the UI font ") + path + " (Debian package fonts-dejavu-core)";
      return false;
    }
  }
  if (!fill_.Build("canvas", kVertex, kFillFragment, error) ||
      !shaped_.Build("shaped canvas", kVertex, kShapeFragment, error) ||
      !textured_.Build("textured canvas", kVertex, kTexturedFragment, error))
    return false;

  context_ = ImGui::CreateContext();
  ImGui::SetCurrentContext(context_);
  ImGuiIO& io = ImGui::GetIO();
  // Null names keep Dear ImGui from writing its settings and log files into the working directory.
  io.IniFilename = nullptr;
  io.LogFilename = nullptr;
  io.BackendRendererName = "orbit-strike";
  // Promises that the renderer honours each command's VtxOffset. With 16-bit indices Dear ImGui
  // can then carry a list past 65,536 vertices by starting a command with a new offset.
  io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;

  ImFontConfig config;
  config.OversampleH = 1;
  config.OversampleV = 1;
  config.PixelSnapH = true;
  // All eight fonts share one atlas, so text of mixed sizes and weights needs no texture change.
  // The indices here are the ones FontFor looks up.
  for (int bold = 0; bold < 2; ++bold)
    for (int i = 0; i < kFontSizes; ++i)
      fonts_[bold][i] = io.Fonts->AddFontFromFileTTF(bold ? kBoldFontPath : kFontPath, fontPixels_[i], &config,
                                                     io.Fonts->GetGlyphRangesDefault());
  unsigned char* pixels = nullptr;
  int width = 0, height = 0;
  io.Fonts->GetTexDataAsAlpha8(&pixels, &width, &height);
  if (!pixels) {
    error = "the UI font atlas could not be built";
    return false;
  }
  glGenTextures(1, &fontTexture_);
  glBindTexture(GL_TEXTURE_2D, fontTexture_);
  // Atlas rows are tightly packed single bytes. Under GL's default alignment of 4, a width of 510
  // would be read as rows of 512 and the glyphs would shear.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // Text commands carry this id from now on, and RenderDrawData compares against it to choose
  // coverage sampling. The pixels can be freed next because glTexImage2D has already copied them.
  io.Fonts->SetTexID(AsIm(fontTexture_));
  io.Fonts->ClearTexData();

  glGenVertexArrays(1, &vao_);
  glBindVertexArray(vao_);
  vertices_.Create();
  indices_.Create();
  glBindBuffer(GL_ARRAY_BUFFER, vertices_.id());
  // The element buffer binding is recorded in the vertex array, so it has to be made while vao_ is
  // bound.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_.id());
  shapeBuffer_.Create();
  for (GLuint a = 0; a < 4; ++a) glEnableVertexAttribArray(a);
  PointVertices(0);
  glBindVertexArray(0);
  return true;
}

// Points the vertex attributes at the list's vertex `first`: how a draw starts past a list's
// first 64K vertices without base-vertex draws, which WebGL2 lacks.
void CanvasPass::PointVertices(unsigned int first) {
  // Offsets are in bytes and each buffer has its own stride: with vertices of 20 bytes and shapes
  // of 16, first = 65,536 starts at byte 1,310,720 in one and 1,048,576 in the other.
  const std::size_t base = static_cast<std::size_t>(first) * sizeof(ImDrawVert);
  glBindBuffer(GL_ARRAY_BUFFER, vertices_.id());
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert),
                        reinterpret_cast<void*>(base + IM_OFFSETOF(ImDrawVert, pos)));
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert),
                        reinterpret_cast<void*>(base + IM_OFFSETOF(ImDrawVert, uv)));
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ImDrawVert),
                        reinterpret_cast<void*>(base + IM_OFFSETOF(ImDrawVert, col)));
  // glVertexAttribPointer captures the array buffer bound at the time of the call, so the shape
  // buffer must be bound before attribute 3 is pointed.
  glBindBuffer(GL_ARRAY_BUFFER, shapeBuffer_.id());
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(Shape),
                        reinterpret_cast<void*>(static_cast<std::size_t>(first) * sizeof(Shape)));
}

// The first resize gives zero entries to textured vertices added since the last mark, the second
// marks the new ones. With 8 entries, text up to vertex 20 and a fill of 4, entries 8 to 19 become
// textured and 20 to 23 flat. Skipping the first step would mark the text as flat too.
template <typename Add>
void CanvasPass::Flat(ImDrawList& list, const Add& add) {
  const auto before = static_cast<std::size_t>(list.VtxBuffer.Size);
  add();
  shapes_.resize(before, Shape{});
  shapes_.resize(static_cast<std::size_t>(list.VtxBuffer.Size), kFlat);
}

// One quad for a rounded box, a disc or a ring, its edge found per pixel: a handful of
// triangles' worth of setup where the polygon and its fringe took 50 to 300.
void CanvasPass::AddShape(ImDrawList& list, const ImVec2& centre, const ImVec2& half, float radius, float ring,
                          ImU32 color) {
  // Besides drawing nothing, a half width of 0 or less must not get into shapes_, where 0 means
  // textured and a negative value flat colour.
  if ((color & IM_COL32_A_MASK) == 0 || half.x <= 0.0f || half.y <= 0.0f) return;
  // Half of a ring's width lies outside the edge, and the quad must hold that plus the ramp: a
  // plain disc of radius 20 gets a half side of 21, and with a ring of 4 it gets 23.
  const float reach = (ring > 0.0f ? 0.5f * ring : 0.0f) + 1.0f;  // past the edge the ramp ends at 0.5
  const ImVec2 e(half.x + reach, half.y + reach);
  list.PrimReserve(6, 4);
  // The uv carries the corner's offset from the centre in pixels; interpolated over the quad, it
  // hands the shader each pixel's own offset.
  list.PrimQuadUV(ImVec2(centre.x - e.x, centre.y - e.y), ImVec2(centre.x + e.x, centre.y - e.y),
                  ImVec2(centre.x + e.x, centre.y + e.y), ImVec2(centre.x - e.x, centre.y + e.y), ImVec2(-e.x, -e.y),
                  ImVec2(e.x, -e.y), ImVec2(e.x, e.y), ImVec2(-e.x, e.y), color);
  // The resize covers any textured vertices still without an entry as well as the four just added;
  // the fill then overwrites only those four.
  shapes_.resize(static_cast<std::size_t>(list.VtxBuffer.Size), Shape{});
  std::fill(shapes_.end() - 4, shapes_.end(), Shape{half.x, half.y, std::max(0.0f, radius), ring});
}

// Relies on fontPixels_ being in ascending order. The 5% tolerance lets a text slightly above a
// baked size use it: 42 pixels asks for 39.9 and gets the 40 font, while 43 asks for 40.85 and
// gets the 64.
ImFont* CanvasPass::FontFor(float pixels, bool bold) const {
  for (int i = 0; i < kFontSizes; ++i)
    if (fontPixels_[i] >= pixels * 0.95f) return fonts_[bold ? 1 : 0][i];
  // Texts too large for every baked size are enlarged from the biggest one.
  return fonts_[bold ? 1 : 0][kFontSizes - 1];
}

// Loads an image when it is first drawn and returns 0 for no image or an unreadable one, which
// callers draw as plain colour. Needs the GL context current.
GLuint CanvasPass::TextureFor(std::uint32_t id) {
  if (id == 0) return 0;
  if (textures_.size() < id) {
    textures_.resize(id, 0);
    textureTried_.resize(id, false);
  }
  const std::size_t at = id - 1;
  if (textureTried_[at]) return textures_[at];
  // Marked before loading, so a failed image is neither decoded nor warned about again in later
  // frames.
  textureTried_[at] = true;
  const std::string& path = Textures::Path(TextureId{id});
  int w = 0, h = 0, channels = 0;
  // The final 4 forces four channels whatever the file holds, matching the GL_RGBA upload below.
  unsigned char* pixels = stbi_load(path.c_str(), &w, &h, &channels, 4);
  if (!pixels) {
    std::cerr << "orbit-strike: cannot read the image " << path << ": " << stbi_failure_reason()
              << "; drawing plain colour\n";
    return 0;
  }
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // Clamping stops linear filtering at the border from blending in the opposite edge of the image.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  stbi_image_free(pixels);
  textures_[at] = texture;
  return texture;
}

void CanvasPass::AddWidget(ImDrawList& list, const GameObject& object, const Rect& rect, float scale, float height) {
  // Widget rectangles have y up from the bottom, the draw list y down from the top, so max.y gives
  // the upper edge. At scale 2 and height 1000, y from 100 to 150 becomes 700 to 800.
  const ImVec2 lo(rect.min.x * scale, height - rect.max().y * scale);
  const ImVec2 hi(rect.max().x * scale, height - rect.min.y * scale);

  if (const Image* image = object.GetComponent<Image>(); image && image->enabled()) {
    Color color = image->color;
    // The tint is applied to a local copy, so the image's own colour returns as soon as the button
    // is no longer held.
    if (const Button* b = object.GetComponent<Button>(); b && b == UiPointer::held()) color *= b->pressedTint;
    float fill = image->type == Image::Type::Filled ? image->fillAmount() : 1.0f;
    // Filling runs from the left, and the texture's u range is cut by the same fraction: at 0.25 a
    // 200 pixel image shows its first 50 pixels, cropped and not squeezed.
    ImVec2 end(lo.x + (hi.x - lo.x) * fill, hi.y);
    // Limited by the full box here and by the filled part further down. A 200 by 16 bar with a
    // corner of 10 gets 8; filled to 12 pixels wide, it gets 5. AddShape raises a negative result
    // to 0.
    const float rounding = std::min(image->cornerRadius * scale, 0.5f * std::min(hi.x - lo.x, hi.y - lo.y));
    if (fill > 0.0f && color.w > 0.0f) {
      if (GLuint texture = TextureFor(image->texture.value))
        list.AddImageRounded(AsIm(texture), lo, end, ImVec2(0.0f, 0.0f), ImVec2(fill, 1.0f), ToU32(color), rounding);
      else if (rounding > 0.0f)
        // Rounded as Dear ImGui rounds: at most a pixel short of half the side.
        AddShape(list, ImVec2((lo.x + end.x) * 0.5f, (lo.y + end.y) * 0.5f),
                 ImVec2((end.x - lo.x) * 0.5f, (end.y - lo.y) * 0.5f),
                 std::min({rounding, 0.5f * (end.x - lo.x) - 1.0f, 0.5f * (end.y - lo.y) - 1.0f}), 0.0f, ToU32(color));
      else
        Flat(list, [&] { list.AddRectFilled(lo, end, ToU32(color)); });
    }
  }

  // Text comes after the image of the same object, so a label lies on top of its button's face.
  if (const Text* text = object.GetComponent<Text>(); text && text->enabled() && !text->text.empty()) {
    const float pixels = text->fontSize * scale;
    ImFont* font = FontFor(pixels, text->bold);
    const char* begin = text->text.c_str();
    const char* end = begin + text->text.size();
    int lines = 1;
    for (const char* c = begin; c < end; ++c) lines += *c == '\n';
    // A 20 pixel font gives lines of 23, so two centred lines make a block of 46 in a 100 pixel
    // box and start at 27. Half the 3 pixel surplus is then added, putting the first line at 28.5.
    const float lineHeight = pixels * 1.15f;
    const float block = lineHeight * static_cast<float>(lines);
    float y = text->vertical == Text::Align::Start ? lo.y
              : text->vertical == Text::Align::End ? hi.y - block
                                                   : (lo.y + hi.y - block) * 0.5f;
    y += (lineHeight - pixels) * 0.5f;
    const ImU32 color = ToU32(text->color);
    // The shadow's alpha follows the text's, so both fade together.
    const ImU32 shade = ToU32(Color(0.0f, 0.0f, 0.0f, 0.45f * text->color.w));
    const float offset = std::max(1.0f, pixels * 0.05f);
    // The test includes end so that an empty last line after a trailing newline still takes its
    // turn, matching the count in lines. The last line has stop == end, which moves line past end
    // and ends the loop.
    for (const char* line = begin; line <= end;) {
      const char* stop = line;
      while (stop < end && *stop != '\n') ++stop;
      const float width = font->CalcTextSizeA(pixels, FLT_MAX, 0.0f, line, stop).x;
      const float x = text->horizontal == Text::Align::Start ? lo.x
                      : text->horizontal == Text::Align::End ? hi.x - width
                                                             : (lo.x + hi.x - width) * 0.5f;
      // The shadow goes in first, as later vertices draw over earlier ones.
      if (text->shadow) list.AddText(font, pixels, ImVec2(x + offset, y + offset), shade, line, stop);
      list.AddText(font, pixels, ImVec2(x, y), color, line, stop);
      y += lineHeight;
      line = stop + 1;
    }
  }
}

void CanvasPass::AddJoystick(ImDrawList& list, const JoystickView& stick, float pixelScale, float height) {
  if (!stick.visible) return;
  const ImVec2 center(stick.center.x * pixelScale, height - stick.center.y * pixelScale);
  const float r = stick.radius * pixelScale;
  // The direction has y up, hence the minus; at length 1 the knob's centre sits exactly on the
  // rim.
  const ImVec2 knob(center.x + stick.direction.x * r, center.y - stick.direction.y * r);
  // A stroke is centred half a pixel inside the radius, as Dear ImGui strokes a circle.
  const float k = r * 0.42f;
  // Back to front: base disc, rim, knob, knob outline. For r = 60 the rim is 3 pixels wide and the
  // knob's radius is 25.2.
  AddShape(list, center, ImVec2(r, r), r, 0.0f, ToU32(Color(0.05f, 0.08f, 0.12f, 0.28f)));
  AddShape(list, center, ImVec2(r - 0.5f, r - 0.5f), r - 0.5f, std::max(2.0f, r * 0.05f),
           ToU32(Color(1.0f, 1.0f, 1.0f, 0.75f)));
  AddShape(list, knob, ImVec2(k, k), k, 0.0f, ToU32(Color(1.0f, 1.0f, 1.0f, 0.85f)));
  AddShape(list, knob, ImVec2(k - 0.5f, k - 0.5f), k - 0.5f, std::max(1.5f, r * 0.03f),
           ToU32(Color(0.1f, 0.15f, 0.25f, 0.6f)));
}

// A soft ring with a cross-hair: a dark halo under a bright line keeps it readable on the sky
// and on the ground alike, and the gaps at the centre leave the target itself in view.
void CanvasPass::AddReticle(ImDrawList& list, const ReticleView& reticle, const CameraView& camera, float width,
                            float height, float pixelScale) {
  // Undoing the camera's rotation and position gives a point whose z is the depth in front of the
  // camera.
  const Vec3 local = glm::inverse(camera.rotation) * (reticle.position - camera.position);
  // A target at or behind the near plane is skipped: dividing by a zero or negative depth would
  // give no position or a mirrored one.
  if (local.z <= camera.nearClip || height <= 0.0f) return;
  // Half the height the camera sees at that depth. With a 60 degree field of view and depth 10 it
  // is about 5.77, so a point 5.77 above the axis lands at y = 0, the top edge.
  const float halfHeight = std::tan(glm::radians(camera.fieldOfView) * 0.5f) * local.z;
  const float halfWidth = halfHeight * width / height;
  const ImVec2 c((local.x / halfWidth + 1.0f) * 0.5f * width, (1.0f - local.y / halfHeight) * 0.5f * height);
  const float r = 0.5f * reticle.diameter * pixelScale;
  const float line = std::max(2.0f, r * 0.1f);
  const Color halo(0.0f, 0.0f, 0.0f, 0.35f * reticle.color.w);
  const Color soft(reticle.color.x, reticle.color.y, reticle.color.z, 0.35f * reticle.color.w);
  const ImVec2 ring(r - 0.5f, r - 0.5f);
  // Widest first, so each narrower ring leaves a border of the one below: for r = 40 the widths
  // are 7, 5.5 and 4.
  AddShape(list, c, ring, ring.x, line + 3.0f, ToU32(halo));
  AddShape(list, c, ring, ring.x, line + 1.5f, ToU32(soft));
  AddShape(list, c, ring, ring.x, line, ToU32(reticle.color));
  // Each arm runs from 0.45 to 1.3 times the radius, across the ring: from 18 to 52 pixels out for
  // r = 40.
  for (const ImVec2 d : {ImVec2(1, 0), ImVec2(-1, 0), ImVec2(0, 1), ImVec2(0, -1)}) {
    const ImVec2 from(c.x + d.x * r * 0.45f, c.y + d.y * r * 0.45f), to(c.x + d.x * r * 1.3f, c.y + d.y * r * 1.3f);
    Flat(list, [&] {
      list.AddLine(from, to, ToU32(halo), line + 2.0f);
      list.AddLine(from, to, ToU32(reticle.color), line * 0.8f);
    });
  }
  AddShape(list, c, ImVec2(line * 0.8f, line * 0.8f), line * 0.8f, 0.0f, ToU32(reticle.color));
}

void CanvasPass::Build(const RenderFrame& frame, const Vec2& screen, int framebufferWidth, int framebufferHeight,
                       float deltaTime) {
  // Dear ImGui's current context is global state, so each public entry point selects this pass's
  // own before using it.
  ImGui::SetCurrentContext(context_);
  ImGuiIO& io = ImGui::GetIO();
  const float width = static_cast<float>(framebufferWidth);
  const float height = static_cast<float>(framebufferHeight);
  io.DisplaySize = ImVec2(width, height);
  // Dear ImGui asserts on a time step that is not positive, which a paused or first frame could
  // pass in.
  io.DeltaTime = deltaTime > 0.0f ? deltaTime : 1.0f / 60.0f;
  ImGui::NewFrame();
  ImDrawList& list = *ImGui::GetBackgroundDrawList();
  shapedList_ = &list;
  shapes_.clear();
  // Framebuffer pixels per screen unit, for example 2 when 1600 pixels show a screen 800 wide. The
  // scale below also takes in the canvas's own units.
  const float pixelScale = screen.x > 0.0f ? width / screen.x : 1.0f;
  const float scale = Canvas::ScaleFor(screen) * pixelScale;
  // An insertion sort keeps equal orders in enabling order without std::stable_sort's buffer.
  ordered_.assign(Canvas::All().begin(), Canvas::All().end());
  for (std::size_t i = 1; i < ordered_.size(); ++i)
    for (std::size_t j = i; j > 0 && ordered_[j - 1]->sortingOrder > ordered_[j]->sortingOrder; --j)
      std::swap(ordered_[j - 1], ordered_[j]);
  // The reticles go under the UI, or over the subtree a canvas names and under what follows it;
  // there the joystick goes with them, so an overlay (a pause) covers both.
  bool named = false;
  // Settled before any widget is added, because it decides whether the reticles go in now or wait
  // for their subtree.
  for (const Canvas* canvas : ordered_) named = named || canvas->reticlesOver.Get();
  bool reticlesDrawn = false;
  // Several places below may call this; the flag lets only the first one draw, so reticles appear
  // once a frame.
  const auto addReticles = [&] {
    if (reticlesDrawn) return;
    for (const ReticleView& reticle : frame.reticles)
      AddReticle(list, reticle, frame.camera, width, height, pixelScale);
    if (named) AddJoystick(list, frame.joystick, pixelScale, height);
    reticlesDrawn = true;
  };
  if (!named) addReticles();
  for (Canvas* canvas : ordered_) {
    const Node* over = canvas->reticlesOver.Get();
    bool inside = false;
    // Watches for the first widget outside the named subtree after one inside it. With widgets A,
    // B, C, D and B and C in the subtree, the reticles go in between C and D. This needs a
    // subtree's widgets to arrive in one unbroken stretch.
    canvas->ForEachWidget(screen, [&](const GameObject& object, const Rect& rect) {
      if (over && !reticlesDrawn) {
        const bool under = Below(object.node(), *over);
        if (inside && !under) addReticles();
        inside = under;
      }
      AddWidget(list, object, rect, scale, height);
    });
    // This also covers a named subtree that produced no widgets, and does nothing if the reticles
    // are already in.
    if (over) addReticles();  // the named subtree ended the canvas
  }
  if (!named) AddJoystick(list, frame.joystick, pixelScale, height);
  ImGui::Render();
  // Gives entries to textured vertices added after the last shape or fill. RenderDrawData ignores
  // shapes_ altogether if it is shorter than the vertex list.
  shapes_.resize(static_cast<std::size_t>(list.VtxBuffer.Size), Shape{});
}

void CanvasPass::AddTo(Fingerprint& print) const {
  ImGui::SetCurrentContext(context_);
  const ImDrawData& data = *ImGui::GetDrawData();
  // These arrays are hashed as raw bytes, and padding bytes with arbitrary contents could make
  // equal frames hash differently. Commands are added field by field instead.
  static_assert(sizeof(ImDrawVert) == 20 && sizeof(ImVec4) == 16 && sizeof(Shape) == 16,
                "no padding in what is hashed whole");
  print.Add(data.CmdListsCount);
  print.AddArray(shapes_.data(), shapes_.size());
  for (int n = 0; n < data.CmdListsCount; ++n) {
    const ImDrawList& cmds = *data.CmdLists[n];
    print.AddArray(cmds.VtxBuffer.Data, static_cast<std::size_t>(cmds.VtxBuffer.Size));
    print.AddArray(cmds.IdxBuffer.Data, static_cast<std::size_t>(cmds.IdxBuffer.Size));
    for (const ImDrawCmd& cmd : cmds.CmdBuffer) {
      print.Add(cmd.ClipRect);
      print.Add(cmd.TextureId);
      print.Add(cmd.VtxOffset);
      print.Add(cmd.IdxOffset);
      print.Add(cmd.ElemCount);
      print.Add(cmd.UserCallback != nullptr);
    }
  }
}

void CanvasPass::Draw(int framebufferWidth, int framebufferHeight) {
  ImGui::SetCurrentContext(context_);
  RenderDrawData(*ImGui::GetDrawData(), framebufferWidth, framebufferHeight);
}

void CanvasPass::RenderDrawData(const ImDrawData& data, int width, int height) {
  glViewport(0, 0, width, height);
  glEnable(GL_BLEND);
  glBlendEquation(GL_FUNC_ADD);
  // Alpha has its own factors so that the target's coverage adds up properly: half-opaque over
  // opaque stays 0.5 + 0.5 = 1, where using source alpha for both would leave 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_SCISSOR_TEST);
  const Vec2 screen(static_cast<float>(width), static_cast<float>(height));
  for (const Program* p : {&fill_, &shaped_}) {
    // glUniform calls act on the program in use, so each one must be made current before its
    // screen size is set.
    glUseProgram(p->id());
    SetUniform(p->Uniform("uScreen"), screen);
  }
  glUseProgram(textured_.id());
  SetUniform(textured_.Uniform("uScreen"), screen);
  SetUniform(textured_.Uniform("uTexture"), 0);
  const GLint coverage = textured_.Uniform("uCoverage");
  // Tracks the program in use, so that drawRun switches only when it changes; any glUseProgram
  // after this point has to update it.
  GLuint bound = textured_.id();
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vao_);
  const auto drawRun = [&bound](const Program& program, std::size_t first, std::size_t count) {
    // Empty runs do occur: a command that opens with a shape closes its initial textured run at
    // length 0.
    if (count == 0) return;
    if (program.id() != bound) glUseProgram(bound = program.id());
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count),
                   sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(first * sizeof(ImDrawIdx)));
  };
  for (int n = 0; n < data.CmdListsCount; ++n) {
    const ImDrawList& cmds = *data.CmdLists[n];
    vertices_.Upload(cmds.VtxBuffer.Data, static_cast<std::size_t>(cmds.VtxBuffer.Size) * sizeof(ImDrawVert));
    indices_.Upload(cmds.IdxBuffer.Data, static_cast<std::size_t>(cmds.IdxBuffer.Size) * sizeof(ImDrawIdx));
    // The shapes ride beside the vertices of the list they were built in; any other list's
    // vertices read the attribute's constant, no shape, and are all textured.
    const bool shaped = &cmds == shapedList_ && shapes_.size() >= static_cast<std::size_t>(cmds.VtxBuffer.Size);
    if (shaped) {
      glEnableVertexAttribArray(3);
      shapeBuffer_.Upload(shapes_.data(), static_cast<std::size_t>(cmds.VtxBuffer.Size) * sizeof(Shape));
    } else {
      glDisableVertexAttribArray(3);
      glVertexAttrib4f(3, 0.0f, 0.0f, 0.0f, 0.0f);
    }
    // A value no real offset takes, so the first command drawn from each list points the
    // attributes anew.
    unsigned int pointedAt = ~0u;
    for (const ImDrawCmd& cmd : cmds.CmdBuffer) {
      if (cmd.UserCallback || cmd.ElemCount == 0) continue;
      const ImVec4& clip = cmd.ClipRect;
      // An empty clip rectangle shows nothing, and a negative size would be a GL error in
      // glScissor.
      if (clip.z <= clip.x || clip.w <= clip.y) continue;
      // GL measures the scissor box from the bottom, so its y comes from the clip's lower edge: at
      // height 1000, a clip from 100 to 300 becomes y = 700 with height 200.
      glScissor(static_cast<GLint>(clip.x), static_cast<GLint>(static_cast<float>(height) - clip.w),
                static_cast<GLsizei>(clip.z - clip.x), static_cast<GLsizei>(clip.w - clip.y));
      const GLuint texture = AsGl(cmd.GetTexID());
      glBindTexture(GL_TEXTURE_2D, texture);
      // The coverage uniform belongs to the textured program, which the previous command's last
      // run may have replaced.
      if (bound != textured_.id()) glUseProgram(bound = textured_.id());
      SetUniform(coverage, texture == fontTexture_ ? 1 : 0);
      if (cmd.VtxOffset != pointedAt) {
        pointedAt = cmd.VtxOffset;
        PointVertices(pointedAt);
      }
      // Runs of triangles, each drawn with the program it needs (a triangle goes by its first
      // vertex: every vertex of one shape or fill has the same).
      const auto programFor = [&](std::size_t vertex) -> const Program& {
        if (!shaped) return textured_;
        const float half = shapes_[vertex].halfWidth;
        return half < 0.0f ? fill_ : half > 0.0f ? shaped_ : textured_;
      };
      std::size_t runStart = cmd.IdxOffset;
      const Program* run = &textured_;
      const std::size_t end = cmd.IdxOffset + cmd.ElemCount;
      for (std::size_t i = cmd.IdxOffset; i < end; i += 3) {
        // Indices count from the command's VtxOffset while shapes_ counts from the start of the
        // list, so the offset is added back for the lookup.
        const Program* program = &programFor(cmd.VtxOffset + cmds.IdxBuffer[static_cast<int>(i)]);
        if (program == run) continue;
        // Draws what has gathered before switching. With two textured triangles and then two of a
        // shape, the change shows at i = 6: indices 0 to 5 go out here and 6 to 11 after the loop.
        drawRun(*run, runStart, i - runStart);
        runStart = i;
        run = program;
      }
      drawRun(*run, runStart, end - runStart);
    }
  }
  // Left enabled, the scissor would also restrict later clears and draws to the last widget's
  // clip.
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
}

}  // namespace host::detail
