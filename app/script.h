// Script: timed input for headless runs, read from a JSON-lines file (format in app/README.md).
// Each line is one event at a one-based frame: the pointer (position and/or button state),
// fed before that frame's input latch; the press of a named screen button, or damage to the
// player (a hit, for checks of health and death), made in that frame's update phase. The whole file is checked before
// the run; every bad line is reported with its file and line number.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "host/math/types.h"

namespace app {

struct ScriptEvent {
  long long frame = 0;
  int line = 0;  // one-based line of the file, for messages
  bool isPress = false;
  // Pointer events: either part may be absent and then keeps its last value.
  bool hasPosition = false;
  host::Vec2 position{0.0f};
  bool hasDown = false;
  bool down = false;
  // Press events.
  std::string button;
  // Damage events: the player takes this much (a negative amount heals).
  bool isDamage = false;
  float damage = 0.0f;
};

struct ScriptError {
  std::string file;
  int line = 0;         // 0: the whole file
  std::string pointer;  // JSON pointer of the place in the line; empty for the whole line
  std::string message;
  std::size_t count = 1;  // faults it reports: 1, or the number left out ("… and 12 more faults")
  /// "FILE:LINE: POINTER: MESSAGE", without the parts that are empty or 0.
  std::string ToString() const;
};

struct ScriptRules {
  std::function<bool(std::string_view)> isButton;  // names a press may use
  host::Vec2 screen{540.0f, 960.0f};               // pointer positions lie within it
};

/// Largest script read (16 MiB, over an hour of input at a line a frame); a larger one is refused unread.
inline constexpr std::uintmax_t kMaxScriptBytes = 16 * 1024 * 1024;
/// A script reports its first faults only, then one entry with the number left out.
inline constexpr std::size_t kMaxScriptFaults = 100;

/// Checks a script's text; returns its events in file order (frames never decrease).
std::vector<ScriptEvent> ParseScript(std::string_view text, const std::string& file, const ScriptRules& rules,
                                     std::vector<ScriptError>& errors);
/// Reads a script file: a regular file (a directory, device or FIFO is refused) of at most
/// kMaxScriptBytes, then ParseScript.
std::vector<ScriptEvent> ReadScript(const std::filesystem::path& path, const ScriptRules& rules,
                                    std::vector<ScriptError>& errors);
/// Every fault the errors report, those left out too.
std::size_t CountFaults(const std::vector<ScriptError>& errors);

}  // namespace app
