#include "app/runner.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <ostream>
#include <string_view>
#include <utility>

#include <CLI/CLI.hpp>

#include "app/frame_stats.h"
#include "app/positions_file.h"
#include "app/screen_file.h"
#include "app/session.h"
#include "app/window_frontend.h"
#include "app/trace_file.h"
#include "content/level_file.h"
#include "host/core/time.h"
#include "host/json/json_document.h"
#include "host/json/json_fields.h"
#include "host/platform/preferences.h"

namespace app {
namespace {

namespace fs = std::filesystem;

int CheckLevels(const fs::path& dir, std::ostream& out, std::ostream& err) {
  content::LevelSet set = content::ReadLevelDir(dir);
  if (!set.ok()) {
    PrintLevelFaults(set, err);
    return kExitBadInput;
  }
  out << dir.string() << ": " << set.levels.size() << " levels OK (";
  for (std::size_t i = 0; i < set.levels.size(); ++i) out << (i ? ", " : "") << set.levels[i].name;
  out << ")\n";
  return kExitOk;
}

// Long runs say how far they are, a line every this many frames.
constexpr long long kProgressEvery = 10LL * kHeadlessFramesPerSecond;

// The headless frame loop: fixed frames until the budget is spent. Returns the frames run.
long long RunHeadless(Session& session, const RunSetup& setup, std::optional<int> levels, FrameStats* stats,
                      std::ostream& err) {
  const long long frames = setup.frameBudget();
  long long ran = 0;
  for (long long frame = 1; frame <= frames; ++frame) {
    const auto start = std::chrono::steady_clock::now();
    session.Frame(frame, kHeadlessFrameSeconds);
    if (stats) stats->Add(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), -1.0);
    ran = frame;
    if (levels && session.levelsWon() >= *levels) break;
    if (setup.bounded() && frames > kProgressEvery && frame % kProgressEvery == 0)
      err << "orbit-strike: frame " << frame << " of " << frames << " (" << host::Time::time() << " s)\n";
  }
  return ran;
}

int Play(const RunOptions& options, std::ostream& out, std::ostream& err) {
  // Everything that can be wrong with the input is found before the progress file is opened.
  RunInputs inputs;
  if (int code = ReadRunInputs(options, inputs, err); code != kExitOk) return code;
  RunSetup setup;  // before the session, so the scene goes first
  if (int code = setup.Start(options, inputs, err); code != kExitOk) return code;
  if (!options.headless) return RunWindow(options, inputs, setup, out, err);

  Session session(inputs, options.autoplay, err, options.levels.has_value());
  FrameStats stats;
  const long long ran = RunHeadless(session, setup, options.levels, options.frameStats ? &stats : nullptr, err);
  if (options.levels && session.levelsWon() < *options.levels)
    err << "orbit-strike: " << session.levelsWon() << " of " << *options.levels << " levels won when the run stopped\n";
  if (!options.screen.empty()) {
    if (std::string error; !WriteScreenFile(options.screen, ScreenTexts(session.main(), ran), error)) {
      err << "orbit-strike: cannot write the screen file " << options.screen << ": " << error << '\n';
      (void)setup.Finish(err);
      return kExitBadInput;
    }
  }
  if (int code = setup.Finish(err); code != kExitOk) return code;
  if (options.frameStats) stats.Print(out);
  out << "orbit-strike: ran " << ran << (ran == 1 ? " frame" : " frames") << " headless ("
      << host::Time::time() << " s of game time)\n";
  return kExitOk;
}

// Option values that are numbers: each has a range, stated in --help and checked here.
constexpr std::uint64_t kMaxFrames = 1'000'000'000;
constexpr double kMaxSeconds = 10'000'000;

// A whole decimal number from 0 to max, digits only.
bool ParseCount(std::string_view text, std::uint64_t max, std::uint64_t& out) {
  std::uint64_t value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || ptr != end || value > max) return false;
  out = value;
  return true;
}

// A finite decimal number from 0 to max.
bool ParseSeconds(std::string_view text, double max, double& out) {
  double value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value, std::chars_format::fixed | std::chars_format::scientific);
  if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(value) || value < 0 || value > max) return false;
  out = value;
  return true;
}

int BadValue(const CLI::Option* option, const std::string& value, const std::string& expected, std::ostream& err) {
  err << option->get_name() << ": " << host::Quote(value) << " is not " << expected
      << "\nRun with --help for more information.\n";
  return kExitBadInput;
}

}  // namespace

