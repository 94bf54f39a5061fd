// LevelReport: notes each level played in a run and writes one line per level end to err:
// the sector, won or lost, the game time since the level started (or loaded, for one that
// ended before its start), the coin balance after the credit, for a win the deaths it took,
// and what that attempt cost and fired: the health the player lost, the laser shots fired and
// those that hit. The runner stops a --levels run on its count of wins. A component of the
// run's scene; it lives as long as the scene.
#pragma once

#include <iosfwd>
#include <string>

#include "host/core/component.h"
#include "host/core/ref.h"

class Body;
class Guns;
class SceneController;

namespace app {

class LevelReport final : public host::Component {
 public:
  HOST_COMPONENT(LevelReport)
  explicit LevelReport(std::ostream* err = nullptr) : err_(err) {}

  /// Names the level played; set before the first level starts.
  host::Ref<SceneController> sceneController;
  /// The player's body and guns, whose health and shots each attempt counts.
  host::Ref<Body> body;
  host::Ref<Guns> guns;

  int wins() const { return wins_; }
  int losses() const { return losses_; }

  void Awake() override;
  void Update() override;

 private:
  void Started();
  void Finished(bool won);
  /// Adds what the player's health fell by since the last look.
  void NoteHealth();
  void Cost(std::ostream& out) const;

  std::ostream* err_;
  int wins_ = 0;
  int losses_ = 0;
  int deathsHere_ = 0;  // losses since the last win
  int sector_ = 0;
  std::string name_;
  double startedAt_ = 0.0;
  bool pending_ = false;  // a level ended this frame: written once its coins are credited
  bool won_ = false;
  double endedAt_ = 0.0;
  bool playing_ = false;  // between a start and its end: health drops count
  float lastHp_ = 0.0f;
  float healthLost_ = 0.0f;  // this attempt's
  long long shotsAtStart_ = 0, hitsAtStart_ = 0;
  long long shots_ = 0, hits_ = 0;  // this attempt's, fixed at its end
};

}  // namespace app
