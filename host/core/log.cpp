/*
 * Passes each line to the installed sink, or to stderr when there is none, after checking two
 * switches kept in one shared state.
 */
#include "host/core/log.h"

#include <cstdio>

namespace host {
namespace {

struct LogState {
  bool enabled = true;
  bool forced = false;
  Log::Sink sink;
};

LogState& State() {
  static LogState state;
  return state;
}

void Write(LogLevel level, std::string_view line) {
  LogState& s = State();
  // Forced wins: with enabled false and forced true the line is still written.
  if (!s.enabled && !s.forced) return;
  if (s.sink) {
    s.sink(level, line);
    return;
  }
  // A string_view need not end in a null character, so its length is passed along.
  std::fprintf(stderr, "%s%.*s\n", level == LogLevel::Error ? "error: " : "", static_cast<int>(line.size()),
               line.data());
}

}  // namespace

void Log::Info(std::string_view line) { Write(LogLevel::Info, line); }
void Log::Error(std::string_view line) { Write(LogLevel::Error, line); }
void Log::SetEnabled(bool enabled) { State().enabled = enabled; }
bool Log::Enabled() { return State().enabled || State().forced; }
void Log::ForceOn(bool forced) { State().forced = forced; }
void Log::SetSink(Sink sink) { State().sink = std::move(sink); }

}  // namespace host
