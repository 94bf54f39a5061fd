#include "app/trace_file.h"

#include <charconv>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "game/flow/signal_trace.h"
#include "host/core/time.h"

namespace app {
namespace {

std::FILE* g_file = nullptr;
int g_error = 0;  // errno of the first write that failed
std::string g_line;  // reused, so a publication allocates nothing once it has grown

template <class T>
void AppendNumber(std::string& out, T value) {
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  out.append(buf, end);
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
  line += argsJson;
  line += "}\n";
  if (std::fwrite(line.data(), 1, line.size(), g_file) != line.size() && g_error == 0) g_error = errno ? errno : EIO;
}

}  // namespace

bool TraceFile::Start(const std::filesystem::path& path, std::string& error) {
  Stop(error);
  error.clear();
  g_file = std::fopen(path.c_str(), "wb");
  if (!g_file) {
    error = "cannot write the trace file " + path.string() + ": " + std::strerror(errno);
    return false;
  }
  g_error = 0;
  g_line.reserve(512);
  game::SignalTrace::SetWriter(&WriteLine);
  return true;
}

bool TraceFile::Stop(std::string& error) {
  if (!g_file) return true;
  game::SignalTrace::SetWriter(nullptr);
  errno = 0;
  if (std::fflush(g_file) != 0 && g_error == 0) g_error = errno ? errno : EIO;
  if (std::fclose(g_file) != 0 && g_error == 0) g_error = errno ? errno : EIO;
  g_file = nullptr;
  if (g_error == 0) return true;
  error = std::strerror(g_error);
  return false;
}

bool TraceFile::Stop() {
  std::string unused;
  return Stop(unused);
}

}  // namespace app
