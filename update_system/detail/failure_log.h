// Failure log (internal): the one error line the dispatch writes for a callback that threw.
#pragma once

#include <string_view>

namespace UpdateSys::detail {

/// Writes prefix + message + " Stack: " + trace to the host error log. Call only from inside
/// a catch handler: it reads the exception being handled. The message of an exception that
/// is not a std::exception is "unknown exception". No stack trace survives the unwinding to
/// the handler, so the trace is empty.
[[gnu::cold]] void LogFailure(std::string_view prefix);

}  // namespace UpdateSys::detail
