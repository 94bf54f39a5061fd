// One frame of the game drawn in a real (hidden) window: the main menu over the first level.
// Pixels prove the drawing: the sky at the top row, two blocks in their colours where their
// file puts them, the start button's colour inside its rectangle, a bar filled to its amount; and a warm frame is drawn
// without allocating. And where the aim reticle goes among a canvas's widgets, and what a
// prepared frame says changed since the last picture. Needs an X server (Xvfb
// with Mesa's software GL serves; scripts/test starts one); skipped where none can be had.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <new>
#include <filesystem>
#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <sstream>
#include <tuple>

#include "app/run.h"
#include "app/session.h"
#include "app/window.h"
#include "content/level/blocks.h"
#include "host/core/scene.h"
#include "host/fx/camera.h"
#include "host/fx/environment.h"
#include "host/fx/light.h"
#include "host/fx/mesh_renderer.h"
#include "host/fx/particle_system.h"
#include "host/input/input.h"
#include "host/input/joystick.h"
#include "host/render/scene_renderer.h"
#include "host/ui/button.h"
#include "host/ui/canvas.h"
#include "host/ui/image.h"
#include "host/ui/rect_node.h"
#include "tests/app/rendered_window.h"
#include "tests/support/headless_scene.h"

// Counts operator new while a frame is drawn (the driver's and ImGui's own mallocs are not
// ours to count). Under AddressSanitizer the allocator is the sanitizer's, so no count.
namespace {
bool gCounting = false;
long gAllocations = 0;
}  // namespace

