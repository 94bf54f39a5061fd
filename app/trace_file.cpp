/*
 * Turns each publication into one JSON line and hands it to a file kept in process-wide state.
 * Start installs the writer only once the file is open, and Stop removes it before closing, so no
 * publication reaches a closed file. All lines are built in one shared buffer, so calls to
 * WriteLine must not overlap.
 */
#include "app/trace_file.h"

#include <charconv>
#include <cmath>
#include <type_traits>

#include "app/line_file.h"
#include "game/flow/signal_trace.h"
#include "host/core/time.h"
#include "host/json/number_text.h"

namespace app {
namespace {

LineFile g_file;
std::string g_line;  // reused, so a publication allocates nothing once it has grown

template <class T>
void AppendNumber(std::string& out, T value) {
  char buf[host::kMaxNumberChars];
  if constexpr (std::is_floating_point_v<T>) {
    out.append(buf, host::WriteShortest(buf, value));
  } else {
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, end);
  }
}

void WriteLine(std::string_view channel, std::string_view argsJson) {
  std::string& line = g_line;
  line.clear();
  line += "{\"frame\": ";
  AppendNumber(line, host::Time::frameCount());
  line += ", \"time\": ";
  // Rounded so the float frame steps read as the times they stand for (0.2, not 0.2000000029).
  AppendNumber(line, std::round(host::Time::time() * 1e6) / 1e6);
  line += ", \"channel\": ";
  game::trace_format::AppendString(line, channel);
  line += ", \"args\": ";
  // Goes in as it stands, so the caller must pass finished JSON.
  line += argsJson;
  line += "}\n";
  g_file.Write(line);
}

}  // namespace

bool TraceFile::Start(const std::filesystem::path& path, std::string& error) {
  // Ends a trace still running; the clear below drops any reason that close gave, leaving error to
  // the new file alone.
  Stop(error);
  error.clear();
  if (!g_file.Open(path, "trace", error)) return false;
  g_line.reserve(512);
  game::SignalTrace::SetWriter(&WriteLine);
  return true;
}

bool TraceFile::Stop(std::string& error) {
  if (!g_file.isOpen()) return true;
  game::SignalTrace::SetWriter(nullptr);
  return g_file.Close(error);
}

bool TraceFile::Stop() {
  std::string unused;
  return Stop(unused);
}

}  // namespace app
