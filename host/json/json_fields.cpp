/*
 * Reads the fields of a JSON object and turns whatever is wrong into messages in a shared fault
 * list, so reading never stops at the first problem. Each getter goes through Find, which records
 * the key as known, then checks kind and range, numbers through the static Read functions. A
 * getter assigns its output only after those checks pass. Finish compares the object's keys with
 * the recorded ones, so it has to run after the last getter; a key asked for later would already
 * have been reported as unknown.
 */
#include "host/json/json_fields.h"

#include "host/json/number_text.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <vector>

namespace host {
namespace {

using nlohmann::json;

// Suggestions are looked for only among keys this close, and only for short keys.
constexpr std::size_t kSuggestDistance = 3;
// Bounds the work of EditDistance, which grows with the product of both lengths.
constexpr std::size_t kSuggestMaxLength = 64;
// An object with this few fields lists them all when no key is close.
constexpr std::size_t kListKnownUpTo = 4;

// Counts the single-character insertions, deletions and replacements that turn a into b, keeping
// one row of the usual table. After pass i, row[j] is the distance between the first i characters
// of a and the first j of b. For "ab" and "b" the row goes from 0 1 to 1 1 to 2 1, giving 1. Two
// swapped letters cost 2.
std::size_t EditDistance(std::string_view a, std::string_view b) {
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      // The old cell is the next column's diagonal, so it is saved before being overwritten.
      std::size_t up = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = up;
    }
  }
  return row[b.size()];
}

// A range narrowed to what the output type holds, so every conversion is defined.
Range Within(Range range, double lowest, double highest) {
  range.min = std::max(range.min, lowest);
  range.max = std::min(range.max, highest);
  return range;
}
constexpr double kFloatMax = std::numeric_limits<float>::max();
constexpr double kIntMin = std::numeric_limits<int>::min();
constexpr double kIntMax = std::numeric_limits<int>::max();
constexpr double kLongLongBound = 9.2e18;  // below 2^63, where a double still converts

}  // namespace

// The 1e15 limit keeps the cast to long long defined and sends huge values, infinities included,
// to WriteShortest. NaN goes there too, as it never equals its own floor.
std::string FormatNumber(double v) {
  if (std::floor(v) == v && std::fabs(v) < 1e15) return std::to_string(static_cast<long long>(v));
  char buf[kMaxNumberChars];
  return std::string(buf, WriteShortest(buf, v));
}

std::string Range::Describe(const char* what) const {
  return std::string(what) + (aboveMin ? " above " : " from ") + FormatNumber(min) + (aboveMin ? " up to " : " to ") +
         FormatNumber(max);
}

JsonFields::JsonFields(JsonFaults& faults, const json& value, std::string pointer)
    : faults_(faults), pointer_(std::move(pointer)) {
  if (value.is_object())
    object_ = &value;
  else
    faults_.Add(pointer_, std::string("expected an object, got ") + KindOf(value));
}

// The key is recorded even when there is no object or no such field, since Finish and KnownList
// need every key the format knows. Asking twice keeps the first position. Without an object a
// required field adds no fault: the cause was reported where the object itself was looked up or
// checked.
const json* JsonFields::Find(std::string_view key, Need need) {
  if (known_.emplace(key).second) knownInOrder_.emplace_back(key);
  if (!object_) return nullptr;
  auto it = object_->find(key);
  if (it == object_->end()) {
    if (need == Need::Required) faults_.Add(At(key), "missing required field");
    return nullptr;
  }
  return &*it;
}

bool JsonFields::Number(std::string_view key, double& out, Range range, Need need) {
  const json* v = Find(key, need);
  return v && ReadNumber(faults_, *v, At(key), range, out);
}

// Reads into a local double first, so out stays as it was on failure and the narrowed range keeps
// the cast to float defined.
bool JsonFields::Number(std::string_view key, float& out, Range range, Need need) {
  double d = 0.0;
  if (!Number(key, d, Within(range, -kFloatMax, kFloatMax), need)) return false;
  out = static_cast<float>(d);
  return true;
}

bool JsonFields::Integer(std::string_view key, long long& out, Range range, Need need) {
  const json* v = Find(key, need);
  return v && ReadInteger(faults_, *v, At(key), range, out);
}

// Narrowing the range before the read makes 3000000000 an out-of-range fault instead of a bad
// cast. With kAnyNumber the message then names the limits of int.
bool JsonFields::Integer(std::string_view key, int& out, Range range, Need need) {
  long long i = 0;
  if (!Integer(key, i, Within(range, kIntMin, kIntMax), need)) return false;
  out = static_cast<int>(i);
  return true;
}

bool JsonFields::Bool(std::string_view key, bool& out, Need need) {
  const json* v = Find(key, need);
  if (!v) return false;
  if (!v->is_boolean()) {
    faults_.Add(At(key), std::string("expected a boolean, got ") + KindOf(*v));
    return false;
  }
  out = v->get<bool>();
  return true;
}

bool JsonFields::String(std::string_view key, std::string& out, Need need) {
  const json* v = Find(key, need);
  if (!v) return false;
  if (!v->is_string()) {
    faults_.Add(At(key), std::string("expected a string, got ") + KindOf(*v));
    return false;
  }
  out = v->get<std::string>();
  return true;
}

