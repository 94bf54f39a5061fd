// The screens drawn in a real (hidden) window over the first level: the splash card, the
// menu, the HUD with the tutorial hand, a praise phrase, the win screen with its confetti and
// the lose screen. Each is checked where a player would look (a button's face, a bar's fill,
// the phrase's card), and with ORBIT_SHOTS_DIR set each frame is also written there as a PNG
// to look at. Kills and praise are announced on their channels, as the enemies will.
// Needs an X server (scripts/test starts Xvfb); skipped where none can be had.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "app/run.h"
#include "app/session.h"
#include "app/window.h"
#include "game/enemies/enemy.h"
#include "game/flow/currency.h"
#include "game/flow/level.h"
#include "game/player/body.h"
#include "game/ui/praise_controller.h"
#include "game/ui/ui_manager.h"
#include "host/core/scene.h"
#include "host/input/input.h"
#include "host/platform/splash_screen.h"
#include "host/render/scene_renderer.h"
#include "host/ui/canvas.h"
#include "host/ui/image.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

namespace fs = std::filesystem;
using host::Vec3;

class ScreensRender : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X server (DISPLAY is not set); scripts/test starts Xvfb";
    prefs_ = fs::temp_directory_path() / ("orbit-screens-" + std::to_string(::getpid()) + ".json");
    options_.prefs = prefs_.string();
    std::ostringstream err;
    ASSERT_EQ(app::ReadRunInputs(options_, inputs_, err), app::kExitOk) << err.str();
#if defined(__SANITIZE_ADDRESS__)
    // Mesa's software GL leaks from modules it unloads at exit, which no suppression can
    // name; the sanitizer still checks every access here, and leaks everywhere else.
    __lsan_disable();
#endif
    std::string error;
    if (!window_.Open(true, error)) GTEST_SKIP() << "no window can be opened here: " << error;
    renderer_ = host::SceneRenderer::Create(error);
    ASSERT_TRUE(renderer_) << error;
    window_.DrawableSize(width_, height_);
    ASSERT_EQ(setup_.Start(options_, inputs_, err), app::kExitOk) << err.str();
    host::SplashScreen::Show(0.5);
    session_ = std::make_unique<app::Session>(inputs_, false, err_);
    session_->scene().draw = [this] { renderer_->Draw(session_->scene(), host::Input::screenSize(), width_, height_); };
  }
  void TearDown() override {
    if (session_) session_->scene().draw = nullptr;
    session_.reset();
    if (renderer_) setup_.Finish(err_);
    fs::remove(prefs_);
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) session_->Frame(++frame_, app::kHeadlessFrameSeconds);
  }
  void Seconds(double s) { Frames(static_cast<int>(s * 60.0 + 0.5)); }
  /// Reads the last frame, and writes it under ORBIT_SHOTS_DIR when that is set.
  void Shot(const char* name) {
    renderer_->ReadPixels(rgba_, w_, h_);
    if (const char* dir = std::getenv("ORBIT_SHOTS_DIR")) {
      std::string error;
      EXPECT_TRUE(renderer_->WritePng((fs::path(dir) / (std::string(name) + ".png")).string(), error)) << error;
    }
  }
  Vec3 Pixel(int x, int yFromTop) const {
    const std::size_t i =
        (static_cast<std::size_t>(yFromTop) * static_cast<std::size_t>(w_) + static_cast<std::size_t>(x)) * 4;
    return Vec3(rgba_[i], rgba_[i + 1], rgba_[i + 2]) / 255.0f;
  }
  /// The widget of that name on screen, its rectangle in canvas units; false when not shown.
  bool Find(const char* name, host::GameObject*& object, host::Rect& rect) const {
    object = nullptr;
    for (host::Canvas* canvas : host::Canvas::All())
      canvas->ForEachWidget(host::Input::screenSize(), [&](host::GameObject& o, const host::Rect& r) {
        if (o.name() == name) object = &o, rect = r;
      });
    return object != nullptr;
  }
  /// The colour drawn at a point of a widget (0..1 across its rectangle, from bottom-left).
  Vec3 At(const char* name, float u, float v) const {
    host::GameObject* object = nullptr;
    host::Rect rect;
    EXPECT_TRUE(Find(name, object, rect)) << name << " is not on screen";
    if (!object) return Vec3(-1.0f);
    const float scale = host::Canvas::ScaleFor(host::Input::screenSize());
    return Pixel(int((rect.min.x + rect.size.x * u) * scale), h_ - 1 - int((rect.min.y + rect.size.y * v) * scale));
  }
  static void ExpectNear(const Vec3& seen, const host::Color& want, float tolerance, const char* what) {
    EXPECT_LT(glm::length(seen - Vec3(want)), tolerance)
        << what << ": seen " << seen.x << "," << seen.y << "," << seen.z << " want " << want.x << "," << want.y << ","
        << want.z;
  }
  host::Color ImageColor(const char* name) const {
    host::GameObject* object = nullptr;
    host::Rect rect;
    if (!Find(name, object, rect) || !object->GetComponent<host::Image>()) return host::Color(-1.0f);
    return object->GetComponent<host::Image>()->color;
  }
  static void Start() {
    Level::startThisLevel.Publish();
    UIManager::enableScreen.Publish(EUIType::InGameScreen);
  }

  app::RunOptions options_;
  app::RunInputs inputs_;
  app::RunSetup setup_;
  app::Window window_;
  std::unique_ptr<host::SceneRenderer> renderer_;
  std::unique_ptr<app::Session> session_;
  std::ostringstream err_;
  fs::path prefs_;
  int width_ = 0, height_ = 0, w_ = 0, h_ = 0;
  long long frame_ = 0;
  std::vector<std::uint8_t> rgba_;
};

