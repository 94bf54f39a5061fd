// MainScene: the game's persistent objects, built in code, and its once-only start-up entries.
//
// Objects, in creation order (the order in which they subscribe to their channels):
//   "GameManager"  FirstLoadWatch, Currency
//   "UI"           UIManager; its child "Screens" is the parent of the screens it creates from
//                  one placeholder template per EUIType (MainMenuScreen, WinScreen,
//                  InGameScreen, LoseScreen, in that order)
//   "GameManager"  SceneController, last: its creation loads the progress and instantiates the
//                  first level template, so every persistent listener exists before the level
// The scene owns all of them and the templates; MainScene only names them.
//
// Start-up entries (UpdateSys::UpdateSystem::Init, UpdateSys::TickUpdateSystem::Init) run
// once, from AfterFrame(): after the end of the first frame in which SceneController::loaded
// was published, before the next frame begins. The level is instantiated while the scene is
// built and announces itself at the end of frame 1, so that is after frame 1, and the
// dispatch's first passes are in frame 2.
#pragma once

#include <vector>

#include "content/buttons.h"
#include "content/level_data.h"
#include "host/core/ref.h"
#include "host/core/scene.h"

class SceneController;
class UIManager;

namespace content {

class FirstLoadWatch;

class MainScene {
 public:
  /// Builds into scene, which must be the current one. The preferences store must be chosen
  /// first: the UI manager and the scene controller read it while they are created.
  static MainScene Build(host::Scene& scene, const std::vector<LevelData>& levels);

  /// Call after every frame; runs the start-up entries once, when they are due.
  void AfterFrame();
  bool startupEntriesCalled() const { return startupDone_; }

  enum class PressResult { Pressed, ScreenNotShown };
  /// Presses a button: it acts only while its screen is the one shown.
  PressResult Press(const Button& button);

  UIManager* ui() const;
  SceneController* sceneController() const;

 private:
  host::Ref<UIManager> ui_;
  host::Ref<SceneController> sceneController_;
  host::Ref<FirstLoadWatch> watch_;
  bool startupDone_ = false;
};

}  // namespace content
