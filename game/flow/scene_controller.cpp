/*
 * Swaps levels through one routine: it destroys the old level, instantiates the chosen template,
 * waits for the end of the frame and lets the new level announce itself. The choice stays in _rand
 * and reaches prevLevelNumber only when play starts, which is what later random picks compare
 * against.
 */
#include "game/flow/scene_controller.h"

#include <string>

#include "game/flow/saver.h"
#include "host/core/log.h"
#include "host/core/random.h"
#include "host/core/scene.h"

void SceneController::Awake() {
  // Must come before the first load: the choice of template reads the LevelNumber restored here.
  Saver::Load();
  Level::loadAnotherLevel.Subscribe<&SceneController::InstanciateStage>(this);
  Level::reloadLevel.Subscribe<&SceneController::ReloadLevel>(this);
  Level::startThisLevel.Subscribe<&SceneController::OldLevelChange>(this);
  InstanciateStage();
}

void SceneController::InstanciateStage() { _loadRoutine = StartRoutine(LoadRoutine()); }

host::Routine SceneController::LoadRoutine() {
  if (Level* old = _currentLevel.Get()) host::Destroy(old->gameObject());

  _currentLevel = nullptr;
  if (const host::GameObject* stage = ReturnStageTemplate()) {
    host::GameObject& instance = host::Instantiate(*stage);
    _currentLevel = instance.GetComponent<Level>();
    if (!_currentLevel) {
      // Nothing would ever destroy it again: take it out now.
      host::Log::Error("[SceneController] level template '" + stage->name() + "' has no Level on its root");
      host::Destroy(instance);
    }
  }

  co_await _endOfFrame;

  if (Level* level = _currentLevel.Get()) level->CallAction();
  _loadRoutine = {};
}

const host::GameObject* SceneController::ReturnStageTemplate() {
  const int n = static_cast<int>(_levelTemplates.size());
  if (n == 0) {
    host::Log::Error("[SceneController] no level templates: nothing to load");
    return nullptr;
  }
  const int listed = LevelNumber < 0 ? 0 : LevelNumber;  // wins and loads never make it negative
  if (listed < n) {
    _rand = listed;
  } else if (_reload) {
    _reload = false;
  } else if (n >= 3) {
    // The upper bound is exclusive: five templates give 0 to 3, drawn again while equal to
    // prevLevelNumber. Three is the fewest that can work, as 0 and 1 can then be drawn and one of
    // them is left.
    do {
      _rand = host::Random::Range(0, n - 1);
    } while (_rand == prevLevelNumber);
  } else if (n == 2) {
    _rand = prevLevelNumber == 0 ? 1 : 0;
  } else {
    _rand = 0;
  }

  const host::GameObject* stage = _levelTemplates[static_cast<std::size_t>(_rand)].Get();
  if (!stage) host::Log::Error("[SceneController] level template " + std::to_string(_rand) + " is missing");
  return stage;
}

void SceneController::ReloadLevel() {
  _reload = true;
  Level::loadAnotherLevel.Publish();
}

void SceneController::OldLevelChange() {
  // A revive publishes startThisLevel too and just stores the same index again. With an empty list
  // the range check keeps the old value.
  if (_rand >= 0 && _rand < static_cast<int>(_levelTemplates.size())) prevLevelNumber = _rand;
}
