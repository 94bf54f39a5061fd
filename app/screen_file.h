// ScreenFile: the --screen output, written once at the end of a headless run: the screen on
// show and every text a player can read on it, in the order the screen holds them, as one
// JSON object:
//   {"frame": 215, "screen": "MainMenuScreen", "texts": [["LevelName", "SECTOR 2"], ...]}
// Each text is named by its object. A hidden group (the win screen's hostage line with no
// hostage freed) leaves its texts out. "screen" is null while no screen is shown.
#pragma once

#include <filesystem>
#include <string>

namespace content {
class MainScene;
}

namespace app {

/// The object, as one line of JSON.
std::string ScreenTexts(const content::MainScene& scene, long long frame);

/// Writes text to path (created or replaced). On failure false, with the system's reason.
bool WriteScreenFile(const std::filesystem::path& path, const std::string& text, std::string& error);

}  // namespace app
