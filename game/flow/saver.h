// Saver: loads the player's progress from the preferences store at start and writes it back
// at level starts and on the win and lose screens. No state of its own: it moves
// SceneController::LevelNumber, SceneController::LevelCount and Currency::currency.
//
// "Level" holds the one-based number of the level to play next. A stored value below 1 (only
// a damaged or hand-edited store has one) reads as the first level rather than a negative
// index.
#pragma once

class Saver {
 public:
  Saver() = delete;

  static constexpr const char* kLevelKey = "Level";
  static constexpr const char* kCoinsKey = "Coins";
  static constexpr const char* kLevelCountKey = "LevelCount";

  /// Start-up: frame rate 60, single touch, host log off, then the progress.
  static void Load();
  /// Writes the progress, the three keys as one change (one write of the store's file).
  static void Save();
};
