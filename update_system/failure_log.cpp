/*
 * Turns the exception being handled into one error line that starts with the caller's prefix.
 */
#include "update_system/detail/failure_log.h"

#include <exception>
#include <string>

#include "host/core/log.h"

namespace UpdateSys::detail {

void LogFailure(std::string_view prefix) {
  if (!host::Log::Enabled()) return;  // the line is silenced; the caller still drops the object
  std::string message;
  try {
    // Rethrows the current exception to sort it by type, so call this only inside a catch handler;
    // elsewhere a bare throw terminates.
    throw;
  } catch (const std::exception& e) {
    message = e.what();
  } catch (...) {
    message = "unknown exception";
  }
  const std::string_view trace;
  std::string line;
  line.reserve(prefix.size() + message.size() + 8 + trace.size());
  line.append(prefix).append(message).append(" Stack: ").append(trace);
  host::Log::Error(line);
}

}  // namespace UpdateSys::detail
