// JsonDocument: turning text from outside (a level file, a script line, the preferences file)
// into a JSON value, with the checks every reader of ours needs before it looks at a field:
// syntax faults with their line and column, numbers too large for a double, nesting deeper
// than a small bound, and keys given twice in one object, each at its JSON pointer (RFC 6901,
// "/enemies/2/reward"). It never throws for anything in the text, so a reader reports every
// input the same way: a list of faults, each a place and a message.
//
// Places and echoed values are clipped (a 100 KB key or string is shown by its start), and a
// fault list keeps only its first entries while counting the rest, so neither the time nor
// the memory spent on a bad input grows faster than the input.
#pragma once

#include <cstddef>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace host {

/// Arrays and objects nest at most this deep in any input of ours (the level files need 5).
/// Bounding it here keeps every later walk over the value (checks, dumps, destruction) shallow.
inline constexpr int kMaxJsonDepth = 32;

struct JsonFault {
  std::string pointer;  // JSON pointer of the place; empty for the whole input
  std::string message;
};

/// The faults of one input, in the order found. Keeps the first `limit`, counts them all.
class JsonFaults {
 public:
  static constexpr std::size_t kUnlimited = std::numeric_limits<std::size_t>::max();

  explicit JsonFaults(std::size_t limit = kUnlimited) : limit_(limit) {}

  void Add(std::string pointer, std::string message);
  /// True once nothing more is kept: callers may skip building messages no one will read.
  bool full() const { return kept_.size() >= limit_; }
  bool empty() const { return count_ == 0; }
  std::size_t count() const { return count_; }
  /// Faults counted but not kept.
  std::size_t dropped() const { return count_ - kept_.size(); }
  const std::vector<JsonFault>& kept() const { return kept_; }

 private:
  std::size_t limit_;
  std::size_t count_ = 0;
  std::vector<JsonFault> kept_;
};

struct JsonReadOptions {
  int maxDepth = kMaxJsonDepth;
  /// A key given twice in one object is a fault at its place (the value keeps the last).
  bool duplicateKeysAreFaults = true;
  /// The text is one line of a larger file: positions read "at column C".
  bool oneLine = false;
};

/// Parses text into out. Returns false, with one fault added, when the text is not JSON, holds
/// a number too large for a double, or nests deeper than maxDepth; out is then null. Duplicate
/// keys add a fault each and still return true.
bool ParseJson(std::string_view text, nlohmann::json& out, JsonFaults& faults, const JsonReadOptions& options = {});

/// The JSON library's message without its "[json.exception.parse_error.101] " prefix.
std::string JsonErrorText(const std::exception& e);

// ---- messages ------------------------------------------------------------------------------

/// Echoed values and key names are cut to this many bytes (at a character boundary) plus "…".
inline constexpr std::size_t kMaxEchoBytes = 64;

/// text cut to at most maxBytes bytes without splitting a UTF-8 character, "…" marking a cut.
std::string Clip(std::string_view text, std::size_t maxBytes = kMaxEchoBytes);
/// A value as compact JSON, clipped: for messages.
std::string Echo(const nlohmann::json& value);
/// A string as a JSON string literal, clipped.
std::string Quote(std::string_view text);
/// "null", "a boolean", "a number", "a string", "an array", "an object".
const char* KindOf(const nlohmann::json& value);

/// Appends one JSON pointer segment ("/" and the key, '~' and '/' escaped, clipped).
void AppendPointer(std::string& pointer, std::string_view key);
void AppendPointer(std::string& pointer, std::size_t index);
std::string JoinPointer(std::string pointer, std::string_view key);
std::string JoinPointer(std::string pointer, std::size_t index);

}  // namespace host