const json* JsonFields::Array(std::string_view key, Need need) {
  const json* v = Find(key, need);
  if (v && !v->is_array()) {
    faults_.Add(At(key), std::string("expected an array, got ") + KindOf(*v));
    return nullptr;
  }
  return v;
}

// An absent key gives fields with no object: ok() is false, getters find nothing and Finish does
// nothing. A value of another kind gives the same, plus a fault from the constructor.
JsonFields JsonFields::Object(std::string_view key, Need need) {
  if (const json* v = Find(key, need)) return JsonFields(faults_, *v, At(key));
  return JsonFields(faults_, At(key));
}

void JsonFields::Finish() {
  if (!object_) return;
  for (auto it = object_->begin(); it != object_->end(); ++it) {
    if (known_.count(it.key())) continue;
    std::string message = "unknown key";
    const std::string& key = it.key();
    // The limit is exclusive, so a suggestion is at most 2 edits away. Only a strictly smaller
    // distance replaces it, so on a tie the first key in the set's sorted order wins.
    std::size_t best = kSuggestDistance;
    for (const std::string& known : known_) {
      if (faults_.full() || key.size() > kSuggestMaxLength) break;  // no one reads it, or nothing is close
      // The distance can't be less than the difference in length, so this cheap test skips keys
      // that could not win. For "rewrd" and "reward" the gap is 1 and the distance is 1, so
      // "reward" is suggested.
      const std::size_t gap = key.size() > known.size() ? key.size() - known.size() : known.size() - key.size();
      if (gap >= best) continue;
      if (std::size_t d = EditDistance(key, known); d < best) {
        best = d;
        message = "unknown key (did you mean " + Quote(known) + "?)";
      }
    }
    if (best == kSuggestDistance && knownInOrder_.size() <= kListKnownUpTo)
      message += " (expected " + KnownList() + ")";
    faults_.Add(At(key), std::move(message));
  }
}

std::string JsonFields::KnownList() const {
  std::string list;
  for (std::size_t i = 0; i < knownInOrder_.size(); ++i) {
    if (i > 0) list += i + 1 == knownInOrder_.size() ? " or " : ", ";
    list += knownInOrder_[i];
  }
  return list;
}

bool JsonFields::ReadNumber(JsonFaults& faults, const json& v, const std::string& pointer, Range range, double& out) {
  if (!v.is_number()) {
    faults.Add(pointer, std::string("expected a number, got ") + KindOf(v));
    return false;
  }
  const double d = v.get<double>();
  if (!range.Holds(d)) {
    faults.Add(pointer, "out of range: " + Echo(v) + " (expected " + range.Describe("a number") + ")");
    return false;
  }
  out = d;
  return true;
}

// Works on the value as a double, so 3 and 3.0 take the same path.
bool JsonFields::ReadInteger(JsonFaults& faults, const json& v, const std::string& pointer, Range range,
                             long long& out) {
  const bool integral =
      v.is_number_integer() || (v.is_number_float() && std::floor(v.get<double>()) == v.get<double>());
  if (!integral) {
    faults.Add(pointer, std::string("expected an integer, got ") + (v.is_number() ? Echo(v) : KindOf(v)));
    return false;
  }
  const double d = v.get<double>();
  // Without this bound a float such as 1e300, which equals its own floor, could pass a wide range
  // and reach a cast that is undefined.
  range = Within(range, -kLongLongBound, kLongLongBound);
  if (!range.Holds(d)) {
    faults.Add(pointer, "out of range: " + Echo(v) + " (expected " + range.Describe("an integer") + ")");
    return false;
  }
  out = static_cast<long long>(d);
  return true;
}

// Matches the whole name exactly, case included. The index follows the order of names, so
// reordering that list changes what callers receive.
bool JsonFields::ReadName(JsonFaults& faults, const json& v, const std::string& pointer, const char* const* names,
                          std::size_t count, int& out) {
  std::string expected = "one of";
  for (std::size_t i = 0; i < count; ++i) expected += std::string(i ? ", " : " ") + names[i];
  if (!v.is_string()) {
    faults.Add(pointer, std::string("expected a string (") + expected + "), got " + KindOf(v));
    return false;
  }
  const std::string& s = v.get_ref<const std::string&>();
  for (std::size_t i = 0; i < count; ++i) {
    if (s == names[i]) {
      out = static_cast<int>(i);
      return true;
    }
  }
  faults.Add(pointer, "unknown value " + Quote(s) + " (expected " + expected + ")");
  return false;
}

// Goes on after a bad element so that each one gets its own fault. Good elements are written as
// they are met, so out may be partly filled when this returns false; Numbers passes a temporary
// array for that reason.
bool JsonFields::ReadNumbers(JsonFaults& faults, const json& v, const std::string& pointer, Range range, float* out,
                             std::size_t count) {
  const std::string expected = "an array of " + std::to_string(count) + " numbers";
  if (!v.is_array()) {
    faults.Add(pointer, "expected " + expected + ", got " + KindOf(v));
    return false;
  }
  if (v.size() != count) {
    faults.Add(pointer, "expected " + expected + ", got " + std::to_string(v.size()) + " values");
    return false;
  }
  range = Within(range, -kFloatMax, kFloatMax);
  bool good = true;
  for (std::size_t i = 0; i < count; ++i) {
    double d = 0.0;
    if (ReadNumber(faults, v[i], JoinPointer(pointer, i), range, d))
      out[i] = static_cast<float>(d);
    else
      good = false;
  }
  return good;
}

}  // namespace host
