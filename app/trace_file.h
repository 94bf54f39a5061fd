// TraceFile: the --trace output, one JSON line per static-channel publication:
//   {"frame": 12, "time": 0.2, "channel": "Level::finishState", "args": [true]}
// frame is host::Time::frameCount() (0 while the scene is being built, 1 in the first
// frame), time is host::Time::time() rounded to the microsecond and written in its shortest
// form. Installed as the SignalTrace writer; there is one trace per process.
#pragma once

#include <filesystem>
#include <string>

namespace app {

class TraceFile {
 public:
  /// Opens (truncates) the file and starts tracing; false, with a reason, when it cannot.
  static bool Start(const std::filesystem::path& path, std::string& error);
  /// Stops tracing and closes the file; false, with the system's reason, when a write failed.
  static bool Stop(std::string& error);
  static bool Stop();
};

}  // namespace app
