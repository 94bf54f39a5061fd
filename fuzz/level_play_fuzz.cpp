// A level file's text read, checked and, when the game would play it, played: the bot plays it
// headless for 240 frames (its second on the menu, then play), so faults of play (a collapse
// nested once per structure, a pool growing without bound) are found as faults of reading are.
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/run.h"
#include "app/session.h"
#include "content/level_file.h"
#include "content/level_rules.h"
#include "fuzz/fuzz_target.h"
#include "host/core/random.h"
#include "host/platform/preferences.h"

namespace {
constexpr long long kFrames = 240;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<content::LevelError> errors;
  std::optional<content::LevelData> level = content::ParseLevel(text, "fuzz.json", "01-fuzz", errors);
  if (!level) return 0;
  content::CheckPlayable(*level, errors);
  if (!errors.empty()) return 0;  // the game would not start on it

  // The game needs three levels: the same one thrice, as the list a designer might ship.
  app::RunInputs inputs;
  for (int i = 1; i <= 3; ++i) {
    inputs.levels.push_back(*level);
    inputs.levels.back().name = "0" + std::to_string(i) + "-fuzz";
  }
  host::Preferences::UseMemory();
  host::Random::Seed(1);
  std::ostringstream sink;
  app::Session session(inputs, /*autoplay=*/true, sink);
  for (long long frame = 1; frame <= kFrames; ++frame) session.Frame(frame, app::kHeadlessFrameSeconds);
  return 0;
}
