#include "game/flow/saver.h"

#include "game/flow/currency.h"
#include "game/flow/scene_controller.h"
#include "game/shared/wrapping.h"
#include "host/core/log.h"
#include "host/core/time.h"
#include "host/input/input.h"
#include "host/platform/preferences.h"

void Saver::Load() {
  host::Time::SetTargetFrameRate(60);
  host::Input::SetMultiTouchEnabled(false);
  host::Log::SetEnabled(false);

  const int level = host::Preferences::GetInt(kLevelKey);
  SceneController::LevelNumber = level >= 1 ? level - 1 : 0;
  Currency::currency = host::Preferences::GetInt(kCoinsKey);
  SceneController::LevelCount = host::Preferences::GetInt(kLevelCountKey);
}

void Saver::Save() {
  // One write: a save cut short leaves the old progress or the new, never the next level with
  // the old coins.
  host::Preferences::SetInts({{kLevelKey, game::WrappingAdd(SceneController::LevelNumber, 1)},
                              {kCoinsKey, Currency::currency},
                              {kLevelCountKey, SceneController::LevelCount}});
}