int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  RunOptions options;
  std::string framesText, secondsText, seedText, atFrameText, checkLevels;
  const std::string framesRange = "an integer from 0 to " + std::to_string(kMaxFrames);
  const std::string secondsRange = "a number from 0 to " + host::FormatNumber(kMaxSeconds);
  const std::string seedRange = "an integer from 0 to " + std::to_string(std::numeric_limits<std::uint64_t>::max());
  const std::string atFrameRange = "an integer from 1 to " + std::to_string(kMaxFrames);
  CLI::App cli{"Orbit Strike: orbit the level, drag to aim, hold to fire.", "orbit-strike"};
  cli.add_flag("--headless", options.headless, "Run without a window, at a fixed 1/60 s frame time");
  auto* frames = cli.add_option("--frames", framesText, "Stop after N frames, N " + framesRange + " (default 600)")
                     ->type_name("N");
  auto* seconds =
      cli.add_option("--seconds", secondsText, "Stop after S seconds of game time, S " + secondsRange)->type_name("S");
  auto* seed = cli.add_option("--seed", seedText, "Seed of the game's random generator, N " + seedRange + " (default 1)")
                   ->type_name("N");
  auto* prefs = cli.add_option("--prefs", options.prefs, "Preferences file, a regular file or none yet (default: the "
                                                         "player's own, " +
                                                             host::Preferences::DefaultPath().string() + ")")
                    ->type_name("PATH");
  auto* script = cli.add_option("--script", options.script, "Play timed input from a JSON-lines file (app/README.md)")
                     ->type_name("FILE");
  auto* trace =
      cli.add_option("--trace", options.trace, "Write one JSON line per channel publication (never one of the inputs)")
          ->type_name("FILE");
  auto* positions = cli.add_option("--positions", options.positions,
                                   "Write the player's, its rig's and the level centre's positions, a JSON line a "
                                   "frame (never one of the inputs)")
                        ->type_name("FILE");
  auto* screen = cli.add_option("--screen", options.screen,
                                "At the end of a headless run, write the screen on show and its texts as JSON "
                                "(never one of the inputs)")
                     ->type_name("FILE");
  cli.add_flag("--log", options.log, "Keep the host log on (the game turns it off at start)");
  auto* autoplay = cli.add_flag("--autoplay", options.autoplay, "Let the built-in bot play");
  auto* levelsDir = cli.add_option("--levels-dir", options.levelsDir,
                                   "Level files to play (default: content/levels beside the executable, else the "
                                   "source tree's)")
                        ->type_name("DIR");
  int levels = 0;
  auto* levelsOption = cli.add_option("--levels", levels, "Stop after N levels won; a line per level end goes to stderr")
                           ->type_name("N")
                           ->check(CLI::PositiveNumber);
  auto* check = cli.add_option("--check-levels", checkLevels, "Check the level files in DIR, then exit")
                    ->type_name("DIR");
  auto* screenshot = cli.add_option("--screenshot", options.screenshot,
                                    "Write what the window shows at frame --at-frame as a PNG, then exit (never one "
                                    "of the inputs)")
                        ->type_name("FILE");
  auto* atFrame = cli.add_option("--at-frame", atFrameText, "The frame --screenshot shows, N " + atFrameRange +
                                                                " (default 1)")
                      ->type_name("N");
  auto* frameStats = cli.add_flag("--frame-stats", options.frameStats,
                                  "Print the median and 99th percentile of the frames' game and draw times at exit");
  bool noShadows = false;
  auto* shadows = cli.add_flag("--no-shadows", noShadows, "Draw without the shadow map (to see what it costs)");
  cli.footer("Exit status: 0 normal end, 2 bad input (options, level files, script, preferences, trace, positions, screen or "
             "screenshot path), 1 failure.");

  std::vector<const char*> argv;
  for (const std::string& a : args) argv.push_back(a.c_str());
  try {
    cli.parse(static_cast<int>(argv.size()), argv.data());
  } catch (const CLI::ParseError& e) {
    if (e.get_exit_code() == 0) return cli.exit(e, out, err) == 0 ? kExitOk : kExitBadInput;  // --help
    // The parser's message quotes what it did not expect, which may be any length.
    err << host::Clip(e.what(), 200) << "\nRun with --help for more information.\n";
    return kExitBadInput;
  }

  std::uint64_t count = 0;
  if (frames->count()) {
    if (!ParseCount(framesText, kMaxFrames, count)) return BadValue(frames, framesText, framesRange, err);
    options.frames = static_cast<long long>(count);
  }
  if (seconds->count()) {
    double value = 0;
    if (!ParseSeconds(secondsText, kMaxSeconds, value)) return BadValue(seconds, secondsText, secondsRange, err);
    options.seconds = value;
  }
  if (seed->count()) {
    if (!ParseCount(seedText, std::numeric_limits<std::uint64_t>::max(), count))
      return BadValue(seed, seedText, seedRange, err);
    options.seed = count;
  }
  if (atFrame->count()) {
    if (!ParseCount(atFrameText, kMaxFrames, count) || count < 1) return BadValue(atFrame, atFrameText, atFrameRange, err);
    options.atFrame = static_cast<long long>(count);
  }
  const std::pair<CLI::Option*, const std::string*> paths[] = {
      {prefs, &options.prefs},         {script, &options.script},       {trace, &options.trace},
      {positions, &options.positions}, {screenshot, &options.screenshot}, {levelsDir, &options.levelsDir},
      {screen, &options.screen},
      {check, &checkLevels}};
  for (const auto& [option, path] : paths) {
    if (option->count() && path->empty()) return BadValue(option, *path, "a path", err);
  }

  options.shadows = !noShadows;
  if (atFrame->count() && !screenshot->count()) {
    err << "--at-frame needs --screenshot FILE\nRun with --help for more information.\n";
    return kExitBadInput;
  }
  if (screenshot->count() && options.headless) {
    err << "--screenshot draws in a window; it cannot be used with --headless\nRun with --help for more information.\n";
    return kExitBadInput;
  }
  if (screen->count() && !options.headless) {
    err << "--screen is written by a headless run; it needs --headless\nRun with --help for more information.\n";
    return kExitBadInput;
  }
  if (levelsOption->count()) options.levels = levels;
  const std::vector<CLI::Option*> runOnly{frames,    seconds,  seed,       prefs,   script,     trace,     positions,
                                          levelsDir, autoplay, screenshot, atFrame, frameStats, shadows, levelsOption,
                                          screen};
  if (check->count()) {
    for (CLI::Option* option : runOnly) {
      if (option->count() == 0) continue;
      err << "--check-levels runs alone; it takes no " << option->get_name() << "\n";
      return kExitBadInput;
    }
  }

  try {
    if (check->count()) return CheckLevels(checkLevels, out, err);
    return Play(options, out, err);
  } catch (const std::exception& e) {
    TraceFile::Stop();
    PositionsFile::Stop();
    err << "orbit-strike: failed: " << e.what() << '\n';
    return kExitFailure;
  }
}

}  // namespace app
