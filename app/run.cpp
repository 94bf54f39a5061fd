/*
 * Turns parsed options into checked inputs, and those into running process state. ReadRunInputs
 * fills RunInputs with the levels and the script; RunSetup::Start needs both, since the script
 * decides how --seconds bounds the run and the level files join the list that no output may
 * overwrite. Start raises a flag as it opens the trace and the positions file, and Finish and the
 * destructor go by those flags to stop what was started. Failures are told on err and come back as
 * kExitBadInput, so a caller must stop at the first nonzero code.
 */
#include "app/run.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cmath>
#include <ostream>

#include "app/positions_file.h"
#include "app/trace_file.h"
#include "content/buttons.h"
#include "content/level_file.h"
#include "host/core/log.h"
#include "host/core/random.h"
#include "host/input/input.h"
#include "host/platform/preferences.h"

namespace app {
namespace {

namespace fs = std::filesystem;

// Reads the link Linux keeps to the running binary, so the answer does not depend on the working
// directory or argv[0]. An empty path means the link could not be read, and callers must test for
// it.
fs::path ExecutableDir() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : exe.parent_path();
}

// A folder given in the options is taken as it is, with no fallback to the default places; the
// search, and so the list of places tried, belongs to the case without one.
int ReadLevels(const RunOptions& options, RunInputs& inputs, std::ostream& err) {
  std::vector<fs::path> tried;
  std::optional<fs::path> levelsDir;
  if (!options.levelsDir.empty())
    levelsDir = options.levelsDir;
  else
    levelsDir = FindLevelsDir(tried);
  if (!levelsDir) {
    err << "orbit-strike: no levels folder found; looked at:\n";
    for (const fs::path& p : tried) err << "  " << p.string() << '\n';
    err << "pass --levels-dir DIR\n";
    return kExitBadInput;
  }
  content::LevelSet levels = content::ReadLevelDir(*levelsDir);
  if (!levels.ok()) {
    PrintLevelFaults(levels, err);
    err << "orbit-strike: not starting; saved progress is untouched\n";
    return kExitBadInput;
  }
  // Reached only with a faultless set, so after a failure inputs.levels is as the caller passed
  // it.
  inputs.levels = std::move(levels.levels);
  return kExitOk;
}

int ReadScriptFile(const RunOptions& options, RunInputs& inputs, std::ostream& err) {
  // No script is a normal run: inputs.script stays empty, which ClockedWindow later reads as "not
  // scripted".
  if (options.script.empty()) return kExitOk;
  std::vector<ScriptError> errors;
  ScriptRules rules{[](std::string_view name) { return content::FindButton(name) != nullptr; },
                    host::Input::screenSize()};
  // The good events are stored even when other lines have faults, so inputs must not be played
  // after kExitBadInput.
  inputs.script = ReadScript(options.script, rules, errors);
  inputs.scriptFile = options.script;
  if (errors.empty()) return kExitOk;
  for (const ScriptError& e : errors) err << e.ToString() << '\n';
  // Not errors.size(): one entry can stand for many faults that were not listed (see ParseScript).
  const std::size_t faults = CountFaults(errors);
  err << "orbit-strike: not starting; the script has " << faults << (faults == 1 ? " fault\n" : " faults\n");
  return kExitBadInput;
}

// Whether two paths name one file: the same inode once both exist; else the same place once
// their links and dots are resolved (a file about to be created under two spellings).
bool SameFile(const fs::path& a, const fs::path& b) {
  struct stat sa = {};
  struct stat sb = {};
  const bool haveA = ::stat(a.c_str(), &sa) == 0;
  const bool haveB = ::stat(b.c_str(), &sb) == 0;
  // An inode number is unique only within its device, so both must match. This also catches hard
  // links, which no comparison of paths could.
  if (haveA && haveB) return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
  // If just one of them exists, they cannot be the same file.
  if (haveA != haveB) return false;
  std::error_code ea, eb;
  // weakly_canonical accepts a path whose last parts do not exist yet: with neither file there,
  // "out/../a.txt" and "a.txt" come out equal.
  const fs::path ca = fs::weakly_canonical(fs::absolute(a, ea), ea);
  const fs::path cb = fs::weakly_canonical(fs::absolute(b, eb), eb);
  return !ea && !eb && ca == cb;
}

// A window that plays in real time takes --seconds as game time, not as frames.
bool ClockedWindow(const RunOptions& options, const RunInputs& inputs) {
  // Script events and the screenshot are placed by frame number, so those runs keep a bound
  // counted in frames.
  return !options.headless && options.screenshot.empty() && inputs.script.empty();
}

// Starts from the largest long long when --frames is absent, so that each later bound can be
// applied with std::min and the smallest wins.
long long FrameBudget(const RunOptions& options, bool clocked) {
  const bool window = !options.headless;
  long long frames = options.frames ? *options.frames : RunSetup::kUnbounded;
  // The defaults apply to a headless run with no bound of its own: --levels 3 gives 3 x 36000 =
  // 108000 frames, and no --levels gives 600.
  if (!options.frames && !options.seconds && !window)
    frames = options.levels ? static_cast<long long>(*options.levels) * kFramesPerLevelCap : kDefaultFrames;
  if (window && !options.screenshot.empty()) frames = std::min(frames, options.atFrame);
  if (options.seconds && !clocked) {
    // A part of a frame counts as a whole one: 0.51 s is 30.6 frames and gives 31. The small
    // subtraction keeps a product that rounding left just above a whole number from gaining a
    // frame; 0.5 s still gives ceil(29.999999) = 30.
    auto bySeconds = static_cast<long long>(std::ceil(*options.seconds * kHeadlessFramesPerSecond - 1e-6));
    frames = std::min(frames, bySeconds);
  }
  return frames;
}

}  // namespace

