#include "app/web/web_page.h"

#include <emscripten.h>
#include <emscripten/html5.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/frame_samples.h"
#include "app/run.h"
#include "app/screen_file.h"
#include "app/screen_point.h"
#include "app/session.h"
#include "app/web/touch_pointer.h"
#include "game/enemies/enemy.h"
#include "game/flow/level.h"
#include "game/flow/scene_controller.h"
#include "game/player/controller.h"
#include "game/sound/sound_table.h"
#include "game/sound/sounds.h"
#include "host/audio/mixer.h"
#include "host/audio/sound_bank.h"
#include "host/core/game_object.h"
#include "host/core/time.h"
#include "host/input/input.h"
#include "host/platform/haptics.h"
#include "host/platform/preferences.h"
#include "host/platform/splash_screen.h"
#include "host/render/scene_renderer.h"
#include "host/ui/button.h"
#include "host/ui/canvas.h"

namespace app {
namespace {

constexpr const char* kCanvas = "#canvas";
constexpr const char* kLevelsDir = "/levels";  // packed into the page's data file
constexpr const char* kPrefsFile = "/home/web_user/orbit-strike/prefs.json";
constexpr const char* kStorageKey = "orbit-strike/prefs.json";
constexpr double kSplashSeconds = 1.2;
// Game-logic times kept for orbitStrike.state(): every frame of a run stopped at frame N (up to
// the cap), the last this many frames otherwise.
constexpr std::size_t kLogicSamples = 600;
constexpr long long kMaxLogicSamples = 1LL << 20;

// The browser's vibration, where the page may use it (after the first tap, on phones).
class VibrationHaptics final : public host::HapticsBackend {
 public:
  void Play(host::HapticPulse pulse) override {
    int ms = 20;
    switch (pulse) {
      case host::HapticPulse::Medium: ms = 20; break;
      case host::HapticPulse::Heavy: ms = 40; break;
      case host::HapticPulse::LightLong: ms = 60; break;
      case host::HapticPulse::MediumLong: ms = 90; break;
    }
    EM_ASM(
        {
          try {
            if (navigator.vibrate) navigator.vibrate($0);
          } catch (e) {
          }
        },
        ms);
  }
};

struct Page {
  WebPageOptions options;
  RunInputs inputs;
  RunSetup setup;  // before the session, so the scene goes first
  std::unique_ptr<host::SceneRenderer> renderer;
  std::unique_ptr<Session> session;
  TouchPointer pointer;
  VibrationHaptics haptics;
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
  double lastMs = 0.0;
  long long frame = 0;
  bool hidden = false;
  bool stopped = false;
  bool failed = false;
  bool drawing = true;  // false for the steps a fast-forward does not show
  double cssWidth = 0.0, cssHeight = 0.0;
  int pixelWidth = 0, pixelHeight = 0;
  double drawMs = 0.0;
  std::optional<FrameSamples> logicMs;
  double logicTotalMs = 0.0;  // over every frame: the mean is finer than the browser's timer
  std::string text;           // what the exported functions hand back
  // The game's sounds, pulled by the page's audio node (started at the first tap).
  std::optional<host::audio::SoundBank> bank;
  std::unique_ptr<host::audio::Mixer> mixer;
  std::vector<float> audio;
};

Page* g_page = nullptr;  // lives as long as the tab

void ShowError(const std::string& message) {
  EM_ASM(
      {
        if (Module.showError) Module.showError(UTF8ToString($0));
      },
      message.c_str());
}

// Progress and settings survive the page: localStorage holds each version the game writes,
// synchronously, so a tab killed right after a save keeps it.
void RestorePreferences() {
  ::mkdir("/home/web_user/orbit-strike", 0755);
  EM_ASM(
      {
        var text = null;
        try {
          text = localStorage.getItem(UTF8ToString($0));
        } catch (e) {
          console.warn("orbit-strike: the browser's storage cannot be read: " + e);
        }
        if (text != null) FS.writeFile(UTF8ToString($1), text);
      },
      kStorageKey, kPrefsFile);
  host::Preferences::SetMirror([](const std::string& text) {
    EM_ASM(
        {
          try {
            localStorage.setItem(UTF8ToString($0), UTF8ToString($1));
          } catch (e) {
            console.warn("orbit-strike: progress not stored in the browser: " + e);
          }
        },
        kStorageKey, text.c_str());
  });
}

// The canvas follows the page: its CSS size in points for the game, times the device pixel
// ratio for the pixels drawn.
void FitCanvas(Page& p) {
  double w = 0.0, h = 0.0;
  emscripten_get_element_css_size(kCanvas, &w, &h);
  const double ratio = emscripten_get_device_pixel_ratio();
  const int pw = std::max(1, static_cast<int>(w * ratio + 0.5));
  const int ph = std::max(1, static_cast<int>(h * ratio + 0.5));
  if (pw != p.pixelWidth || ph != p.pixelHeight) {
    emscripten_set_canvas_element_size(kCanvas, pw, ph);
    p.pixelWidth = pw;
    p.pixelHeight = ph;
  }
  p.cssWidth = std::max(1.0, w);
  p.cssHeight = std::max(1.0, h);
  p.pointer.SetHeight(static_cast<float>(p.cssHeight));
  host::Input::SetScreenSize(host::Vec2(static_cast<float>(p.cssWidth), static_cast<float>(p.cssHeight)));
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* user) {
  Page& p = *static_cast<Page*>(user);
  for (int i = 0; i < e->numTouches; ++i) {
    const EmscriptenTouchPoint& t = e->touches[i];
    if (!t.isChanged) continue;
    const auto x = static_cast<float>(t.targetX), y = static_cast<float>(t.targetY);
    switch (type) {
      case EMSCRIPTEN_EVENT_TOUCHSTART: p.pointer.FingerDown(t.identifier, x, y); break;
      case EMSCRIPTEN_EVENT_TOUCHMOVE: p.pointer.FingerMove(t.identifier, x, y); break;
      case EMSCRIPTEN_EVENT_TOUCHEND: p.pointer.FingerUp(t.identifier, x, y); break;
      default: p.pointer.FingerCancel(t.identifier); break;
    }
  }
  return EM_TRUE;  // no scrolling, no zoom, no mouse events made from the touch
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* user) {
  Page& p = *static_cast<Page*>(user);
  // The canvas fills the page from its top-left corner, so page points are canvas points.
  const auto x = static_cast<float>(e->clientX), y = static_cast<float>(e->clientY);
  switch (type) {
    case EMSCRIPTEN_EVENT_MOUSEDOWN:
      if (e->button == 0) p.pointer.MouseDown(x, y);
      break;
    case EMSCRIPTEN_EVENT_MOUSEUP:
      if (e->button == 0) p.pointer.MouseUp(x, y);
      break;
    default: p.pointer.MouseMove(x, y); break;
  }
  return EM_FALSE;
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* user) {
  Page& p = *static_cast<Page*>(user);
  p.hidden = e->hidden;
  if (p.hidden) {
    p.pointer.Lift();
    host::Preferences::Save();
  }
  p.lastMs = 0.0;  // the first frame back is a short one, not the time spent away
  return EM_FALSE;
}

// One game frame; false when the game failed (the loop stops, the reason on show).
bool Step(Page& p, float seconds, bool draw) {
  ++p.frame;
  p.drawMs = 0.0;
  p.drawing = draw;
  const double start = emscripten_get_now();
  try {
    p.session->Frame(p.frame, seconds);
  } catch (const std::exception& e) {
    p.failed = true;
    ShowError(std::string("orbit-strike: failed: ") + e.what());
    return false;
  }
  const double logic = emscripten_get_now() - start - p.drawMs;
  p.logicMs->Add(logic);
  p.logicTotalMs += logic;
  if (p.options.stopAtFrame > 0 && p.frame >= p.options.stopAtFrame) p.stopped = true;
  return true;
}

EM_BOOL Frame(double nowMs, void* user) {
  Page& p = *static_cast<Page*>(user);
  if (p.failed || p.stopped) return EM_TRUE;  // the last picture stays on show
  FitCanvas(p);
  if (p.hidden) return EM_TRUE;
  const float seconds =
      p.options.fixedStep || p.lastMs == 0.0 ? kHeadlessFrameSeconds : static_cast<float>((nowMs - p.lastMs) / 1000.0);
  p.lastMs = nowMs;
  const bool first = p.frame == 0;
  // Fast-forward draws only the last of its steps.
  const int steps = p.options.fixedStep ? p.options.speed : 1;
  for (int i = 1; i <= steps && !p.stopped; ++i)
    if (!Step(p, seconds, p.frame + 1 == p.options.stopAtFrame || (p.options.draw && i == steps))) return EM_FALSE;
  if (first)
    EM_ASM({
      if (Module.onFirstFrame) Module.onFirstFrame();
    });
  return EM_TRUE;
}

}  // namespace

int StartWebPage(const WebPageOptions& options, std::ostream& out, std::ostream& err) {
  ::umask(022);  // the runtime starts with every mode bit masked: files would come out unreadable
  static Page page;
  Page& p = page;
  p.options = options;
  p.logicMs.emplace(options.stopAtFrame > 0 ? static_cast<std::size_t>(std::min(options.stopAtFrame, kMaxLogicSamples))
                                            : kLogicSamples);

  RunOptions run;
  run.seed = options.seed;
  run.autoplay = options.autoplay;
  run.levelsDir = kLevelsDir;
  run.prefs = kPrefsFile;
  if (int code = ReadRunInputs(run, p.inputs, err); code != kExitOk) {
    ShowError("orbit-strike: the level files are not right (see the console)");
    return code;
  }
  RestorePreferences();
  if (int code = p.setup.Start(run, p.inputs, err); code != kExitOk) {
    ShowError("orbit-strike: cannot start (see the console)");
    return code;
  }

  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.majorVersion = 2;
  attributes.minorVersion = 0;
  attributes.alpha = EM_FALSE;
  attributes.depth = EM_TRUE;  // the picture is drawn straight into the canvas's buffer
  attributes.stencil = EM_FALSE;
  attributes.antialias = EM_FALSE;
  attributes.premultipliedAlpha = EM_FALSE;
  attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
  p.context = emscripten_webgl_create_context(kCanvas, &attributes);
  if (p.context <= 0) {
    err << "orbit-strike: this browser offers no WebGL2\n";
    ShowError("This browser cannot draw the game: it offers no WebGL2.");
    return kExitFailure;
  }
  emscripten_webgl_make_context_current(p.context);
  std::string error;
  p.renderer = host::SceneRenderer::Create(error);
  if (!p.renderer) {
    err << "orbit-strike: cannot draw: " << error << '\n';
    ShowError("orbit-strike: cannot draw: " + error);
    return kExitFailure;
  }
  host::Haptics::SetBackend(&p.haptics);
  p.bank.emplace(game::SoundTable());
  p.mixer = std::make_unique<host::audio::Mixer>(*p.bank);
  game::Sounds::Attach(*p.mixer);
  FitCanvas(p);

  if (options.splash) host::SplashScreen::Show(kSplashSeconds);
  p.session = std::make_unique<Session>(p.inputs, options.autoplay, err);
  Page* self = &p;
  p.session->scene().draw = [self] {
    if (!self->drawing) return;
    const double start = emscripten_get_now();
    self->renderer->SetWindow(self->pixelWidth, self->pixelHeight);
    self->renderer->Draw(self->session->scene(), host::Input::screenSize(), self->pixelWidth, self->pixelHeight);
    self->drawMs = emscripten_get_now() - start;
  };

  emscripten_set_touchstart_callback(kCanvas, &p, EM_TRUE, OnTouch);
  emscripten_set_touchmove_callback(kCanvas, &p, EM_TRUE, OnTouch);
  emscripten_set_touchend_callback(kCanvas, &p, EM_TRUE, OnTouch);
  emscripten_set_touchcancel_callback(kCanvas, &p, EM_TRUE, OnTouch);
  emscripten_set_mousedown_callback(kCanvas, &p, EM_TRUE, OnMouse);
  emscripten_set_mousemove_callback(kCanvas, &p, EM_TRUE, OnMouse);
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, &p, EM_TRUE, OnMouse);
  emscripten_set_visibilitychange_callback(&p, EM_TRUE, OnVisibility);
  EmscriptenVisibilityChangeEvent visibility;
  if (emscripten_get_visibility_status(&visibility) == EMSCRIPTEN_RESULT_SUCCESS) p.hidden = visibility.hidden;

