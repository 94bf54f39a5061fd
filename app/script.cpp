#include "app/script.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace app {
namespace {

using nlohmann::json;

constexpr long long kMaxFrame = 1'000'000'000;

std::string CleanParseMessage(std::string what) {
  if (auto close = what.find("] "); what.rfind("[json.exception", 0) == 0 && close != std::string::npos)
    what = what.substr(close + 2);
  return what;
}

// Checks one line; returns false (with errors added) when it is bad.
bool ParseLine(std::string_view text, const ScriptRules& rules, ScriptEvent& event, std::vector<std::string>& faults) {
  json line;
  try {
    line = json::parse(text);
  } catch (const json::parse_error& e) {
    // The parser counts lines within the line; only the column means anything here.
    std::string message = CleanParseMessage(e.what());
    if (auto at = message.find("at line 1, column"); at != std::string::npos) message.replace(at, 17, "at column");
    faults.push_back("not JSON: " + message);
    return false;
  }
  if (!line.is_object()) {
    faults.push_back("expected a JSON object on the line");
    return false;
  }

  for (auto it = line.begin(); it != line.end(); ++it)
    if (it.key() != "frame" && it.key() != "pointer" && it.key() != "down" && it.key() != "press")
      faults.push_back("unknown key \"" + it.key() + "\" (expected frame, pointer, down or press)");

  auto frame = line.find("frame");
  if (frame == line.end()) {
    faults.push_back("missing \"frame\"");
  } else if (!frame->is_number_integer() || frame->get<long long>() < 1 || frame->get<long long>() > kMaxFrame) {
    faults.push_back("\"frame\" must be an integer from 1 to " + std::to_string(kMaxFrame) + ", got " + frame->dump());
  } else {
    event.frame = frame->get<long long>();
  }

  auto press = line.find("press");
  auto pointer = line.find("pointer");
  auto down = line.find("down");
  if (press != line.end()) {
    event.isPress = true;
    if (pointer != line.end() || down != line.end())
      faults.push_back("a press line takes no \"pointer\" or \"down\"; give them on a line of their own");
    if (!press->is_string())
      faults.push_back("\"press\" must be a button name, got " + press->dump());
    else if (!rules.isButton || !rules.isButton(press->get_ref<const std::string&>()))
      faults.push_back("unknown button " + press->dump());
    else
      event.button = press->get<std::string>();
  } else if (pointer == line.end() && down == line.end()) {
    faults.push_back("nothing to do: give \"pointer\" and/or \"down\", or \"press\"");
  }

  if (pointer != line.end()) {
    bool good = pointer->is_array() && pointer->size() == 2 && (*pointer)[0].is_number() && (*pointer)[1].is_number();
    if (!good) {
      faults.push_back("\"pointer\" must be [x, y] in screen pixels, got " + pointer->dump());
    } else {
      double x = (*pointer)[0].get<double>(), y = (*pointer)[1].get<double>();
      if (x < 0 || y < 0 || x > rules.screen.x || y > rules.screen.y) {
        faults.push_back("\"pointer\" " + pointer->dump() + " is off the " + std::to_string(int(rules.screen.x)) +
                         " x " + std::to_string(int(rules.screen.y)) + " screen");
      } else {
        event.hasPosition = true;
        event.position = {static_cast<float>(x), static_cast<float>(y)};
      }
    }
  }
  if (down != line.end()) {
    if (!down->is_boolean()) {
      faults.push_back("\"down\" must be true or false, got " + down->dump());
    } else {
      event.hasDown = true;
      event.down = down->get<bool>();
    }
  }
  return faults.empty();
}

}  // namespace

std::string ScriptError::ToString() const {
  return line > 0 ? file + ":" + std::to_string(line) + ": " + message : file + ": " + message;
}

std::vector<ScriptEvent> ParseScript(std::string_view text, const std::string& file, const ScriptRules& rules,
                                     std::vector<ScriptError>& errors) {
  std::vector<ScriptEvent> events;
  long long lastFrame = 0;
  int lastFrameLine = 0;
  int number = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    ++number;

    std::size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string_view::npos || line[first] == '#') continue;  // blank or comment

    ScriptEvent event;
    event.line = number;
    std::vector<std::string> faults;
    bool good = ParseLine(line, rules, event, faults);
    if (event.frame > 0) {
      if (event.frame < lastFrame) {
        faults.push_back("frame " + std::to_string(event.frame) + " comes after frame " + std::to_string(lastFrame) +
                         " (line " + std::to_string(lastFrameLine) + "); lines must be in frame order");
        good = false;
      } else {
        lastFrame = event.frame;
        lastFrameLine = number;
      }
    }
    for (std::string& fault : faults) errors.push_back({file, number, std::move(fault)});
    if (good) events.push_back(std::move(event));
  }
  return events;
}

std::vector<ScriptEvent> ReadScript(const std::filesystem::path& path, const ScriptRules& rules,
                                    std::vector<ScriptError>& errors) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    errors.push_back({path.string(), 0, "cannot open the script"});
    return {};
  }
  std::ostringstream text;
  text << in.rdbuf();
  return ParseScript(text.str(), path.string(), rules, errors);
}

}  // namespace app
