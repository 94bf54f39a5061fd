/*
 * Follows each level attempt through the Level events and writes its result from Update. Started
 * sets the marks that an attempt is measured from, Finished freezes the figures, and the next
 * Update prints them and adds to the win or loss count. Health is sampled every Update, because
 * only its falls are summed.
 */
#include "app/level_report.h"

#include <cstdio>
#include <ostream>

#include "game/flow/currency.h"
#include "game/flow/level.h"
#include "game/flow/scene_controller.h"
#include "game/player/body.h"
#include "game/weapons/guns.h"
#include "host/core/game_object.h"
#include "host/core/time.h"

namespace app {

void LevelReport::Awake() {
  // Named as it loads, not only as it starts: a level can end before its start button is
  // pressed (its enemies falling to their deaths), and its line still names it.
  Level::loadedLevel.Subscribe<&LevelReport::Started>(this);
  // A level that loads and then starts runs Started twice; the second call resets the clock,
  // health and shot marks, so time spent before the start is not counted.
  Level::startThisLevel.Subscribe<&LevelReport::Started>(this);
  Level::finishState.Subscribe<&LevelReport::Finished>(this);
}

void LevelReport::Started() {
  sector_ = SceneController::LevelNumber + 1;
  startedAt_ = host::Time::time();
  name_.clear();
  if (const SceneController* sc = sceneController.Get())
    if (const Level* level = sc->currentLevel()) name_ = level->gameObject().name();
  playing_ = true;
  healthLost_ = 0.0f;
  if (const Body* b = body.Get()) lastHp_ = b->hp();
  const Guns* g = guns.Get();
  // The guns' counters are read as running totals: 10 at the start and 25 at the end make 15 shots
  // for the attempt.
  shotsAtStart_ = g ? g->shotsFired() : 0;
  hitsAtStart_ = g ? g->shotsHit() : 0;
}

void LevelReport::Finished(bool won) {
  pending_ = true;
  won_ = won;
  endedAt_ = host::Time::time();
  // Must come before playing_ is cleared, since NoteHealth returns early when not playing and the
  // final blow would be missed.
  NoteHealth();
  playing_ = false;
  const Guns* g = guns.Get();
  shots_ = g ? g->shotsFired() - shotsAtStart_ : 0;
  hits_ = g ? g->shotsHit() - hitsAtStart_ : 0;
}

void LevelReport::NoteHealth() {
  const Body* b = body.Get();
  if (!playing_ || !b) return;
  // Healing does not offset losses: health going 100, 70, 90, 80 counts 30 + 10 = 40 lost.
  if (b->hp() < lastHp_) healthLost_ += lastHp_ - b->hp();
  lastHp_ = b->hp();
}

void LevelReport::Cost(std::ostream& out) const {
  char lost[32];
  std::snprintf(lost, sizeof lost, "%.2f", healthLost_);
  out << ", health lost " << lost << ", shots " << shots_ << ", hits " << hits_;
}

void LevelReport::Update() {
  NoteHealth();
  if (!pending_) return;
  pending_ = false;
  const double took = endedAt_ - startedAt_;
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%.2f", took);
  if (won_) {
    ++wins_;
    // Wins and losses are counted even when there is no stream to write to.
    if (err_) {
      *err_ << "orbit-strike: sector " << sector_ << " (" << name_ << "): won in " << seconds
            << " s of game time, coins " << Currency::currency << ", deaths " << deathsHere_;
      Cost(*err_);
      *err_ << '\n';
    }
    // Reset only after the line above has printed it, so the next level's deaths start from zero.
    deathsHere_ = 0;
  } else {
    ++losses_;
    ++deathsHere_;
    if (err_) {
      *err_ << "orbit-strike: sector " << sector_ << " (" << name_ << "): lost after " << seconds
            << " s of game time, coins " << Currency::currency;
      Cost(*err_);
      *err_ << '\n';
    }
  }
}

}  // namespace app
