// MainScene: the game's persistent objects, built in code, and its once-only start-up entries.
//
// Objects, in creation order (the order in which they subscribe to their channels):
//   "GameManager"  Currency
//   "UI"           UIManager; its child "Screens" is the parent of the screens it creates from
//                  the templates of content/screens.h (MainMenuScreen, WinScreen,
//                  InGameScreen, LoseScreen, in that order); its child "Joystick" the joystick
//   "Pool"         the Pool with every pooled copy under it (content/pool_templates.h)
//   "Player"       the player rig: Armor, Body, Controller and the camera (content/player_rig.h),
//                  with the guns and the animation on its character (content/guns_rig.h)
//   under "UI"     the praise phrases, the frame-rate counter and the splash overlay, last
//   under Camera   the win confetti
//   "GameManager"  SceneController, last: its creation loads the progress and instantiates the
//                  first level template, so every persistent listener exists before the level
// The scene owns all of them and the templates; MainScene only names them.
//
// Start-up entries (UpdateSys::UpdateSystem::Init, UpdateSys::TickUpdateSystem::Init,
// FacebookAnalytics::Initialize) run once, in that order, at the end of Build: the scene's
// objects have been created and the first level has been instantiated (it announces itself
// at the end of frame 1). The dispatch's first passes
// are in frame 1, whether or not a level ever announces itself.
#pragma once

#include <vector>

#include "content/buttons.h"
#include "content/guns_rig.h"
#include "content/level_data.h"
#include "content/player_rig.h"
#include "host/core/ref.h"
#include "host/core/scene.h"

class SceneController;
class UIManager;
class PauseMenu;
class Pool;

namespace content {

class MainScene {
 public:
  /// Builds into scene, which must be the current one. The preferences store must be chosen
  /// first: the UI manager and the scene controller read it while they are created.
  static MainScene Build(host::Scene& scene, const std::vector<LevelData>& levels);

  enum class PressResult { Pressed, ScreenNotShown };
  /// Presses a button: it acts only while its screen is the one shown.
  PressResult Press(const Button& button);

  UIManager* ui() const;
  SceneController* sceneController() const;
  const PlayerRig& player() const { return player_; }
  const GunsRig& guns() const { return guns_; }
  Pool* pool() const;
  PauseMenu* pauseMenu() const;

 private:
  host::Ref<UIManager> ui_;
  host::Ref<SceneController> sceneController_;
  PlayerRig player_;
  GunsRig guns_;
  host::Ref<Pool> pool_;
  host::Ref<PauseMenu> pause_;
};

}  // namespace content
