/*
 * Ties one run together: pointer events from the script go in before the scene steps, while
 * scripted presses, damage and the bot act from routines inside its update phase. The script is
 * therefore walked twice, with a cursor for each kind of event. Construction order matters as much
 * as frame order, because the objects built here listen to one another from the first level on.
 */
#include "app/session.h"

#include <ostream>

#include "app/positions_file.h"
#include "content/buttons.h"
#include "game/flow/scene_controller.h"
#include "game/player/body.h"
#include "game/sound/sounds.h"
#include "host/core/time.h"
#include "host/input/input.h"
#include "host/physics/physics_world.h"
#include "host/ui/ui_pointer.h"

namespace app {
namespace {

// Never returns by itself, so player must stay valid for as long as the scene can resume the
// routine.
host::Routine PressRoutine(ScriptPlayer* player) {
  for (;;) {
    player->PressDuring(host::Time::frameCount());
    co_await host::NextFrame();
  }
}

host::Routine AutoplayRoutine(Autoplay* bot) {
  for (;;) {
    bot->Think();
    co_await host::NextFrame();
  }
}

}  // namespace

void ScriptPlayer::FeedBefore(long long frame) {
  const std::vector<ScriptEvent>& events = *events_;
  // The cursor only moves forward. An event whose frame was passed over is still fed at the next
  // call, and a press or damage skipped here is left to PressDuring's own cursor.
  for (; nextFeed_ < events.size() && events[nextFeed_].frame <= frame; ++nextFeed_) {
    const ScriptEvent& e = events[nextFeed_];
    if (e.isPress || e.isDamage) continue;
    // A part the event lacks keeps its last value: after a position of (100, 200), an event with
    // only a button state presses at (100, 200).
    if (e.hasPosition) position_ = e.position;
    if (e.hasDown) down_ = e.down;
    host::UiPointer::Feed(position_, down_);
  }
}

void ScriptPlayer::PressDuring(long long frame) {
  const std::vector<ScriptEvent>& events = *events_;
  for (; nextPress_ < events.size() && events[nextPress_].frame <= frame; ++nextPress_) {
    const ScriptEvent& e = events[nextPress_];
    if (e.isDamage) {
      // With no body to take it, the damage is dropped, not kept for a later frame.
      if (Body* body = scene_->player().body.Get()) body->changeHealth.Publish(e.damage);
      continue;
    }
    if (!e.isPress) continue;
    // The result is used at once, so the name must be one that passed the check made before the
    // run.
    const content::Button* button = content::FindButton(e.button);
    if (scene_->Press(*button) == content::MainScene::PressResult::ScreenNotShown)
      *err_ << *file_ << ':' << e.line << ": " << e.button << " at frame " << frame << ": " << EnumName(button->screen)
            << " is not shown, so the press does nothing\n";
  }
}

Session::Session(const RunInputs& inputs, bool autoplay, std::ostream& err, bool report)
    : script_(inputs.script, inputs.scriptFile, err), bot_(main_) {
  scene_.latchInput = [] { host::Input::Latch(); };
  host::PhysicsWorld::Attach(scene_);
  // Made first, so it hears the first level start.
  LevelReport& levels = scene_.CreateObject("LevelReport").AddComponent<LevelReport>(report ? &err : nullptr);
  report_ = &levels;
  main_ = content::MainScene::Build(scene_, inputs.levels);
  levels.sceneController = main_.sceneController();
  levels.body = main_.player().body;
  levels.guns = main_.guns().guns;
  script_.Attach(main_);
  game::Sounds::SetListener(main_.player().camera);
  if (!script_.empty()) scene_.StartPhaseRoutine(host::DispatchPhase::Update, PressRoutine(&script_));
  if (autoplay) {
    scene_.StartPhaseRoutine(host::DispatchPhase::Update, AutoplayRoutine(&bot_));
    err << "orbit-strike: autoplay: the bot plays from what the screen shows (aims, fires, presses the buttons)\n";
  }
  // Clicks on the screens' buttons land after the update dispatch and the scripted presses.
  host::UiPointer::Attach(scene_);
}

int Session::levelsWon() const {
  // Once the report's object is gone, the Ref gives null and the count reads 0.
  const LevelReport* report = report_.Get();
  return report ? report->wins() : 0;
}

void Session::Frame(long long frame, float frameSeconds) {
  // Goes before Step, which latches the input; fed later, a pointer event would be seen a frame
  // late. Positions and sound follow Step, so they describe the frame just run.
  script_.FeedBefore(frame);
  game::Sounds::BeginFrame();
  scene_.Step(frameSeconds);
  PositionsFile::Write(main_);
  if (recorder_) recorder_->Render(frameSeconds);
}

}  // namespace app