  g_page = &p;
  emscripten_request_animation_frame_loop(Frame, &p);
  out << "orbit-strike: started" << (options.autoplay ? " with the bot playing" : "") << ", seed " << options.seed
      << '\n';
  return kExitOk;
}

}  // namespace app

// What the page's script reads (window.orbitStrike in the shell).
extern "C" {

/// The screen on show and its texts, the JSON the runner's --screen writes; "" before start.
EMSCRIPTEN_KEEPALIVE const char* orbit_screen() {
  app::Page* p = app::g_page;
  if (!p || !p->session) return "";
  p->text = app::ScreenTexts(p->session->main(), p->frame);
  return p->text.c_str();
}

/// The frame loop's state and the game logic's cost per frame (median and 99th percentile of
/// the frames kept, in ms), as JSON.
EMSCRIPTEN_KEEPALIVE const char* orbit_state() {
  app::Page* p = app::g_page;
  if (!p || !p->logicMs) return "{}";
  const app::FrameSamples& logic = *p->logicMs;
  const auto at = [&](double q) { return logic.Quantile(q); };
  p->text = "{\"frame\": " + std::to_string(p->frame) + ", \"time\": " + std::to_string(host::Time::time()) +
            ", \"hidden\": " + (p->hidden ? "true" : "false") + ", \"stopped\": " + (p->stopped ? "true" : "false") +
            ", \"pixels\": [" + std::to_string(p->pixelWidth) + ", " + std::to_string(p->pixelHeight) + "]" +
            ", \"logicMedianMs\": " + std::to_string(at(0.5)) + ", \"logicP99Ms\": " + std::to_string(at(0.99)) +
            ", \"logicMeanMs\": " +
            std::to_string(logic.count() ? p->logicTotalMs / static_cast<double>(logic.count()) : 0.0) +
            ", \"samples\": " + std::to_string(logic.held()) + "}";
  return p->text.c_str();
}

/// Where a finger would tap the named button: its middle in page points from the top-left,
/// as "[x, y]", or "null" while no such button is on screen.
EMSCRIPTEN_KEEPALIVE const char* orbit_button(const char* name) {
  app::Page* p = app::g_page;
  if (!p) return "null";
  const host::Vec2 screen = host::Input::screenSize();
  const float scale = host::Canvas::ScaleFor(screen);
  p->text = "null";
  for (host::Canvas* canvas : host::Canvas::All()) {
    canvas->ForEachWidget(screen, [&](const host::GameObject& object, const host::Rect& rect) {
      const host::Button* button = object.GetComponent<host::Button>();
      if (!button || !button->isActiveAndEnabled() || object.name() != name) return;
      const host::Vec2 middle = rect.center() * scale;
      p->text = "[" + std::to_string(middle.x) + ", " + std::to_string(screen.y - middle.y) + "]";
    });
  }
  return p->text.c_str();
}
/// What a player's eye sees to aim with: the aim marker and the living enemies, in page
/// points from the top-left, as {"marker": [x, y] or null, "enemies": [[x, y], ...]} (only
/// those on the screen), for tests that drag the marker onto an enemy as a player would.
EMSCRIPTEN_KEEPALIVE const char* orbit_aim_view() {
  app::Page* p = app::g_page;
  if (!p || !p->session) return "{}";
  const content::MainScene& scene = p->session->main();
  const float height = host::Input::screenSize().y;
  const auto point = [&](const host::Vec3& world) -> std::string {
    host::Vec2 at;
    if (!app::ScreenPoint(scene, world, at)) return "null";
    return "[" + std::to_string(at.x) + ", " + std::to_string(height - at.y) + "]";
  };
  const Controller* controller = scene.player().controller.Get();
  const host::Node* marker = controller ? controller->target.Get() : nullptr;
  p->text = std::string("{\"marker\": ") + (marker ? point(marker->position()) : "null") + ", \"enemies\": [";
  const SceneController* sc = scene.sceneController();
  const Level* level = sc ? sc->currentLevel() : nullptr;
  if (level) {
    std::vector<Enemy*> enemies;
    level->gameObject().GetComponentsInChildren(enemies);
    bool first = true;
    for (const Enemy* enemy : enemies) {
      if (enemy->isDead()) continue;
      // The chest, where a shot hurts: above the feet, below the head.
      const std::string at = point(enemy->node().position() + host::Vec3(0.0f, 0.6f, 0.0f));
      if (at == "null") continue;
      p->text += (first ? "" : ", ") + at;
      first = false;
    }
  }
  p->text += "]}";
  return p->text.c_str();
}
/// Mixes the next frames of sound (48 kHz, stereo interleaved) for the page's audio node and
/// returns where they are; the node asks from the page's own thread, as the game does.
EMSCRIPTEN_KEEPALIVE float* orbit_audio_fill(int frames) {
  app::Page* p = app::g_page;
  if (!p || !p->mixer || frames <= 0 || frames > 16384) return nullptr;
  p->audio.resize(static_cast<std::size_t>(frames) * 2);  // grows once, to the node's buffer
  p->mixer->Fill(p->audio.data(), static_cast<std::size_t>(frames));
  return p->audio.data();
}
}