#if defined(__SANITIZE_ADDRESS__)
#define ORBIT_COUNTS_ALLOCATIONS 0
#else
#define ORBIT_COUNTS_ALLOCATIONS 1
// Kept out of line, so the compiler never pairs an inlined free with a new it cannot see.
__attribute__((noinline)) void* operator new(std::size_t size) {
  if (gCounting) ++gAllocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
__attribute__((noinline)) void operator delete(void* p) noexcept { std::free(p); }
__attribute__((noinline)) void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#endif

namespace {

namespace fs = std::filesystem;

class WindowRender : public test_support::RenderedWindow {};

using host::Vec3;

struct Pixels {
  std::vector<std::uint8_t> rgba;
  int width = 0, height = 0;
  Vec3 At(int x, int yFromTop) const {
    const std::size_t i =
        (static_cast<std::size_t>(yFromTop) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    return Vec3(rgba[i], rgba[i + 1], rgba[i + 2]) / 255.0f;
  }
};

// The same view and projection the renderer makes from the first camera.
glm::vec2 Project(const host::Scene& scene, const Vec3& world, int width, int height) {
  const host::Camera* camera = nullptr;
  for (const host::Component* c : scene.liveComponents())
    if (!camera && c->isActiveAndEnabled()) camera = dynamic_cast<const host::Camera*>(c);
  EXPECT_NE(camera, nullptr);
  if (!camera) return glm::vec2(-1.0f);
  const host::Node& n = camera->node();
  const glm::mat4 view =
      glm::lookAtLH(n.position(), n.position() + n.rotation() * Vec3(0, 0, 1), n.rotation() * Vec3(0, 1, 0));
  const glm::mat4 projection = glm::perspectiveLH_NO(glm::radians(camera->fieldOfView), float(width) / float(height),
                                                     camera->nearClip, camera->farClip);
  const glm::vec4 clip = projection * view * glm::vec4(world, 1.0f);
  const glm::vec2 ndc = glm::vec2(clip) / clip.w;
  return glm::vec2((ndc.x * 0.5f + 0.5f) * float(width), (0.5f - ndc.y * 0.5f) * float(height));
}

// Lit and fogged, a surface keeps its hue: compared with each colour scaled to its brightest
// channel.
void ExpectHue(const Vec3& seen, const host::Color& colour, const char* what) {
  const Vec3 a = seen / std::max({seen.x, seen.y, seen.z, 1e-3f});
  const Vec3 c = Vec3(colour) / std::max({colour.x, colour.y, colour.z});
  EXPECT_LT(glm::length(a - c), 0.2f) << what << ": seen " << seen.x << "," << seen.y << "," << seen.z << " for "
                                      << colour.x << "," << colour.y << "," << colour.z;
}

TEST_F(WindowRender, TheMenuOverTheFirstLevelShowsSkyBlocksAndTheStartButton) {
  const fs::path prefs = fs::temp_directory_path() / ("orbit-render-" + std::to_string(::getpid()) + ".json");
  app::RunOptions options;
  options.prefs = prefs.string();
  // The fixture set: its first level has the two towers looked for below.
  options.levelsDir = ORBIT_SOURCE_DIR "/tests/support/levels";
  std::ostringstream err;
  app::RunInputs inputs;
  ASSERT_EQ(app::ReadRunInputs(options, inputs, err), app::kExitOk) << err.str();

  ASSERT_EQ(width, app::Window::kWidth);
  ASSERT_EQ(height, app::Window::kHeight);

  app::RunSetup setup;
  ASSERT_EQ(setup.Start(options, inputs, err), app::kExitOk) << err.str();
  {
    app::Session session(inputs, false, err);
    host::Scene& scene = session.scene();
    scene.draw = [&] { renderer->Draw(scene, host::Input::screenSize(), width, height); };
    // A bar a quarter full near the bottom of the screen, where nothing else is drawn on top.
    ASSERT_FALSE(host::Canvas::All().empty());
    host::GameObject& bar = scene.CreateObject("Bar", &host::Canvas::All()[0]->node());
    bar.AddComponent<host::RectNode>().SetFixed(host::Vec2(0.5f, 0.03f), host::Vec2(800.0f, 40.0f));
    host::Image& fill = bar.AddComponent<host::Image>(host::Color(1.0f, 0.0f, 1.0f, 1.0f));
    fill.type = host::Image::Type::Filled;
    fill.SetFillAmount(0.25f);
    // The splash overlay stays 0.1 s past the (here already finished) splash: draw after it.
    for (long long frame = 1; frame <= 12; ++frame) session.Frame(frame, app::kHeadlessFrameSeconds);
    Pixels p;
    renderer->ReadPixels(p.rgba, p.width, p.height);
    ASSERT_EQ(p.width, width);

    // The top row is sky: between the horizon's colour and the zenith's.
    const host::EnvironmentSettings& env = host::Environment::settings();
    const Vec3 sky = p.At(width / 2, 0);
    for (int c = 0; c < 3; ++c) {
      EXPECT_GE(sky[c], std::min(env.skyTop[c], env.skyHorizon[c]) - 0.03f) << c;
      EXPECT_LE(sky[c], std::max(env.skyTop[c], env.skyHorizon[c]) + 0.03f) << c;
    }

    // Two blocks of the first level, one from each tower, at their centres on screen.
    const content::LevelData& level = inputs.levels.front();
    ASSERT_GT(level.blocks.size(), 4u);
    for (int block : {1, 4}) {
      const content::BlockData& b = level.blocks[static_cast<std::size_t>(block)];
      const glm::vec2 at = Project(scene, b.position, width, height);
      ASSERT_TRUE(at.x >= 0 && at.y >= 0 && at.x < float(width) && at.y < float(height)) << b.id;
      ExpectHue(p.At(int(at.x), int(at.y)), content::BlockColor(level, block), b.id.c_str());
    }

    // The start button: its own colour at 30% across its rectangle, beside the label.
    const host::Button* start = nullptr;
    host::Rect rect;
    for (host::Canvas* canvas : host::Canvas::All())
      canvas->ForEachWidget(host::Input::screenSize(), [&](host::GameObject& o, const host::Rect& r) {
        if (o.name() == "StartButton") start = o.GetComponent<host::Button>(), rect = r;
      });
    ASSERT_NE(start, nullptr);
    const float scale = host::Canvas::ScaleFor(host::Input::screenSize());
    const int x = int((rect.min.x + rect.size.x * 0.3f) * scale);
    const int y = height - int(rect.center().y * scale);
    const Vec3 seen = p.At(x, y);
    const host::Color want = start->gameObject().GetComponent<host::Image>()->color;
    EXPECT_LT(glm::length(seen - Vec3(want)), 0.02f) << seen.x << "," << seen.y << "," << seen.z;

    // The bar is drawn to its fill amount: magenta over its first quarter, the world after it.
    // 800 x 40 canvas units at half scale: x 70..470, centred 28.8 pixels above the bottom.
    const int barY = height - 29;
    EXPECT_LT(glm::length(p.At(80, barY) - Vec3(1, 0, 1)), 0.02f);
    EXPECT_LT(glm::length(p.At(160, barY) - Vec3(1, 0, 1)), 0.02f);
    EXPECT_GT(glm::length(p.At(200, barY) - Vec3(1, 0, 1)), 0.5f);
    EXPECT_GT(glm::length(p.At(400, barY) - Vec3(1, 0, 1)), 0.5f);

    // Once warm, drawing a frame allocates nothing.
    gAllocations = 0;
    for (int i = 0; i < 10; ++i) {
      gCounting = true;
      renderer->Draw(scene, host::Input::screenSize(), width, height);
      gCounting = false;
    }
    if (ORBIT_COUNTS_ALLOCATIONS) {
      EXPECT_EQ(gAllocations, 0);
    }
    scene.draw = nullptr;
    setup.Finish(err);
  }
  fs::remove(prefs);
}

// The reticle goes under the whole UI, unless its canvas names a subtree: then over that
// subtree's widgets (a HUD, a hint's hand) and under the widgets after it (an overlay); the
// joystick goes over all, or with the reticle.
TEST_F(WindowRender, TheReticleDrawsOverTheSubtreeItsCanvasNamesAndUnderWhatFollows) {
  test_support::HeadlessScene fixture;
  fixture.Make<host::Camera>("Camera");
  const host::Color red(1.0f, 0.0f, 0.0f, 1.0f), blue(0.0f, 0.0f, 1.0f, 1.0f), green(0.0f, 1.0f, 0.0f, 1.0f);
  host::GameObject& aim = fixture.Create("Aim");
  aim.node().SetPosition(Vec3(0.0f, 0.0f, 5.0f));
  aim.AddComponent<host::SpriteRenderer>(red, host::SpriteStyle::Reticle);
  host::GameObject& ui = fixture.Create("UI");
  host::Canvas& canvas = ui.AddComponent<host::Canvas>();
  ui.AddComponent<host::RectNode>().SetStretch();
  host::GameObject& hud = fixture.Create("Hud", &ui.node());
  hud.AddComponent<host::RectNode>().SetStretch();
  host::GameObject& hint = fixture.Create("Hint", &hud.node());
  hint.AddComponent<host::RectNode>().SetFixed(host::Vec2(0.5f), host::Vec2(300.0f));
  hint.AddComponent<host::Image>(blue);
  host::GameObject& overlay = fixture.Create("Overlay", &ui.node());
  overlay.AddComponent<host::RectNode>().SetFixed(host::Vec2(0.5f), host::Vec2(300.0f));
  overlay.AddComponent<host::Image>(green);
  fixture.Step();

  struct Case {
    bool named, overlay;
    host::Color centre;
    const char* what;
  };
  const Case cases[] = {
      {false, false, blue, "under the UI by default"},
      {true, false, red, "over the named HUD"},
      {true, true, green, "under the overlay that follows it"},
  };
  const auto look = [&](const Case* begin, const Case* end, int yFromTop) {
    for (const Case* c = begin; c != end; ++c) {
      canvas.reticlesOver = c->named ? &hud.node() : nullptr;
      overlay.SetActive(c->overlay);
      renderer->Draw(fixture.scene(), host::Vec2(float(width), float(height)), width, height);
      Pixels p;
      renderer->ReadPixels(p.rgba, p.width, p.height);
      const Vec3 seen = p.At(width / 2, yFromTop);
      EXPECT_LT(glm::length(seen - Vec3(c->centre)), 0.05f)
          << c->what << ": seen " << seen.x << "," << seen.y << "," << seen.z;
    }
  };
  look(std::begin(cases), std::end(cases), height / 2);  // the reticle's centre dot

  // A finger held 30 px right of and below the centre, inside the box and the ring, off the
  // cross-hair: the joystick's knob (near white)
  // shows there, over everything by default, else with the reticle, under the overlay.
  fixture.Create("Joystick").AddComponent<host::Joystick>();
  const host::Vec2 finger(float(width) / 2 + 30.0f, float(height) / 2 - 30.0f);  // origin bottom-left
  host::Input::FeedPointer(finger, true);
  host::Input::Latch();
  host::Input::FeedPointer(finger, true);
  host::Input::Latch();
  struct Knob {
    bool named, overlay, knobOnTop;
    const char* what;
  };
  for (const Knob& k :
       {Knob{false, true, true, "the knob over all by default"}, Knob{true, false, true, "the knob over the named HUD"},
        Knob{true, true, false, "the knob under the overlay that follows"}}) {
    canvas.reticlesOver = k.named ? &hud.node() : nullptr;
    overlay.SetActive(k.overlay);
    renderer->Draw(fixture.scene(), host::Vec2(float(width), float(height)), width, height);
    Pixels p;
    renderer->ReadPixels(p.rgba, p.width, p.height);
    const Vec3 seen = p.At(width / 2 + 30, height / 2 + 30);
    if (k.knobOnTop)
      EXPECT_GT(std::min({seen.x, seen.y, seen.z}), 0.8f)
          << k.what << ": seen " << seen.x << "," << seen.y << "," << seen.z;
    else
      EXPECT_LT(glm::length(seen - Vec3(green)), 0.05f)
          << k.what << ": seen " << seen.x << "," << seen.y << "," << seen.z;
  }
  host::Input::FeedPointer(finger, false);
}

// What Prepare says changed since the last picture drawn, step by step on a small scene: the
// frontend skips drawing on None and slows down on World, so a change it misses or calls too
// small would leave a stale picture on screen.
TEST_F(WindowRender, PrepareTellsAStillPictureAWorldThatMovedAndAChangedScreenApart) {
  test_support::HeadlessScene fixture;
  fixture.Make<host::Camera>("Camera");
  host::GameObject& box = fixture.Create("Box");
  box.node().SetPosition(Vec3(0.0f, 0.0f, 6.0f));
  box.AddComponent<host::MeshRenderer>(host::MeshShape::Box, host::Color(0.8f, 0.4f, 0.2f, 1.0f));
  host::GameObject& ui = fixture.Create("UI");
  ui.AddComponent<host::Canvas>();
  ui.AddComponent<host::RectNode>().SetStretch();
  host::GameObject& label = fixture.Create("Label", &ui.node());
  label.AddComponent<host::RectNode>().SetFixed(host::Vec2(0.5f, 0.9f), host::Vec2(300.0f, 100.0f));
  host::Image& image = label.AddComponent<host::Image>(host::Color(0.0f, 0.0f, 1.0f, 1.0f));
  host::GameObject& sparksObject = fixture.Create("Sparks");
  sparksObject.node().SetPosition(Vec3(0.0f, 0.0f, 6.0f));  // 0.2 a second crosses the view slowly from here
  host::ParticleSystem& sparks = sparksObject.AddComponent<host::ParticleSystem>();
  sparks.looping = true;
  fixture.Step();

  using Change = host::SceneRenderer::Change;
  const host::Vec2 screen{static_cast<float>(width), static_cast<float>(height)};
  struct Step {
    const char* what;
    std::function<void()> make;
    Change change;
  };
  const std::vector<Step> steps = {
      {"nothing drawn yet", [] {}, Change::Screen},
      {"the same frame again", [] {}, Change::None},
      {"the box a hair to the right", [&] { box.node().SetPosition(Vec3(0.001f, 0.0f, 6.0f)); }, Change::World},
      {"the label's colour", [&] { image.color = host::Color(0.0f, 1.0f, 0.0f, 1.0f); }, Change::Screen},
      {"the picture lost (uncovered)", [&] { renderer->Repaint(); }, Change::Screen},
      {"a slow glow starts", [&] { sparks.startSpeed = 0.2f, sparks.Play(); }, Change::World},
      {"a fast burst starts", [&] { sparks.startSpeed = 5.0f, sparks.Play(); }, Change::Screen},
      {"the burst stopped", [&] { sparks.Stop(); }, Change::World},
      {"still again", [] {}, Change::None},
  };
  for (const Step& step : steps) {
    step.make();
    fixture.Step();
    EXPECT_EQ(renderer->Prepare(fixture.scene(), screen, width, height), step.change) << step.what;
    renderer->DrawPrepared();
  }
  // The frame size is part of the picture; a frame drawn unhashed leaves nothing to compare with.
  EXPECT_EQ(renderer->Prepare(fixture.scene(), screen, width, height - 2), Change::Screen) << "a smaller frame";
  renderer->DrawPrepared();
  EXPECT_EQ(renderer->Prepare(fixture.scene(), screen, width, height - 2, false), Change::Screen);
  renderer->DrawPrepared();
  EXPECT_EQ(renderer->Prepare(fixture.scene(), screen, width, height - 2), Change::Screen) << "after an unhashed draw";
}

// Whatever order the mesh pass draws its runs in (by shape, level of detail and nearness), each
// shape shows where it stands, near and large or far and coarse, and the nearest of two in line
// shows in front.
TEST_F(WindowRender, EveryShapeShowsNearAndFarAndTheNearestOfTwoInLineInFront) {
  host::EnvironmentSettings& env = host::Environment::settings();
  const host::EnvironmentSettings saved = env;
  env = host::EnvironmentSettings{};
  env.fogStart = 900.0f, env.fogEnd = 1000.0f;  // hues unfogged at every distance
  test_support::HeadlessScene fixture;
  fixture.Make<host::Camera>("Camera");  // at the origin, looking along +z
  fixture.Make<host::Light>("Light").node().SetRotation(
      glm::quatLookAtLH(glm::normalize(Vec3(0.2f, -0.3f, 1.0f)), Vec3(0.0f, 1.0f, 0.0f)));
  struct Item {
    host::MeshShape shape;
    host::Color colour;
    Vec3 at;
    float scale;
    int hiddenBy = -1;  // the item in front of its centre
  };
  const host::Color red(0.9f, 0.1f, 0.1f, 1.0f), green(0.1f, 0.8f, 0.1f, 1.0f), blue(0.1f, 0.2f, 0.9f, 1.0f),
      yellow(0.9f, 0.8f, 0.1f, 1.0f), magenta(0.8f, 0.1f, 0.8f, 1.0f);
  const std::vector<Item> items = {
      // Near, in a column: the finest level.
      {host::MeshShape::Box, red, {0.0f, 3.0f, 8.0f}, 0.6f},
      {host::MeshShape::Sphere, green, {0.0f, 1.5f, 8.0f}, 0.6f},
      {host::MeshShape::Capsule, blue, {0.0f, 0.0f, 8.0f}, 0.5f},
      {host::MeshShape::Cylinder, yellow, {0.0f, -1.5f, 8.0f}, 0.5f},
      // Far, in a row: a few pixels across, the coarsest levels.
      {host::MeshShape::Box, green, {-8.0f, -8.0f, 60.0f}, 0.5f},
      {host::MeshShape::Sphere, blue, {-4.0f, -8.0f, 60.0f}, 0.5f},
      {host::MeshShape::Capsule, yellow, {0.0f, -8.0f, 60.0f}, 0.5f},
      {host::MeshShape::Cylinder, magenta, {4.0f, -8.0f, 60.0f}, 0.5f},
      {host::MeshShape::Sphere, red, {8.0f, -8.0f, 60.0f}, 1.0f},
      // In line: a near sphere before a far box, and a near box before a far sphere.
      {host::MeshShape::Sphere, magenta, {-1.2f, -3.0f, 8.0f}, 0.6f},
      {host::MeshShape::Box, yellow, {-6.0f, -15.0f, 40.0f}, 5.0f, 9},
      {host::MeshShape::Box, blue, {1.2f, -3.0f, 8.0f}, 0.6f},
      {host::MeshShape::Sphere, red, {6.0f, -15.0f, 40.0f}, 5.0f, 11},
  };
  for (const Item& item : items) {
    host::GameObject& o = fixture.Create("Item");
    o.node().SetPosition(item.at);
    o.node().SetLocalScale(Vec3(item.scale));
    o.AddComponent<host::MeshRenderer>(item.shape, item.colour);
  }
  fixture.Step();
  renderer->Draw(fixture.scene(), host::Vec2(float(width), float(height)), width, height);
  Pixels p;
  renderer->ReadPixels(p.rgba, p.width, p.height);
  for (std::size_t i = 0; i < items.size(); ++i) {
    const glm::vec2 at = Project(fixture.scene(), items[i].at, width, height);
    ASSERT_TRUE(at.x >= 0 && at.y >= 0 && at.x < float(width) && at.y < float(height)) << "item " << i;
    const int shown = items[i].hiddenBy < 0 ? int(i) : items[i].hiddenBy;
    ExpectHue(p.At(int(at.x), int(at.y)), items[std::size_t(shown)].colour, ("item " + std::to_string(i)).c_str());
    if (items[i].hiddenBy < 0) continue;
    // Its edge shows beside the one in front: it is drawn too.
    const glm::vec2 edge = Project(fixture.scene(), items[i].at + Vec3(2.0f, 0.0f, 0.0f), width, height);
    ExpectHue(p.At(int(edge.x), int(edge.y)), items[i].colour, ("the edge of item " + std::to_string(i)).c_str());
  }
  env = saved;
}

// A caster's shadow falls under it, and nowhere past the edges of the light's box, however far
// the ground reaches: the shadow map's outermost texels, which the box's own casters touch,
// must not be stretched over the ground beyond it.
TEST_F(WindowRender, AShadowFallsUnderItsCasterAndTheGroundPastTheLightsBoxIsLit) {
  host::EnvironmentSettings& env = host::Environment::settings();
  const host::EnvironmentSettings saved = env;
  env = host::EnvironmentSettings{};  // a level loaded before may have moved the ground or the fog
  test_support::HeadlessScene fixture;
  host::GameObject& camera = fixture.Make<host::Camera>("Camera").gameObject();
  camera.node().SetPosition(Vec3(0.0f, 14.0f, -10.0f));
  camera.node().LookAt(Vec3(0.0f));
  host::Light& light = fixture.Make<host::Light>("Light");
  light.node().SetRotation(glm::quatLookAtLH(glm::normalize(Vec3(0.01f, -1.0f, 0.02f)), Vec3(0.0f, 0.0f, 1.0f)));
  ASSERT_LT(light.node().forward().y, -0.99f);
  host::GameObject& caster = fixture.Create("Caster");
  caster.node().SetPosition(Vec3(0.0f, 3.0f, 0.0f));
  caster.node().SetLocalScale(Vec3(2.0f, 0.5f, 2.0f));
  caster.AddComponent<host::MeshRenderer>(host::MeshShape::Box, host::Color(0.8f, 0.4f, 0.2f, 1.0f));
  fixture.Step();
  renderer->Draw(fixture.scene(), host::Vec2(float(width), float(height)), width, height);
  Pixels p;
  renderer->ReadPixels(p.rgba, p.width, p.height);
  auto ground = [&](float x, float z) {
    const glm::vec2 at = Project(fixture.scene(), Vec3(x, 0.0f, z), width, height);
    EXPECT_TRUE(at.x >= 0 && at.y >= 0 && at.x < float(width) && at.y < float(height)) << x << "," << z;
    return p.At(int(at.x), int(at.y));
  };
  // Under the caster's near edge, seen past it from the camera.
  const Vec3 shade = ground(0.0f, -0.7f);
  // Past each side of the box, where the camera sees the ground beside the caster.
  for (const glm::vec2 past :
       {glm::vec2(-2.5f, 0.0f), glm::vec2(2.5f, 0.0f), glm::vec2(-2.5f, 2.0f), glm::vec2(2.5f, 2.0f),
        glm::vec2(-1.6f, -2.0f), glm::vec2(1.6f, -2.0f), glm::vec2(0.0f, -2.5f), glm::vec2(0.0f, 4.5f)}) {
    const Vec3 lit = ground(past.x, past.y);
    EXPECT_GT(lit.y, shade.y + 0.15f) << "the ground at " << past.x << "," << past.y << " is shadowed: " << lit.x << ","
                                      << lit.y << "," << lit.z << " against " << shade.x << "," << shade.y << ","
                                      << shade.z << " under the caster";
  }
  env = saved;
}

}  // namespace

// A frame the window's size goes straight into its back buffer, and the screenshot read from
// there must be the picture the own target gives: same rows the same way up, the depth test
// at work (a box in front of another), the UI blended over it. A frame of another size still
// goes to the own target.
TEST_F(WindowRender, AFrameDrawnIntoTheWindowReadsBackAsTheOwnTargetsPicture) {
  test_support::HeadlessScene fixture;
  fixture.Make<host::Camera>("Camera");
  for (const auto& [x, z, colour] : {std::tuple{-0.5f, 5.0f, host::Color(0.9f, 0.2f, 0.1f, 1.0f)},
                                     std::tuple{0.4f, 7.0f, host::Color(0.1f, 0.3f, 0.9f, 1.0f)}}) {
    host::GameObject& box = fixture.Create("Box");
    box.node().SetPosition(Vec3(x, 0.0f, z));
    box.AddComponent<host::MeshRenderer>(host::MeshShape::Box, colour);
  }
  host::GameObject& ui = fixture.Create("UI");
  ui.AddComponent<host::Canvas>();
  ui.AddComponent<host::RectNode>().SetStretch();
  host::GameObject& band = fixture.Create("Band", &ui.node());
  band.AddComponent<host::RectNode>().SetFixed(host::Vec2(0.5f, 0.8f), host::Vec2(900.0f, 200.0f));
  band.AddComponent<host::Image>(host::Color(0.0f, 0.0f, 0.0f, 0.4f));
  fixture.Step();
  const host::Vec2 screen{static_cast<float>(width), static_cast<float>(height)};

  Pixels own, shown, other;
  renderer->Draw(fixture.scene(), screen, width, height);
  renderer->ReadPixels(own.rgba, own.width, own.height);
  // The own target left holding another picture (no band), so reading it there would show.
  band.SetActive(false);
  renderer->Draw(fixture.scene(), screen, width, height);
  band.SetActive(true);
  renderer->SetWindow(width, height);
  renderer->Draw(fixture.scene(), screen, width, height);
  renderer->ReadPixels(shown.rgba, shown.width, shown.height);
  ASSERT_EQ(shown.width, width);
  ASSERT_EQ(shown.height, height);
  ASSERT_EQ(shown.rgba.size(), own.rgba.size());
  // The back buffer's colour layout may round a blend a step apart and move a pixel on an edge.
  std::size_t apart = 0;
  for (std::size_t i = 0; i < own.rgba.size(); ++i) apart += std::abs(int(own.rgba[i]) - int(shown.rgba[i])) > 1;
  EXPECT_LT(apart, own.rgba.size() / 1000) << "channels more than a step apart between the window and the own target";
  // Not two blank pictures: the near box, the far one and the sky all show.
  EXPECT_GT(shown.At(width / 2 - 40, height / 2).x, 0.5f);
  EXPECT_NE(shown.At(width / 2 - 40, height / 2), shown.At(width - 2, height / 2));

  renderer->Draw(fixture.scene(), screen, width - 20, height - 10);
  renderer->ReadPixels(other.rgba, other.width, other.height);
  EXPECT_EQ(other.width, width - 20);
  EXPECT_EQ(other.height, height - 10);
  renderer->SetWindow(0, 0);
}

// Rounded boxes and rings are drawn as quads whose edge each pixel finds for itself: the box
// fills to its edge and no further, its corners are cut round, and a ring leaves its middle
// open to what lies under it.
TEST_F(WindowRender, RoundedBoxesAndRingsKeepTheirEdgesAndTheirHollows) {
  test_support::HeadlessScene fixture;
  fixture.Make<host::Camera>("Camera");
  const host::Color magenta(1.0f, 0.0f, 1.0f, 1.0f), red(1.0f, 0.0f, 0.0f, 1.0f);
  host::GameObject& aim = fixture.Create("Aim");
  aim.node().SetPosition(Vec3(0.0f, 0.0f, 5.0f));
  aim.AddComponent<host::SpriteRenderer>(red, host::SpriteStyle::Reticle);
  host::GameObject& ui = fixture.Create("UI");
  ui.AddComponent<host::Canvas>();
  ui.AddComponent<host::RectNode>().SetStretch();
  // 400 x 200 canvas units at half scale, 80% of it above its anchor: x 170..370, y 172..272
  // from the top, corners of 30 px.
  host::GameObject& box = fixture.Create("Box", &ui.node());
  box.AddComponent<host::RectNode>().SetFixed(host::Vec2(0.5f, 0.8f), host::Vec2(400.0f, 200.0f));
  box.AddComponent<host::Image>(magenta).cornerRadius = 60.0f;
  fixture.Step();
  ASSERT_EQ(width, 540);
  ASSERT_EQ(height, 960);
  renderer->Draw(fixture.scene(), host::Vec2(float(width), float(height)), width, height);
  Pixels p;
  renderer->ReadPixels(p.rgba, p.width, p.height);

  struct Probe {
    int x, y;
    bool inside;
    const char* what;
  };
  const Probe probes[] = {
      {270, 222, true, "the middle"},
      {171, 222, true, "a pixel in from the left"},
      {167, 222, false, "three pixels out on the left"},
      {270, 173, true, "a pixel in from the top"},
      {270, 169, false, "three pixels above"},
      {172, 174, false, "the corner, cut round"},
      {181, 183, true, "inside the corner's curve"},
  };
  for (const Probe& probe : probes) {
    const float off = glm::length(p.At(probe.x, probe.y) - Vec3(magenta));
    if (probe.inside)
      EXPECT_LT(off, 0.05f) << probe.what;
    else
      EXPECT_GT(off, 0.5f) << probe.what;
  }
  // The reticle's ring: 110 px across, centred; its bright line at the radius, open between
  // it and the centre dot (off the cross-hair, on the diagonal).
  const int cx = width / 2, cy = height / 2;
  EXPECT_LT(glm::length(p.At(cx + 38, cy + 38) - Vec3(red)), 0.15f) << "on the ring";
  EXPECT_GT(glm::length(p.At(cx + 18, cy + 18) - Vec3(red)), 0.5f) << "inside the ring";
}
