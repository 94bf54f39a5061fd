#include "host/json/json_document.h"

#include <algorithm>
#include <set>
#include <utility>

namespace host {
namespace {

using nlohmann::json;

// "line L, column C" after `end` bytes read, as the JSON library counts: lines from 1, columns
// in bytes, the end of the input counting as one byte.
std::string Position(std::string_view text, std::size_t end, bool oneLine) {
  std::size_t line = 1;
  std::size_t lineStart = 0;
  for (std::size_t i = 0; i < std::min(end, text.size()); ++i) {
    if (text[i] != '\n') continue;
    ++line;
    lineStart = i + 1;
  }
  const std::string column = "column " + std::to_string(end - lineStart);
  return oneLine ? column : "line " + std::to_string(line) + ", " + column;
}

// Builds the value as it reads (the library's own builder throws on a number overflow and
// knows no depth), keeping the JSON pointer of the place it is at, so a fault's place costs
// its own length.
class Builder : public nlohmann::json_sax<json> {
 public:
  Builder(std::string_view text, json& root, JsonFaults& faults, const JsonReadOptions& options)
      : text_(text), root_(root), faults_(faults), options_(options) {}

  bool failed() const { return failed_; }

  bool null() override { return Put(nullptr); }
  bool boolean(bool v) override { return Put(v); }
  bool number_integer(number_integer_t v) override { return Put(v); }
  bool number_unsigned(number_unsigned_t v) override { return Put(v); }
  bool number_float(number_float_t v, const string_t&) override { return Put(v); }
  bool string(string_t& v) override { return Put(std::move(v)); }
  bool binary(binary_t&) override { return Put(nullptr); }  // JSON text has none

  bool start_object(std::size_t) override { return Open(json::object()); }
  bool start_array(std::size_t) override { return Open(json::array()); }
  bool end_object() override { return Close(); }
  bool end_array() override { return Close(); }

  bool key(string_t& k) override {
    Frame& top = frames_.back();
    pointer_.resize(top.pointerLength);
    AppendPointer(pointer_, k);
    if (options_.duplicateKeysAreFaults && !top.keys.insert(k).second)
      faults_.Add(pointer_, "duplicate key (only the last one would count)");
    top.key = std::move(k);
    return true;
  }

  bool parse_error(std::size_t position, const std::string& token, const nlohmann::detail::exception& e) override {
    failed_ = true;
    const std::string at = Position(text_, position, options_.oneLine);
    if (e.id == 406)  // out_of_range: a number beyond a double's range
      faults_.Add("", "number out of range at " + at + ": " + Clip(token));
    else
      faults_.Add("", "not JSON: parse error at " + at + ": " + Clip(Detail(e), 200));
    return false;
  }

 private:
  struct Frame {
    json* value;
    std::size_t pointerLength;  // of the container's own place
    std::size_t index = 0;      // arrays: the next element's
    std::string key;            // objects: the key of the next value
    std::set<std::string> keys;
  };

  // The library's message after its "parse error at line L, column C: ".
  static std::string Detail(const std::exception& e) {
    std::string what = JsonErrorText(e);
    if (what.rfind("parse error", 0) == 0)
      if (const auto colon = what.find(": "); colon != std::string::npos) what.erase(0, colon + 2);
    return what;
  }

  // Where the next value goes; moves the pointer onto its place.
  json* Slot() {
    if (frames_.empty()) return &root_;
    Frame& top = frames_.back();
    if (top.value->is_array()) {
      pointer_.resize(top.pointerLength);
      AppendPointer(pointer_, top.index++);
      top.value->push_back(nullptr);
      return &top.value->back();
    }
    return &(*top.value)[top.key];
  }

  template <class V>
  bool Put(V&& v) {
    *Slot() = std::forward<V>(v);
    return true;
  }

  bool Open(json&& empty) {
    json* slot = Slot();
    if (static_cast<int>(frames_.size()) >= options_.maxDepth) {
      failed_ = true;
      faults_.Add(pointer_, "nested deeper than " + std::to_string(options_.maxDepth) + " arrays and objects");
      return false;
    }
    *slot = std::move(empty);
    frames_.push_back({slot, pointer_.size()});
    return true;
  }

  bool Close() {
    pointer_.resize(frames_.back().pointerLength);
    frames_.pop_back();
    return true;
  }

  std::string_view text_;
  json& root_;
  JsonFaults& faults_;
  const JsonReadOptions& options_;
  std::vector<Frame> frames_;
  std::string pointer_;
  bool failed_ = false;
};

}  // namespace

void JsonFaults::Add(std::string pointer, std::string message) {
  ++count_;
  if (!full()) kept_.push_back({std::move(pointer), std::move(message)});
}

bool ParseJson(std::string_view text, nlohmann::json& out, JsonFaults& faults, const JsonReadOptions& options) {
  out = nullptr;
  Builder builder(text, out, faults, options);
  bool parsed = false;
  try {
    parsed = json::sax_parse(text.begin(), text.end(), &builder);
  } catch (const json::exception& e) {  // every fault is reported through the handler; this is a backstop
    faults.Add("", "not JSON: " + Clip(JsonErrorText(e), 200));
  }
  if (parsed && !builder.failed()) return true;
  if (!builder.failed() && faults.empty()) faults.Add("", "not JSON");
  out = nullptr;
  return false;
}

std::string JsonErrorText(const std::exception& e) {
  std::string what = e.what();
  if (const auto close = what.find("] "); what.rfind("[json.exception", 0) == 0 && close != std::string::npos)
    what.erase(0, close + 2);
  return what;
}

std::string Clip(std::string_view text, std::size_t maxBytes) {
  if (text.size() <= maxBytes) return std::string(text);
  std::size_t cut = maxBytes;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;  // not inside a character
  return std::string(text.substr(0, cut)) + "\u2026";
}

std::string Echo(const nlohmann::json& value) {
  return Clip(value.dump(-1, ' ', false, json::error_handler_t::replace));
}

std::string Quote(std::string_view text) {
  // Clipped before quoting so the closing quote shows; the cut is marked inside the quotes.
  return json(Clip(text)).dump(-1, ' ', false, json::error_handler_t::replace);
}

const char* KindOf(const nlohmann::json& value) {
  switch (value.type()) {
    case json::value_t::null: return "null";
    case json::value_t::boolean: return "a boolean";
    case json::value_t::string: return "a string";
    case json::value_t::array: return "an array";
    case json::value_t::object: return "an object";
    case json::value_t::number_integer:
    case json::value_t::number_unsigned:
    case json::value_t::number_float: return "a number";
    default: return "an unsupported value";
  }
}

void AppendPointer(std::string& pointer, std::string_view key) {
  pointer += '/';
  const std::string clipped = Clip(key);
  for (char c : clipped) {
    if (c == '~')
      pointer += "~0";
    else if (c == '/')
      pointer += "~1";
    else
      pointer += c;
  }
}

void AppendPointer(std::string& pointer, std::size_t index) {
  pointer += '/';
  pointer += std::to_string(index);
}

std::string JoinPointer(std::string pointer, std::string_view key) {
  AppendPointer(pointer, key);
  return pointer;
}

std::string JoinPointer(std::string pointer, std::size_t index) {
  AppendPointer(pointer, index);
  return pointer;
}

}  // namespace host
