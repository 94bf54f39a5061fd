// A level file's text through the whole check (its form, then the level rules), and every
// fault's message built.
#include <string>
#include <string_view>
#include <vector>

#include "content/level_file.h"
#include "content/level_rules.h"
#include "fuzz/fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<content::LevelError> errors;
  const auto level = content::ParseLevel(text, "fuzz.json", "fuzz", errors);
  if (level && !errors.empty()) __builtin_trap();  // a level is returned only without faults
  if (!level && errors.empty()) __builtin_trap();
  std::size_t bytes = 0;
  for (const content::LevelError& e : errors) bytes += e.ToString().size();
  if (errors.size() > content::kMaxReportedFaults + 1) __builtin_trap();
  if (level) {
    content::CheckPlayable(*level, errors);
    for (const content::LevelError& e : errors) bytes += e.ToString().size();
  }
  return bytes == static_cast<std::size_t>(-1);
}
