// LevelReport: notes each level played in a run and writes one line per level end to err:
// the sector, won or lost, the game time since the level started (or loaded, for one that
// ended before its start), the coin balance after the
// credit, and for a win the deaths it took. The runner stops a --levels run on its count of
// wins. A component of the run's scene; it lives as long as the scene.
#pragma once

#include <iosfwd>
#include <string>

#include "host/core/component.h"
#include "host/core/ref.h"

class SceneController;

namespace app {

class LevelReport final : public host::Component {
 public:
  HOST_COMPONENT(LevelReport)
  explicit LevelReport(std::ostream* err = nullptr) : err_(err) {}

  /// Names the level played; set before the first level starts.
  host::Ref<SceneController> sceneController;

  int wins() const { return wins_; }
  int losses() const { return losses_; }

  void Awake() override;
  void Update() override;

 private:
  void Started();
  void Finished(bool won);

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
};

}  // namespace app
