/*
 * Turns the program's arguments into RunOptions, or into an exit status when the run ends here.
 * ReadCommandLine drives three steps in a fixed order: Declare binds the options to the fields of
 * one Declared, Parse lets CLI11 fill them, and Check converts the number texts and tests how
 * options combine. The steps share that Declared, and the caller's CommandLine is written after
 * all of them have passed.
 */
#include "app/command_line.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <string_view>
#include <utility>

#include <CLI/CLI.hpp>

#include "host/json/json_fields.h"
#include "host/json/number_text.h"
#include "host/platform/preferences.h"

namespace app {
namespace {

// Option values that are numbers: each has a range, stated in --help and checked here.
constexpr std::uint64_t kMaxFrames = 1'000'000'000;
constexpr double kMaxSeconds = 10'000'000;

// A whole decimal number from 0 to max, digits only.
bool ParseCount(std::string_view text, std::uint64_t max, std::uint64_t& out) {
  std::uint64_t value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // from_chars takes no sign or leading space for an unsigned type, so "-5", "+5" and " 5" fail,
  // and a number too big for 64 bits comes back as an error. It stops quietly at the first other
  // character, so "12x" is caught by ptr falling short of end. out keeps its old value on failure.
  if (text.empty() || ec != std::errc() || ptr != end || value > max) return false;
  out = value;
  return true;
}

// A finite decimal number from 0 to max.
bool ParseSeconds(std::string_view text, double max, double& out) {
  // The finite test is needed beside the range: NaN compares false with both limits and would
  // otherwise pass.
  double value = 0;
  if (!host::ReadDecimal(text, value) || !std::isfinite(value) || value < 0 || value > max) return false;
  out = value;
  return true;
}

// expected completes the sentence "... is not", so a range text has to read as a noun phrase. The
// same texts go into the help, which keeps the stated range and the error in step.
int BadValue(const CLI::Option* option, const std::string& value, const std::string& expected, std::ostream& err) {
  err << option->get_name() << ": " << host::Quote(value) << " is not " << expected
      << "\nRun with --help for more information.\n";
  return kExitBadInput;
}

// For options that are fine alone but not together; BadValue handles a single wrong value.
int Refuse(std::string_view why, std::ostream& err) {
  err << why << "\nRun with --help for more information.\n";
  return kExitBadInput;
}

// The options as the parser holds them: numbers stay text until Check reads them, so a bad
// value is reported with its range rather than the parser's own words.
struct Declared {
  // The parser keeps references to the fields below and writes through them while parsing, so a
  // Declared must stay where it is from Declare until Parse returns. That is why it is passed by
  // reference throughout.
  CLI::App cli{"Orbit Strike: orbit the level, drag to aim, hold to fire.", "orbit-strike"};
  RunOptions options;
  std::string framesText, secondsText, seedText, atFrameText, checkLevels;
  int levels = 0;
  bool noShadows = false;
  const std::string framesRange = "an integer from 0 to " + std::to_string(kMaxFrames);
  const std::string secondsRange = "a number from 0 to " + host::FormatNumber(kMaxSeconds);
  const std::string seedRange = "an integer from 0 to " + std::to_string(std::numeric_limits<std::uint64_t>::max());
  const std::string atFrameRange = "an integer from 1 to " + std::to_string(kMaxFrames);
  // Owned by cli and unset until Declare has run. Check asks their count() whether an option was
  // given, which the bound value alone cannot tell.
  CLI::Option *frames, *seconds, *seed, *prefs, *script, *trace, *positions, *screen, *autoplay, *levelsDir,
      *levelsOption, *check, *screenshot, *atFrame, *frameStats, *logicTimes, *shadows, *audioOut, *audioCues, *mute,
      *windowSize;
  std::string windowSizeText;
  const std::string windowSizeRange = "WxH, each a whole number from 200 to 8192";
};

void Declare(Declared& d) {
  CLI::App& cli = d.cli;
  RunOptions& o = d.options;
  cli.add_flag("--headless", o.headless, "Run without a window, at a fixed 1/60 s frame time");
  d.frames = cli.add_option("--frames", d.framesText, "Stop after N frames, N " + d.framesRange + " (default 600)")
                 ->type_name("N");
  d.seconds = cli.add_option("--seconds", d.secondsText, "Stop after S seconds of game time, S " + d.secondsRange)
                  ->type_name("S");
  d.seed =
      cli.add_option("--seed", d.seedText, "Seed of the game's random generator, N " + d.seedRange + " (default 1)")
          ->type_name("N");
  d.prefs = cli.add_option("--prefs", o.prefs,
                           "Preferences file, a regular file or none yet (default: the player's own, " +
                               host::Preferences::DefaultPath().string() + ")")
                ->type_name("PATH");
  d.script = cli.add_option("--script", o.script, "Play timed input from a JSON-lines file (app/README.md)")
                 ->type_name("FILE");
  d.trace = cli.add_option("--trace", o.trace, "Write one JSON line per channel publication (never one of the inputs)")
                ->type_name("FILE");
  d.positions = cli.add_option("--positions", o.positions,
                               "Write the player's, its rig's and the level centre's positions, a JSON line a "
                               "frame (never one of the inputs)")
                    ->type_name("FILE");
  d.screen = cli.add_option("--screen", o.screen,
                            "At the end of a headless run, write the screen on show and its texts as JSON "
                            "(never one of the inputs)")
                 ->type_name("FILE");
  d.audioOut = cli.add_option("--audio-out", o.audioOut,
                              "Write the run's sound as a 16-bit stereo WAV, mixed from the game's frame times "
                              "(never one of the inputs)")
                   ->type_name("FILE");
  d.audioCues = cli.add_option("--audio-cues", o.audioCues,
                               "With --audio-out: write a JSON line for every sound played (frame, sound, gain, "
                               "pan; never one of the inputs)")
                    ->type_name("FILE");
  d.mute = cli.add_flag("--mute", o.mute, "Open no audio device in the window (--audio-out still records)");
  cli.add_flag("--log", o.log, "Keep the host log on (the game turns it off at start)");
  d.autoplay = cli.add_flag("--autoplay", o.autoplay, "Let the built-in bot play");
  d.levelsDir = cli.add_option("--levels-dir", o.levelsDir,
                               "Level files to play (default: content/levels beside the executable, else the "
                               "source tree's)")
                    ->type_name("DIR");
  // Unlike the other numbers this one is bound straight to an int, so CLI11 converts it and
  // refuses zero or less; a bad value is reported by Parse, not by Check.
  d.levelsOption = cli.add_option("--levels", d.levels, "Stop after N levels won; a line per level end goes to stderr")
                       ->type_name("N")
                       ->check(CLI::PositiveNumber);
  d.check =
      cli.add_option("--check-levels", d.checkLevels, "Check the level files in DIR, then exit")->type_name("DIR");
  d.screenshot = cli.add_option("--screenshot", o.screenshot,
                                "Write what the window shows at frame --at-frame as a PNG, then exit (never one "
                                "of the inputs)")
                     ->type_name("FILE");
  d.atFrame =
      cli.add_option("--at-frame", d.atFrameText, "The frame --screenshot shows, N " + d.atFrameRange + " (default 1)")
          ->type_name("N");
  d.frameStats = cli.add_flag("--frame-stats", o.frameStats,
                              "Print the median and 99th percentile of the frames' game and draw times at exit");
  d.logicTimes = cli.add_flag("--logic-times", o.logicTimes,
                              "Print the exact median and 99th percentile of the frames' game logic times at exit "
                              "(headless)");
  // Bound to a negative flag, which Check turns round into options.shadows.
  d.shadows = cli.add_flag("--no-shadows", d.noShadows, "Draw without the shadow map (to see what it costs)");
  d.windowSize = cli.add_option("--window-size", d.windowSizeText,
                                "The window's size in points, " + d.windowSizeRange + " (default 540x960)")
                     ->type_name("WxH");
  cli.footer(
      "Exit status: 0 normal end, 2 bad input (options, level files, script, preferences, trace, positions, "
      "screen, audio or screenshot path), 1 failure.");
}

// Parses args into d. Returns an exit status when the run ends here (--help, a parse error).
std::optional<int> Parse(Declared& d, const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  // These pointers borrow from args, which must outlive the parse. CLI11 takes the first element
  // as the program's name, so args has to include it.
  std::vector<const char*> argv;
  for (const std::string& a : args) argv.push_back(a.c_str());
  try {
    d.cli.parse(static_cast<int>(argv.size()), argv.data());
  } catch (const CLI::ParseError& e) {
    // CLI11 reports --help by throwing too, with exit code 0; exit() then prints the help to out.
    // Other parse errors have their own codes, which are replaced by kExitBadInput.
    if (e.get_exit_code() == 0) return d.cli.exit(e, out, err) == 0 ? kExitOk : kExitBadInput;  // --help
    // The parser's message quotes what it did not expect, which may be any length.
    err << host::Clip(e.what(), 200) << "\nRun with --help for more information.\n";
    return kExitBadInput;
  }
  return std::nullopt;
}

// Reads the numbers' texts into the options and refuses combinations that make no sense.
int Check(Declared& d, std::ostream& err) {
  // The first problem found ends the check. Options already converted by then do no harm, since
  // ReadCommandLine returns before handing them over.
  RunOptions& o = d.options;
  std::uint64_t count = 0;
  // Without the count() test an option left out would be refused for its empty text. Skipping it
  // leaves the default in RunOptions as it is.
  if (d.frames->count()) {
    if (!ParseCount(d.framesText, kMaxFrames, count)) return BadValue(d.frames, d.framesText, d.framesRange, err);
    o.frames = static_cast<long long>(count);
  }
  if (d.seconds->count()) {
    double value = 0;
    if (!ParseSeconds(d.secondsText, kMaxSeconds, value))
      return BadValue(d.seconds, d.secondsText, d.secondsRange, err);
    o.seconds = value;
  }
  if (d.seed->count()) {
    // With the type's own maximum as limit, the range test cannot fail; 18446744073709551616, one
    // too many, is refused by from_chars as out of range.
    if (!ParseCount(d.seedText, std::numeric_limits<std::uint64_t>::max(), count))
      return BadValue(d.seed, d.seedText, d.seedRange, err);
    o.seed = count;
  }
  if (d.atFrame->count()) {
    // ParseCount has no lower limit of its own, so 0 parses and is turned away here.
    if (!ParseCount(d.atFrameText, kMaxFrames, count) || count < 1)
      return BadValue(d.atFrame, d.atFrameText, d.atFrameRange, err);
    o.atFrame = static_cast<long long>(count);
  }
  // Pairs an option with the string its path was bound to. A new path option needs a row here to
  // have an empty path refused; options left out are not tested, whatever their default.
  const std::pair<CLI::Option*, const std::string*> paths[] = {
      {d.prefs, &o.prefs},           {d.script, &o.script},       {d.trace, &o.trace},   {d.positions, &o.positions},
      {d.screenshot, &o.screenshot}, {d.levelsDir, &o.levelsDir}, {d.screen, &o.screen}, {d.audioOut, &o.audioOut},
      {d.audioCues, &o.audioCues},   {d.check, &d.checkLevels}};
  for (const auto& [option, path] : paths) {
    if (option->count() && path->empty()) return BadValue(option, *path, "a path", err);
  }

  o.shadows = !d.noShadows;
  if (d.windowSize->count()) {
    // Splits at the first lower-case x: "800x600" gives 800 and 600. In "800x600x2" the second
    // part is "600x2", which ParseCount refuses, as it does the empty part of "x600". The lower
    // limit of 200 is tested separately because ParseCount checks the upper one alone.
    const std::size_t x = d.windowSizeText.find('x');
    std::uint64_t w = 0, h = 0;
    if (x == std::string::npos || !ParseCount(d.windowSizeText.substr(0, x), 8192, w) ||
        !ParseCount(d.windowSizeText.substr(x + 1), 8192, h) || w < 200 || h < 200)
      return BadValue(d.windowSize, d.windowSizeText, d.windowSizeRange, err);
    o.windowWidth = static_cast<int>(w);
    o.windowHeight = static_cast<int>(h);
    // Tested after the size itself, so "10x10" with --headless is reported as a bad size.
    if (o.headless) return Refuse("--window-size sizes the window; it cannot be used with --headless", err);
  }
  // These rules ask whether an option was given, not what it holds: --at-frame 1 without
  // --screenshot is refused although 1 is the default.
  if (d.atFrame->count() && !d.screenshot->count()) return Refuse("--at-frame needs --screenshot FILE", err);
  if (d.screenshot->count() && o.headless)
    return Refuse("--screenshot draws in a window; it cannot be used with --headless", err);
  if (d.audioCues->count() && !d.audioOut->count()) return Refuse("--audio-cues needs --audio-out FILE", err);
  if (d.logicTimes->count() && !o.headless)
    return Refuse("--logic-times times a headless run; it needs --headless (the window has --frame-stats)", err);
  if (d.mute->count() && o.headless)
    return Refuse("--mute silences the window's speakers; a headless run has none", err);
  if (d.screen->count() && !o.headless)
    return Refuse("--screen is written by a headless run; it needs --headless", err);
  if (d.levelsOption->count()) o.levels = d.levels;
  // Comes after the rules above, so --check-levels DIR --at-frame 5 is told that --at-frame needs
  // --screenshot. A new option for runs belongs in this list; --headless and --log are not in it
  // and are accepted here.
  if (d.check->count()) {
    const CLI::Option* runOnly[] = {d.frames,   d.seconds,    d.seed,      d.prefs,        d.script,
                                    d.trace,    d.positions,  d.levelsDir, d.autoplay,     d.screenshot,
                                    d.atFrame,  d.frameStats, d.shadows,   d.levelsOption, d.screen,
                                    d.audioOut, d.audioCues,  d.mute,      d.windowSize,   d.logicTimes};
    for (const CLI::Option* option : runOnly) {
      // The list's order decides which option is named, not the command line's: with --seed 1
      // --frames 5 the message names --frames.
      if (option->count() == 0) continue;
      err << "--check-levels runs alone; it takes no " << option->get_name() << "\n";
      return kExitBadInput;
    }
  }
  return kExitOk;
}

}  // namespace

// An empty result means the run goes on with line filled in; a status means the program should
// exit with it, and line is untouched.
std::optional<int> ReadCommandLine(const std::vector<std::string>& args, CommandLine& line, std::ostream& out,
                                   std::ostream& err) {
  Declared d;
  Declare(d);
  // The presence of a code decides, not its value, so the success status of --help also ends the
  // run. Check returns a plain int instead, where kExitOk means go on.
  if (std::optional<int> code = Parse(d, args, out, err)) return code;
  if (int code = Check(d, err); code != kExitOk) return code;
  // Moves the options alone; d.check and d.checkLevels lie outside them and are still good for the
  // next line.
  line.options = std::move(d.options);
  if (d.check->count()) line.checkLevels = d.checkLevels;
  return std::nullopt;
}

}  // namespace app
