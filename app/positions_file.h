// PositionsFile: the --positions output, one JSON line per frame, written after the frame:
//   {"frame": 12, "time": 0.2, "body": [x, y, z], "rig": [x, y, z], "center": [x, y, z],
//    "marker": [x, y], "marked": "rifleman1"}
// body is the player's character (the node Controller::sendPlayerTransform names), rig the
// orbiting node that carries it (the controller's centerOfPlayerMovement), center the current
// level's centre node; each is null while it does not exist. marker is where the aim marker
// shows on the screen (pixels, origin bottom-left, like scripted pointers), marked the enemy
// it marks (null for none). World positions, as the trace
// writes vectors. One file per process; the run owns it from Start to Stop.
#pragma once

#include <filesystem>
#include <string>

namespace content {
class MainScene;
}

namespace app {

class PositionsFile {
 public:
  /// Opens (truncates) the file; false, with a reason, when it cannot.
  static bool Start(const std::filesystem::path& path, std::string& error);
  /// Writes the line of the frame just run; nothing when no file is open.
  static void Write(const content::MainScene& scene);
  /// Closes the file; false, with the system's reason, when a write failed.
  static bool Stop(std::string& error);
  static bool Stop();
};

}  // namespace app