void PrintLevelFaults(const content::LevelSet& set, std::ostream& err) {
  for (const content::LevelError& e : set.errors) err << e.ToString() << '\n';
  const std::size_t faults = set.FaultCount();
  err << "orbit-strike: " << faults << (faults == 1 ? " fault" : " faults") << " in the level files\n";
}

int ReadRunInputs(const RunOptions& options, RunInputs& inputs, std::ostream& err) {
  // Faults in the levels end the reading here, so a bad script is reported only once the levels
  // are good.
  if (int code = ReadLevels(options, inputs, err); code != kExitOk) return code;
  return ReadScriptFile(options, inputs, err);
}

// Covers the ways out that skip Finish, such as a failed Start or an exception. A write error
// found here is not reported, as there is no stream to tell it to.
RunSetup::~RunSetup() {
  if (tracing_) TraceFile::Stop();
  if (writingPositions_) PositionsFile::Stop();
}

int RunSetup::Start(const RunOptions& options, const RunInputs& inputs, std::ostream& err) {
  const bool clocked = ClockedWindow(options, inputs);
  frames_ = FrameBudget(options, clocked);
  if (clocked) gameSeconds_ = options.seconds;
  // With no game time to play, the budget becomes zero frames, which also makes bounded() true.
  if (gameSeconds_ && *gameSeconds_ <= 0.0) frames_ = 0;
  // Everything is checked before anything is opened for writing.
  const fs::path prefs = options.prefs.empty() ? host::Preferences::DefaultPath() : fs::path(options.prefs);
  fs::path prefsFile;
  if (std::string fault = host::Preferences::CheckFile(prefs, &prefsFile); !fault.empty()) {
    err << "orbit-strike: the preferences file " << prefs.string() << " " << fault << "; it is left as it is\n";
    return kExitBadInput;
  }
  // An output that is one of the inputs (or another output) would truncate it when opened.
  std::vector<std::pair<std::string, fs::path>> files{{"--prefs", prefsFile}};
  if (!options.script.empty()) files.push_back({"--script", options.script});
  for (const content::LevelData& level : inputs.levels) files.push_back({"a level file", level.file});
  const std::pair<const char*, const std::string*> outputs[] = {
      {"--trace", &options.trace},   {"--positions", &options.positions}, {"--screenshot", &options.screenshot},
      {"--screen", &options.screen}, {"--audio-out", &options.audioOut},  {"--audio-cues", &options.audioCues}};
  for (const auto& [name, output] : outputs) {
    if (output->empty()) continue;
    for (const auto& [what, file] : files) {
      // Asks SameFile rather than comparing strings, so a link or another spelling of an input is
      // caught too.
      if (!SameFile(*output, file)) continue;
      err << "orbit-strike: " << name << " " << *output << " is the same file as " << what << " " << file.string()
          << "; it would be overwritten\n";
      return kExitBadInput;
    }
    // An accepted output joins the list, so later ones are checked against it: with --trace a and
    // --screen a, the trace passes and the screen file is refused.
    files.push_back({name, *output});
  }
  if (!options.trace.empty()) {
    std::string error;
    if (!TraceFile::Start(options.trace, error)) {
      err << "orbit-strike: " << error << '\n';
      return kExitBadInput;
    }
    trace_ = options.trace;
    // Set only after a successful start. From here on an early return leaves the trace running,
    // and the destructor stops it.
    tracing_ = true;
  }
  if (!options.positions.empty()) {
    std::string error;
    if (!PositionsFile::Start(options.positions, error)) {
      err << "orbit-strike: " << error << '\n';
      return kExitBadInput;
    }
    positions_ = options.positions;
    writingPositions_ = true;
  }
  // Found now, not after the frames have run: an output written at the end that cannot be
  // written is bad input, like a trace path. A file made only to find out goes again.
  const std::pair<const char*, const std::string*> atEnd[] = {{"the screenshot", &options.screenshot},
                                                              {"the screen file", &options.screen},
                                                              {"the audio file", &options.audioOut},
                                                              {"the cue file", &options.audioCues}};
  for (const auto& [what, path] : atEnd) {
    if (path->empty()) continue;
    std::error_code ec;
    const bool existed = fs::exists(*path, ec);
    // Append mode tests for write access without truncating, so an existing file keeps its
    // contents if the run is refused further down.
    std::FILE* file = std::fopen(path->c_str(), "ab");
    if (!file) {
      err << "orbit-strike: cannot write " << what << " " << *path << ": " << std::strerror(errno) << '\n';
      return kExitBadInput;
    }
    std::fclose(file);
    if (!existed) fs::remove(*path, ec);
  }
  host::Log::ForceOn(options.log);
  host::Random::Seed(options.seed);
  // The preferences file is taken into use last, after every other check has passed. It can still
  // be refused here although CheckFile found no fault.
  if (std::string refusal; !host::Preferences::UseFile(prefs, &refusal)) {
    err << "orbit-strike: the preferences file " << prefs.string() << " " << refusal << "; it is left as it is\n";
    return kExitBadInput;
  }
  return kExitOk;
}

