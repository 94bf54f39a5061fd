// Log: the host log, info and error levels, with the off switch the game throws at start.
// Lines go to a sink (stderr by default); tests install their own to read what was written.
#pragma once

#include <functional>
#include <string_view>

namespace host {

enum class LogLevel { Info, Error };

class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;

  static void Info(std::string_view line);
  static void Error(std::string_view line);

  static void SetEnabled(bool enabled);
  static bool Enabled();
  /// Keeps the log on even when the game turns it off (the --log switch).
  static void ForceOn(bool forced);

  /// Replaces where lines go; an empty sink restores stderr.
  static void SetSink(Sink sink);
};

}  // namespace host
