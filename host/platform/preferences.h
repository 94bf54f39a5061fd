// Preferences: the player's small persistent store of integers by string key; an absent key
// reads 0. One backend at a time serves the whole run: a JSON file (written to a temporary
// file and renamed over the old one, so the file on disk is always the old or the new
// content) or memory (tests, scripted runs). An unreadable file is kept aside under a new
// name, one warning goes to stderr, and play starts from defaults.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace host {

class Preferences {
 public:
  /// Reads the integer at key; 0 when absent (or when the stored value is unusable).
  static int GetInt(std::string_view key);
  static void SetInt(std::string_view key, int value);
  static bool HasKey(std::string_view key);
  static void DeleteAll();

  /// Writes pending changes to the backing file now (no-op in memory). Returns false and
  /// writes a warning to stderr when the file cannot be written; the values stay in memory.
  static bool Save();

  /// Serves from a JSON file at path, loading it now; changes are written through on each set.
  static void UseFile(const std::filesystem::path& path);
  /// Serves from memory only; starts empty.
  static void UseMemory();

  /// $XDG_DATA_HOME/orbit-strike/prefs.json, else ~/.local/share/orbit-strike/prefs.json.
  static std::filesystem::path DefaultPath();
};

}  // namespace host
