/*
 * Turns a text of one JSON object per line into script events in frame order. ReadScript loads the
 * file and hands the text to ParseScript, which numbers the lines, skips blanks and comments, and
 * lets ParseLine fill and check one event at a time. A bad line does not stop the reading: its
 * faults are collected, its event is left out, and the next line is read. Events can therefore
 * come back together with errors, and callers must look at both.
 */
#include "app/script.h"

#include <array>
#include <algorithm>

#include <nlohmann/json.hpp>

#include "host/json/input_file.h"
#include "host/json/json_document.h"
#include "host/json/json_fields.h"

namespace app {
namespace {

using host::Need;
using host::Range;
using nlohmann::json;

constexpr long long kMaxFrame = 1'000'000'000;
constexpr double kMaxDamage = 1'000'000.0;

// Checks one line; returns false (with faults added) when it is bad.
bool ParseLine(std::string_view text, const ScriptRules& rules, ScriptEvent& event, host::JsonFaults& faults) {
  json line;
  host::JsonReadOptions options;
  options.oneLine = true;
  if (!host::ParseJson(text, line, faults, options)) return false;
  host::JsonFields f(faults, line, "");
  if (!f.ok()) return false;

  // From here faults are gathered rather than returned one by one, so a single line can report
  // several.
  f.Integer("frame", event.frame, Range{1, kMaxFrame}, Need::Required);
  std::array<float, 2> xy{};
  if (f.Numbers("pointer", xy, host::kAnyNumber)) {
    // The edges count as on the screen: x equal to the full width is accepted.
    if (xy[0] < 0 || xy[1] < 0 || xy[0] > rules.screen.x || xy[1] > rules.screen.y) {
      faults.Add(f.At("pointer"), host::Echo(*f.Find("pointer")) + " is off the " +
                                      std::to_string(int(rules.screen.x)) + " x " +
                                      std::to_string(int(rules.screen.y)) + " screen");
    } else {
      event.hasPosition = true;
      event.position = {xy[0], xy[1]};
    }
  }
  event.hasDown = f.Bool("down", event.down);

  const bool pointerOrDown = f.Has("pointer") || f.Has("down");
  const bool press = f.Find("press") != nullptr;
  // Damage is tested first, so a line with both "damage" and "press" is treated as damage and gets
  // a fault for the mix.
  if (f.Find("damage")) {
    event.isDamage = true;
    if (pointerOrDown || press) faults.Add("", "a damage line takes nothing else; give the rest on lines of their own");
    f.Number("damage", event.damage, Range{-kMaxDamage, kMaxDamage});
  } else if (press) {
    event.isPress = true;
    if (pointerOrDown)
      faults.Add("", "a press line takes no \"pointer\" or \"down\"; give them on a line of their own");
    std::string button;
    if (f.String("press", button)) {
      // If the rules carry no isButton function, every button name is refused.
      if (rules.isButton && rules.isButton(button))
        event.button = std::move(button);
      else
        faults.Add(f.At("press"), "unknown button " + host::Quote(button));
    }
  } else if (!pointerOrDown) {
    faults.Add("", "nothing to do: give \"pointer\" and/or \"down\", \"press\" or \"damage\"");
  }
  f.Finish();
  return faults.empty();
}

}  // namespace

std::string ScriptError::ToString() const {
  std::string place = line > 0 ? file + ":" + std::to_string(line) : file;
  if (!pointer.empty()) place += ": " + pointer;
  return place + ": " + message;
}

std::vector<ScriptEvent> ParseScript(std::string_view text, const std::string& file, const ScriptRules& rules,
                                     std::vector<ScriptError>& errors) {
  std::vector<ScriptEvent> events;
  std::size_t reported = 0;  // faults listed
  std::size_t more = 0;      // faults counted past kMaxScriptFaults
  long long lastFrame = 0;
  int lastFrameLine = 0;
  int number = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    // Counted before blanks and comments are skipped, so reported numbers match the line numbers
    // in the file.
    ++number;

    // The carriage return is in the set so that an empty line with Windows line endings is still
    // blank.
    std::size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string_view::npos || line[first] == '#') continue;  // blank or comment

    ScriptEvent event;
    event.line = number;
    // Each line gets what is left of the file's fault allowance. The min keeps the unsigned
    // subtraction from wrapping around.
    host::JsonFaults faults(kMaxScriptFaults - std::min(reported, kMaxScriptFaults));
    bool good = ParseLine(line, rules, event, faults);
    if (event.frame > 0) {
      // Equal frames are allowed, so several events can share one. An out-of-order line does not
      // move lastFrame: after frames 10, 5, 7 both 5 and 7 are faults, measured against 10.
      if (event.frame < lastFrame) {
        faults.Add("", "frame " + std::to_string(event.frame) + " comes after frame " + std::to_string(lastFrame) +
                           " (line " + std::to_string(lastFrameLine) + "); lines must be in frame order");
        good = false;
      } else {
        lastFrame = event.frame;
        lastFrameLine = number;
      }
    }
    for (const host::JsonFault& fault : faults.kept()) errors.push_back({file, number, fault.pointer, fault.message});
    reported += faults.kept().size();
    more += faults.dropped();
    if (good) events.push_back(std::move(event));
  }
  // One closing entry stands for all the unlisted faults and carries their number as its count,
  // which is how CountFaults reaches the full total.
  if (more > 0) errors.push_back({file, 0, "", "\u2026 and " + std::to_string(more) + " more faults", more});
  return events;
}

std::vector<ScriptEvent> ReadScript(const std::filesystem::path& path, const ScriptRules& rules,
                                    std::vector<ScriptError>& errors) {
  std::string text;
  // A script that cannot be read gives a single entry for the whole file and no events.
  if (host::InputFileResult read = host::ReadInputFile(path, kMaxScriptBytes, text); !read.ok()) {
    errors.push_back({path.string(), 0, "", "script " + read.message});
    return {};
  }
  return ParseScript(text, path.string(), rules, errors);
}

std::size_t CountFaults(const std::vector<ScriptError>& errors) {
  std::size_t count = 0;
  for (const ScriptError& e : errors) count += e.count;
  return count;
}

}  // namespace app
