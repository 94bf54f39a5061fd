// PraiseController: the praise phrase after a special kill (a headshot, or a falling block on
// an enemy's head). Kills within 0.3 s of the first are gathered into one phrase, whose tier
// is picked by the block kills among them: none low, one mid, two or more high. A phrase
// shows for 1 s, then a 3 s pause ignores further kills. Runs through the update dispatch
// only while gathering, showing or pausing. The scene owns the phrase images (disabled until
// shown).
//
// A tier left empty in the scene borrows from the nearest filled tier (lower first), and
// with every tier empty the phrase is an empty moment of the same length: no choice ever
// indexes an empty list.
#pragma once

#include <vector>

#include "game/flow/signal.h"
#include "game/shared/ui_type.h"
#include "host/core/component.h"
#include "host/core/ref.h"
#include "host/ui/image.h"
#include "update_system/updatable.h"

class PraiseController : public host::Component, public UpdateSys::IUpdatable {
 public:
  HOST_COMPONENT(PraiseController)

  /// A special kill: true for a fallen block, false for a headshot.
  static constinit inline Signal<bool> isBoxDeath{"PraiseController::isBoxDeath"};

  // Scene values, in declaration order.
  std::vector<host::Ref<host::Image>> lowTierPhrases;
  std::vector<host::Ref<host::Image>> midTierPhrases;
  std::vector<host::Ref<host::Image>> highTierPhrases;

 private:
  int boxKillCount = 0;
  host::Ref<host::Image> imageToEnable;
  float timeBetweenPhrases = 0.0f;
  float timeBeforePhrases = 0.0f;
  float timer = 0.0f;
  bool isBeggined = false;
  bool isShowing = false;
  bool _covered = false;  // a screen covering play is shown

 public:
  static constexpr float kGatherSeconds = 0.3f;
  static constexpr float kShowSeconds = 1.0f;
  static constexpr float kPauseSeconds = 3.0f;

  void OnDeath(bool isBoxKill);
  void OnScreen(EUIType screen);
  void OnSystemUpdate(float deltaTime) override;

  /// The phrase on show, or null.
  host::Image* shown() const { return isShowing ? imageToEnable.Get() : nullptr; }
  bool gathering() const { return isBeggined; }
  bool showing() const { return isShowing; }
  bool pausing() const { return !isBeggined && !isShowing && timeBetweenPhrases > 0.0f; }
  int boxKills() const { return boxKillCount; }

  void Awake() override;

 private:
  void ShowPhrase();
  const std::vector<host::Ref<host::Image>>& Tier() const;
};
