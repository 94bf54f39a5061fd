#include "app/positions_file.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "content/main_scene.h"
#include "game/flow/scene_controller.h"
#include "game/flow/signal_trace.h"
#include "game/player/body.h"
#include "host/core/time.h"

namespace app {
namespace {

std::FILE* g_file = nullptr;
std::string g_line;  // reused: a frame's line allocates nothing once it has grown

void AppendNode(std::string& line, const char* key, const host::Node* node) {
  line += ", \"";
  line += key;
  line += "\": ";
  if (node)
    game::trace_format::Write(line, node->position());
  else
    line += "null";
}

}  // namespace

bool PositionsFile::Start(const std::filesystem::path& path, std::string& error) {
  Stop();
  g_file = std::fopen(path.c_str(), "wb");
  if (!g_file) {
    error = "cannot write the positions file " + path.string() + ": " + std::strerror(errno);
    return false;
  }
  g_line.reserve(256);
  return true;
}

void PositionsFile::Write(const content::MainScene& scene) {
  if (!g_file) return;
  std::string& line = g_line;
  line.clear();
  line += "{\"frame\": ";
  game::trace_format::Write(line, host::Time::frameCount());
  line += ", \"time\": ";
  game::trace_format::Write(line, std::round(host::Time::time() * 1e6) / 1e6);

  const Body* body = scene.player().body.Get();
  AppendNode(line, "body", body ? &body->node() : nullptr);
  AppendNode(line, "rig", scene.player().rig.Get());
  const SceneController* controller = scene.sceneController();
  const Level* level = controller ? controller->currentLevel() : nullptr;
  AppendNode(line, "center", level ? level->levelCenter.Get() : nullptr);
  line += "}\n";
  std::fwrite(line.data(), 1, line.size(), g_file);
}

bool PositionsFile::Stop() {
  if (!g_file) return true;
  bool good = std::ferror(g_file) == 0;
  good = std::fclose(g_file) == 0 && good;
  g_file = nullptr;
  return good;
}

}  // namespace app
