/*
 * Builds one JSON object per frame in a reused string and appends it to a single file shared by
 * the whole process. Write gathers the nodes from the scene, AppendNode and AppendMarker add the
 * fields, and LineFile keeps any write error until Stop. A missing object becomes null, so every
 * line has the same keys.
 */
#include "app/positions_file.h"

#include <cmath>
#include <optional>

#include "app/line_file.h"
#include "content/main_scene.h"
#include "game/flow/scene_controller.h"
#include "game/flow/signal_trace.h"
#include "game/enemies/enemy.h"
#include "game/player/body.h"
#include "game/player/controller.h"
#include "game/player/enemy_detector.h"
#include "host/fx/camera.h"
#include "host/input/input.h"
#include "host/core/time.h"

namespace app {
namespace {

LineFile g_file;
std::string g_line;  // reused: a frame's line allocates nothing once it has grown

// Adds its own leading comma, so it can only follow a field already written; key goes in unescaped
// and must be plain text.
void AppendNode(std::string& line, const char* key, const host::Node* node) {
  line += ", \"";
  line += key;
  line += "\": ";
  if (node)
    game::trace_format::Write(line, node->position());
  else
    line += "null";
}

// Where the aim marker shows on the screen, and the enemy it marks: what a player sees of the aim.
void AppendMarker(std::string& line, const content::MainScene& scene) {
  const Controller* controller = scene.player().controller.Get();
  const host::Node* target = controller ? controller->target.Get() : nullptr;
  const host::Camera* camera = scene.player().camera.Get();
  std::optional<host::Vec2> at;
  // Stays empty without a target or a camera, and the marker is then written as null. Otherwise
  // the position is rounded to a tenth of a pixel: 412.37 becomes 412.4.
  if (target && camera) at = host::WorldToScreenPoint(*camera, target->position(), host::Input::screenSize());
  line += ", \"marker\": ";
  if (at)
    game::trace_format::Write(line, host::Vec2(std::round(at->x * 10.0f) / 10.0f, std::round(at->y * 10.0f) / 10.0f));
  else
    line += "null";
  // Looked up from the target's own object downwards. A target with no detector there can still
  // have a marker position while "marked" is null.
  const EnemyDetector* detector = target ? target->gameObject().GetComponentInChildren<EnemyDetector>() : nullptr;
  const Enemy* marked = detector ? detector->marked() : nullptr;
  line += ", \"marked\": ";
  if (marked)
    game::trace_format::Write(line, &marked->gameObject());
  else
    line += "null";
}

}  // namespace

bool PositionsFile::Start(const std::filesystem::path& path, std::string& error) {
  // Ends a file left open by an earlier Start and drops its error; a caller that wants the reason
  // must call Stop(error) first.
  Stop();
  if (!g_file.Open(path, "positions", error)) return false;
  g_line.reserve(256);
  return true;
}

void PositionsFile::Write(const content::MainScene& scene) {
  if (!g_file.isOpen()) return;
  std::string& line = g_line;
  line.clear();
  line += "{\"frame\": ";
  game::trace_format::Write(line, host::Time::frameCount());
  line += ", \"time\": ";
  // Rounded to the microsecond, so 0.2000000003 is written as 0.2.
  game::trace_format::Write(line, std::round(host::Time::time() * 1e6) / 1e6);

  const Body* body = scene.player().body.Get();
  AppendNode(line, "body", body ? &body->node() : nullptr);
  AppendNode(line, "rig", scene.player().rig.Get());
  const SceneController* controller = scene.sceneController();
  const Level* level = controller ? controller->currentLevel() : nullptr;
  AppendNode(line, "center", level ? level->levelCenter.Get() : nullptr);
  AppendMarker(line, scene);
  // The newline closes the record, and the whole line goes out in one Write call.
  line += "}\n";
  g_file.Write(line);
}

bool PositionsFile::Stop(std::string& error) { return g_file.Close(error); }

bool PositionsFile::Stop() {
  std::string unused;
  return Stop(unused);
}

}  // namespace app