int RunSetup::Finish(std::ostream& err) {
  int code = kExitOk;
  if (tracing_) {
    // Cleared before stopping, so neither the destructor nor a second Finish stops the trace
    // again. A failure here does not return, because the positions file must still be stopped.
    tracing_ = false;
    if (std::string error; !TraceFile::Stop(error)) {
      err << "orbit-strike: cannot write the trace file " << trace_ << ": " << error << '\n';
      code = kExitBadInput;
    }
  }
  if (writingPositions_) {
    writingPositions_ = false;
    if (std::string error; !PositionsFile::Stop(error)) {
      err << "orbit-strike: cannot write the positions file " << positions_ << ": " << error << '\n';
      code = kExitBadInput;
    }
  }
  return code;
}

std::optional<fs::path> FindLevelsDir(std::vector<fs::path>& tried) {
  std::vector<fs::path> places;
  // Skipped when the executable's folder is unknown; otherwise "content/levels" would be looked up
  // relative to the working directory.
  if (fs::path exeDir = ExecutableDir(); !exeDir.empty()) places.push_back(exeDir / "content" / "levels");
  places.emplace_back(ORBIT_LEVELS_SOURCE_DIR);
  for (const fs::path& place : places) {
    tried.push_back(place);
    std::error_code ec;
    // With an error_code, a missing or unreadable place gives false instead of throwing, and the
    // search moves on. The first folder found wins.
    if (fs::is_directory(place, ec)) return place;
  }
  return std::nullopt;
}

}  // namespace app
