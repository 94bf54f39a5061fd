#include "app/positions_file.h"

#include <cerrno>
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
int g_error = 0;     // errno of the first write that failed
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
  g_error = 0;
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
  if (std::fwrite(line.data(), 1, line.size(), g_file) != line.size() && g_error == 0) g_error = errno ? errno : EIO;
}

bool PositionsFile::Stop(std::string& error) {
  if (!g_file) return true;
  errno = 0;
  if (std::fflush(g_file) != 0 && g_error == 0) g_error = errno ? errno : EIO;
  if (std::fclose(g_file) != 0 && g_error == 0) g_error = errno ? errno : EIO;
  g_file = nullptr;
  if (g_error == 0) return true;
  error = std::strerror(g_error);
  return false;
}

bool PositionsFile::Stop() {
  std::string unused;
  return Stop(unused);
}

}  // namespace app