TEST_F(ScreensRender, SplashThenMenuThenHudWithTheHandThenAPraisePhrase) {
  Frames(5);
  Shot("splash");
  ExpectNear(Pixel(w_ / 2, h_ / 2 + 200), host::Color(0.05f, 0.07f, 0.13f, 1.0f), 0.03f,
             "the splash card covers the view");

  Seconds(1.0);
  Shot("menu");
  ExpectNear(At("StartButton", 0.15f, 0.3f), ImageColor("StartButton"), 0.03f, "the start button's face");

  Start();
  Frames(30);
  Shot("hud");
  ExpectNear(At("HealthBar", 0.5f, 0.4f), ImageColor("HealthBar"), 0.05f, "a full health bar");
  ExpectNear(At("ProgressBar", 0.9f, 0.4f), ImageColor("ProgressBar"), 0.05f, "a full enemy bar");
  host::GameObject* hand = nullptr;
  host::Rect handRect;
  ASSERT_TRUE(Find("Hand", hand, handRect)) << "the tutorial hand shows until the first touch";

  Body::sendPlayerHP.Publish(10.0f);
  Body::sendPlayerHP.Publish(4.0f);
  Enemy::EnemyDeath.Publish();
  PraiseController::isBoxDeath.Publish(true);
  PraiseController::isBoxDeath.Publish(true);
  Seconds(0.6);
  Shot("praise");
  // Two block kills: one of the high phrases, and only that one, is up.
  int shown = 0;
  for (const char* name : {"Low0", "Low1", "Mid0", "Mid1", "High0", "High1"}) {
    host::GameObject* phrase = nullptr;
    host::Rect rect;
    ASSERT_TRUE(Find(name, phrase, rect)) << name;
    if (!phrase->GetComponent<host::Image>()->enabled()) continue;
    ++shown;
    EXPECT_EQ(std::string(name).substr(0, 4), "High");
    host::GameObject* face = nullptr;
    host::Rect faceRect;
    ASSERT_TRUE(Find("Words", face, faceRect));
  }
  EXPECT_EQ(shown, 1);
  const Vec3 health = At("HealthBar", 0.8f, 0.4f);
  EXPECT_GT(glm::length(health - Vec3(ImageColor("HealthBar"))), 0.2f) << "past 40% the health bar is empty";
}

TEST_F(ScreensRender, WinScreenWithConfettiAndTheLoseScreen) {
  Seconds(1.0);
  Start();
  Frames(10);
  Currency::freeHostages = 3;  // as three freed hostages would have counted
  for (int i = Level::EnemyCount(); i > 0; --i) Enemy::EnemyDeath.Publish();
  Seconds(1.4);
  Shot("win");
  ExpectNear(At("NextButton", 0.15f, 0.3f), ImageColor("NextButton"), 0.05f, "the next button's face");
  host::GameObject* group = nullptr;
  host::Rect groupRect;
  EXPECT_TRUE(Find("HostageInfo", group, groupRect));

  UIManager::enableScreen.Publish(EUIType::MainMenuScreen);
  Level::reloadLevel.Publish();
  Frames(5);
  Start();
  Frames(5);
  Body::sendPlayerHP.Publish(10.0f);
  UIManager::enableScreen.Publish(EUIType::LoseScreen);
  Frames(5);
  Shot("lose");
  ExpectNear(At("RetryButton", 0.15f, 0.3f), ImageColor("RetryButton"), 0.05f, "the retry button's face");
  host::GameObject* revive = nullptr;
  host::Rect reviveRect;
  EXPECT_FALSE(Find("ReviveText", revive, reviveRect));
  EXPECT_FALSE(Find("NoThanksButton", revive, reviveRect));
}

}  // namespace
