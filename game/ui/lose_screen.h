// LoseScreen: the screen after the player died. Each time it is shown it takes every shot and
// projectile still in flight back, writes the sector that was lost, saves progress and keeps
// the revive offer's widgets hidden (no revive is offered); both its buttons go back to the
// menu and play the same level again. The scene owns the widgets it names.
#pragma once

#include "game/ui/ui_screen.h"
#include "host/core/game_object.h"
#include "host/core/ref.h"
#include "host/ui/image.h"
#include "host/ui/text.h"

class LoseScreen : public UIScreen {
 public:
  HOST_COMPONENT(LoseScreen)

  LoseScreen() : UIScreen(EUIType::LoseScreen) {}

  // Scene values, in declaration order.
  /// The revive offer's decline button; kept hidden.
  host::Ref<host::GameObject> noThanksButton;
  host::Ref<host::Text> levelName;
  /// The revive offer's caption; kept hidden.
  host::Ref<host::GameObject> reviveText;
  host::Ref<host::GameObject> restartText;
  /// The revive offer's image; kept disabled.
  host::Ref<host::Image> videoImage;

  /// Retry and continue do the same: back to the menu, the same level again.
  void OnRetryClick();
  void OnContinueClick();

  void OnEnable() override;
};
