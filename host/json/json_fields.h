// JsonFields: reading the fields of one JSON object, one call a field, each with its kind and
// range, so a format reads as a list of rules:
//
//   JsonFields f(faults, value, "/enemies/2");
//   f.Integer("reward", enemy.reward, {0, 1000000});
//   f.Bool("isBoss", enemy.isBoss);
//   f.Finish();  // keys nobody asked for: "unknown key (did you mean "reward"?)"
//
// A getter leaves its output unchanged unless the field is present and good; a fault (a
// missing required field, the wrong kind, a value out of range) goes to the fault list at the
// field's JSON pointer, and reading goes on, so one pass finds every fault. The fields object
// refers to the value and the fault list; both must outlive it.
#pragma once

#include <array>
#include <cmath>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/json/json_document.h"

namespace host {

enum class Need { Optional, Required };

/// A closed range of numbers, or one open at its low end.
struct Range {
  double min;
  double max;
  bool aboveMin = false;  // min itself is excluded

  bool Holds(double v) const { return (aboveMin ? v > min : v >= min) && v <= max; }
  /// "an integer from 0 to 10", "a number above 0 up to 1000".
  std::string Describe(const char* what) const;
};

/// Any finite number.
inline constexpr Range kAnyNumber{-1.7976931348623157e308, 1.7976931348623157e308};

/// A number for messages: integral values without a fraction, others in their shortest form.
std::string FormatNumber(double v);

class JsonFields {
 public:
  /// A value that is not an object is a fault at pointer, and every getter then finds nothing.
  JsonFields(JsonFaults& faults, const nlohmann::json& value, std::string pointer);

  bool ok() const { return object_ != nullptr; }
  const std::string& pointer() const { return pointer_; }
  JsonFaults& faults() const { return faults_; }
  /// The JSON pointer of a field.
  std::string At(std::string_view key) const { return JoinPointer(pointer_, key); }

  /// The value at key, or nullptr when absent (a fault if required). Marks the key known.
  const nlohmann::json* Find(std::string_view key, Need need = Need::Optional);
  bool Has(std::string_view key) const { return object_ && object_->contains(key); }

  bool Number(std::string_view key, float& out, Range range, Need need = Need::Optional);
  bool Number(std::string_view key, double& out, Range range, Need need = Need::Optional);
  /// A whole number ("3" or "3.0", not "3.5") within range.
  bool Integer(std::string_view key, int& out, Range range, Need need = Need::Optional);
  bool Integer(std::string_view key, long long& out, Range range, Need need = Need::Optional);
  bool Bool(std::string_view key, bool& out, Need need = Need::Optional);
  bool String(std::string_view key, std::string& out, Need need = Need::Optional);
  /// One of a list of names; out is its index.
  template <std::size_t N>
  bool Name(std::string_view key, int& out, const std::array<const char*, N>& names, Need need = Need::Optional);
  /// An array of exactly N numbers, each within range.
  template <std::size_t N>
  bool Numbers(std::string_view key, std::array<float, N>& out, Range range, Need need = Need::Optional);
  /// An array (a fault when another kind of value is there).
  const nlohmann::json* Array(std::string_view key, Need need = Need::Optional);
  /// An object: fields of its own at the key's place (check ok(); call Finish on it).
  JsonFields Object(std::string_view key, Need need = Need::Optional);

  /// Reports every key no getter asked for, with a "did you mean" when a known key is close
  /// (or the list of known keys, when there are only a few).
  void Finish();

  // Single values at a place, for array elements.
  static bool ReadNumber(JsonFaults& faults, const nlohmann::json& v, const std::string& pointer, Range range,
                         double& out);
  static bool ReadInteger(JsonFaults& faults, const nlohmann::json& v, const std::string& pointer, Range range,
                          long long& out);
  static bool ReadName(JsonFaults& faults, const nlohmann::json& v, const std::string& pointer,
                       const char* const* names, std::size_t count, int& out);
  static bool ReadNumbers(JsonFaults& faults, const nlohmann::json& v, const std::string& pointer, Range range,
                          float* out, std::size_t count);

 private:
  JsonFields(JsonFaults& faults, std::string pointer) : faults_(faults), pointer_(std::move(pointer)) {}

  std::string KnownList() const;

  JsonFaults& faults_;
  std::string pointer_;
  const nlohmann::json* object_ = nullptr;
  std::set<std::string, std::less<>> known_;
  std::vector<std::string> knownInOrder_;
};

template <std::size_t N>
bool JsonFields::Name(std::string_view key, int& out, const std::array<const char*, N>& names, Need need) {
  const nlohmann::json* v = Find(key, need);
  return v && ReadName(faults_, *v, At(key), names.data(), N, out);
}

template <std::size_t N>
bool JsonFields::Numbers(std::string_view key, std::array<float, N>& out, Range range, Need need) {
  const nlohmann::json* v = Find(key, need);
  std::array<float, N> values{};
  if (!v || !ReadNumbers(faults_, *v, At(key), range, values.data(), N)) return false;
  out = values;
  return true;
}

}  // namespace host
