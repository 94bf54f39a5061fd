// A script's text through the line-by-line check, with the game's own buttons and screen.
#include <string>
#include <string_view>
#include <vector>

#include "app/script.h"
#include "content/buttons.h"
#include "fuzz/fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const app::ScriptRules rules{[](std::string_view name) { return content::FindButton(name) != nullptr; },
                               {540.0f, 960.0f}};
  std::vector<app::ScriptError> errors;
  const std::vector<app::ScriptEvent> events = app::ParseScript(text, "fuzz.jsonl", rules, errors);
  if (errors.size() > app::kMaxScriptFaults + 1) __builtin_trap();
  long long last = 0;
  for (const app::ScriptEvent& e : events) {
    if (e.frame < last) __builtin_trap();  // events come in frame order
    last = e.frame;
  }
  std::size_t bytes = 0;
  for (const app::ScriptError& e : errors) bytes += e.ToString().size();
  return bytes == static_cast<std::size_t>(-1);
}
