// SignalTrace: where static-channel publications are recorded when a run is traced.
// Each publication is handed to the writer as its channel name and a JSON array of its
// arguments: numbers as numbers, enumerations by name (an EnumName(E) overload found next to
// the enum), vectors as arrays, nodes and objects by their names.
#pragma once

#include <charconv>
#include <concepts>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>

#include "host/core/game_object.h"
#include "host/json/number_text.h"
#include "host/math/types.h"

namespace game {
namespace trace_format {

void AppendString(std::string& out, std::string_view text);  // JSON-escaped, quoted

inline void Write(std::string& out, bool v) { out += v ? "true" : "false"; }

template <std::integral I>
requires(!std::same_as<I, bool>) void Write(std::string& out, I v) {
  char buf[24];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, end);
}

template <std::floating_point F>
void Write(std::string& out, F v) {
  // JSON has no infinities or NaN: they go as strings so the line stays valid and says what it was.
  if (v != v) {
    out += "\"NaN\"";
    return;
  }
  if (v > std::numeric_limits<F>::max() || v < -std::numeric_limits<F>::max()) {
    out += v > 0 ? "\"Infinity\"" : "\"-Infinity\"";
    return;
  }
  char buf[host::kMaxNumberChars];
  out.append(buf, host::WriteShortest(buf, v));
}

template <class E>
requires std::is_enum_v<E>
void Write(std::string& out, E v) { AppendString(out, EnumName(v)); }

inline void Write(std::string& out, const host::Vec2& v) {
  out += '[';
  Write(out, v.x);
  out += ',';
  Write(out, v.y);
  out += ']';
}

inline void Write(std::string& out, const host::Vec3& v) {
  out += '[';
  Write(out, v.x);
  out += ',';
  Write(out, v.y);
  out += ',';
  Write(out, v.z);
  out += ']';
}

inline void Write(std::string& out, const host::GameObject* object) {
  if (object)
    AppendString(out, object->name());
  else
    out += "null";
}
inline void Write(std::string& out, host::GameObject* object) {
  Write(out, static_cast<const host::GameObject*>(object));
}
inline void Write(std::string& out, const host::Node* node) { Write(out, node ? &node->gameObject() : nullptr); }
inline void Write(std::string& out, host::Node* node) { Write(out, static_cast<const host::Node*>(node)); }

}  // namespace trace_format

class SignalTrace {
 public:
  using Writer = void (*)(std::string_view channel, std::string_view argsJson);

  /// Installs the writer; nullptr stops tracing.
  static void SetWriter(Writer writer) { writer_ = writer; }
  static bool Active() { return writer_ != nullptr; }

  // Cold and out of line: publications stay small when no trace is written.
  template <class... A>
  [[gnu::cold, gnu::noinline]] static void Record(const char* channel, const A&... args) {
    std::string& out = buffer_;
    out.clear();
    out += '[';
    bool first = true;
    ((out += (first ? "" : ","), first = false, trace_format::Write(out, args)), ...);
    out += ']';
    writer_(channel, out);
  }

 private:
  static inline Writer writer_ = nullptr;
  static inline std::string buffer_;
};

}  // namespace game
