// SceneController: starts the game and swaps levels. The one instance lives on a persistent
// object of the main scene. When created it loads the saved progress and instantiates the
// first level; afterwards it replaces the level on Level::loadAnotherLevel (the next one) and
// on Level::reloadLevel (the same one). The scene owns the level; the controller names it.
//
// Choice of level: the templates in list order while LevelNumber is inside the list; past
// the end, a random one that is neither the level started last nor the last of the list.
// With fewer than three templates that rule has no answer, so the list's end is allowed
// back in: with two templates the other one than the level started last is played (the two
// alternate), and a single template is replayed. An empty list loads nothing.
#pragma once

#include <utility>
#include <vector>

#include "game/flow/level.h"
#include "game/flow/signal.h"
#include "host/core/component.h"
#include "host/core/game_object.h"
#include "host/core/node.h"
#include "host/core/ref.h"
#include "host/core/routine.h"
#include "host/math/types.h"

class SceneController : public host::Component {
 public:
  HOST_COMPONENT(SceneController)

  SceneController() = default;
  /// For a scene built in code: the level templates, in play order, set before creation runs.
  explicit SceneController(std::vector<host::Ref<host::GameObject>> levelTemplates)
      : _levelTemplates(std::move(levelTemplates)) {}

  /// The level is in place: its centre node, orbit radius, pitch limits, height limits.
  static constinit inline Signal<host::Node*, float, host::Vec2, host::Vec2> loaded{"SceneController::loaded"};

 private:
  std::vector<host::Ref<host::GameObject>> _levelTemplates;  // roots carry a Level
  host::Ref<Level> _currentLevel;

 public:
  /// Zero-based index of the level to play next in list order; past the list, random picks.
  static inline int LevelNumber = 0;
  /// Number of level starts, retries included.
  static inline int LevelCount = 0;

 private:
  int _rand = 0;

 public:
  /// Index of the template of the level started last; the random pick avoids it.
  static inline int prevLevelNumber = 0;

 private:
  bool _reload = false;
  decltype(host::EndOfFrame()) _endOfFrame = host::EndOfFrame();
  host::RoutineHandle _loadRoutine;

 public:
  /// Scene setup, for a controller on a template (creation starts the first load).
  void SetLevelTemplates(std::vector<host::Ref<host::GameObject>> levelTemplates) {
    _levelTemplates = std::move(levelTemplates);
  }
  const std::vector<host::Ref<host::GameObject>>& levelTemplates() const { return _levelTemplates; }
  /// The level now in the scene, or null.
  Level* currentLevel() const { return _currentLevel.Get(); }

  /// Replaces the level (handler of Level::loadAnotherLevel): starts the load routine.
  void InstanciateStage();

  void Awake() override;

 private:
  void ReloadLevel();
  void OldLevelChange();
  const host::GameObject* ReturnStageTemplate();
  host::Routine LoadRoutine();
};
