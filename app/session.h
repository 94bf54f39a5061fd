// Session: one run's scene with the game in it, the scripted input and the autoplay bot.
// A frontend makes one after RunSetup::Start and calls Frame once per frame with its frame
// time; everything else (pacing, drawing, when to stop) is the frontend's own loop.
//
// The script player and the bot are members declared before the scene: the scene's routines
// point at them, and members go in reverse order, so the scene and its routines go first.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "app/audio_recorder.h"
#include "app/autoplay.h"
#include "app/level_report.h"
#include "app/run.h"
#include "app/script.h"
#include "content/main_scene.h"
#include "host/core/scene.h"
#include "host/math/types.h"

namespace app {

/// Plays a checked script: pointer events are fed (through the UI, so a press that starts on a
/// button clicks it, as a finger would) before their frame's input latch, presses and damage
/// happen in their frame's update phase (a dispatcher routine).
class ScriptPlayer {
 public:
  ScriptPlayer(const std::vector<ScriptEvent>& events, const std::string& file, std::ostream& err)
      : events_(&events), file_(&file), err_(&err) {}

  bool empty() const { return events_->empty(); }
  void Attach(content::MainScene& scene) { scene_ = &scene; }
  /// Feeds the pointer events of frames up to `frame`.
  void FeedBefore(long long frame);
  /// Makes the presses and the damage of frames up to `frame`; a press on a screen not shown
  /// is noted on err.
  void PressDuring(long long frame);

 private:
  const std::vector<ScriptEvent>* events_;
  const std::string* file_;
  std::ostream* err_;
  content::MainScene* scene_ = nullptr;
  std::size_t nextFeed_ = 0;
  std::size_t nextPress_ = 0;
  host::Vec2 position_{0.0f};
  bool down_ = false;
};

class Session {
 public:
  /// Builds the scene (the first level is instantiated at frame 0). inputs must outlive it.
  /// With `report`, a line per level end goes to err.
  Session(const RunInputs& inputs, bool autoplay, std::ostream& err, bool report = false);
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  /// Runs frame number `frame` (one-based) with the given frame time, then writes its line of
  /// the positions file when one is open.
  void Frame(long long frame, float frameSeconds);

  /// Mixes each frame's sound into this recording after the frame (nullptr: none).
  void RecordTo(AudioRecorder* recorder) { recorder_ = recorder; }

  host::Scene& scene() { return scene_; }
  const content::MainScene& main() const { return main_; }
  /// Levels won so far.
  int levelsWon() const;

 private:
  content::MainScene main_;  // names objects by Ref, so it may outlive the scene
  ScriptPlayer script_;
  Autoplay bot_;
  host::Scene scene_;
  host::Ref<LevelReport> report_;
  AudioRecorder* recorder_ = nullptr;
};

}  // namespace app
