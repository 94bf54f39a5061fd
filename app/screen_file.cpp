/*
 * Builds a one-line JSON snapshot of the shown screen's texts and, as a separate step, writes such
 * a line to a file.
 */
#include "app/screen_file.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/main_scene.h"
#include "game/shared/ui_type.h"
#include "game/ui/ui_manager.h"
#include "game/ui/ui_screen.h"
#include "host/core/game_object.h"
#include "host/ui/text.h"

namespace app {

std::string ScreenTexts(const content::MainScene& scene, long long frame) {
  // The null and the empty list stand when there is no UI manager or no shown screen, so the
  // object has the same three keys either way.
  nlohmann::json out = {{"frame", frame}, {"screen", nullptr}, {"texts", nlohmann::json::array()}};
  const UIManager* ui = scene.ui();
  const UIScreen* screen = ui ? ui->shownScreen() : nullptr;
  if (screen) {
    out["screen"] = std::string(EnumName(screen->ScreenType()));
    std::vector<host::Text*> texts;
    screen->gameObject().GetComponentsInChildren(texts);
    for (const host::Text* text : texts)
      if (text->isActiveAndEnabled()) out["texts"].push_back({text->gameObject().name(), text->text});
  }
  return out.dump() + "\n";
}

bool WriteScreenFile(const std::filesystem::path& path, const std::string& text, std::string& error) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (file) file << text;
  // Buffered text may reach the system only now, so a full disk can first show up here rather than
  // at the write above.
  if (file) file.flush();
  if (!file) {
    error = std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace app
