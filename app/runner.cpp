#include "app/runner.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <ostream>

#include <CLI/CLI.hpp>

#include "app/autoplay.h"
#include "app/script.h"
#include "app/trace_file.h"
#include "content/buttons.h"
#include "content/level_file.h"
#include "content/main_scene.h"
#include "host/core/log.h"
#include "host/core/random.h"
#include "host/core/scene.h"
#include "host/core/time.h"
#include "host/input/input.h"
#include "host/physics/physics_world.h"
#include "host/platform/preferences.h"

namespace app {
namespace {

namespace fs = std::filesystem;

struct Options {
  bool headless = false;
  long long frames = 0;
  double seconds = 0.0;
  std::uint64_t seed = 1;
  std::string prefs;
  std::string script;
  std::string trace;
  bool log = false;
  bool autoplay = false;
  std::string checkLevels;
  std::string levelsDir;
};

fs::path ExecutableDir() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : exe.parent_path();
}

int ReportLevelErrors(const content::LevelSet& set, std::ostream& err) {
  for (const content::LevelError& e : set.errors) err << e.ToString() << '\n';
  err << "orbit-strike: " << set.errors.size() << (set.errors.size() == 1 ? " fault" : " faults")
      << " in the level files\n";
  return kExitBadInput;
}

int CheckLevels(const fs::path& dir, std::ostream& out, std::ostream& err) {
  content::LevelSet set = content::ReadLevelDir(dir);
  if (!set.ok()) return ReportLevelErrors(set, err);
  out << dir.string() << ": " << set.levels.size() << " levels OK (";
  for (std::size_t i = 0; i < set.levels.size(); ++i) out << (i ? ", " : "") << set.levels[i].name;
  out << ")\n";
  return kExitOk;
}

// What the script does during the run: pointer events are fed before their frame's input
// latch, presses happen in their frame's update phase (a dispatcher routine).
struct ScriptPlayer {
  std::vector<ScriptEvent> events;
  std::string file;
  std::size_t nextFeed = 0;
  std::size_t nextPress = 0;
  host::Vec2 position{0.0f};
  bool down = false;
  content::MainScene* scene = nullptr;
  std::ostream* err = nullptr;

  void FeedBefore(long long frame) {
    for (; nextFeed < events.size() && events[nextFeed].frame <= frame; ++nextFeed) {
      const ScriptEvent& e = events[nextFeed];
      if (e.isPress) continue;
      if (e.hasPosition) position = e.position;
      if (e.hasDown) down = e.down;
      host::Input::FeedPointer(position, down);
    }
  }

  void PressDuring(long long frame) {
    for (; nextPress < events.size() && events[nextPress].frame <= frame; ++nextPress) {
      const ScriptEvent& e = events[nextPress];
      if (!e.isPress) continue;
      const content::Button* button = content::FindButton(e.button);
      if (scene->Press(*button) == content::MainScene::PressResult::ScreenNotShown)
        *err << file << ':' << e.line << ": " << e.button << " at frame " << frame << ": " << EnumName(button->screen)
             << " is not shown, so the press does nothing\n";
    }
  }
};

host::Routine AutoplayRoutine(Autoplay* bot) {
  for (;;) {
    bot->Think();
    co_await host::NextFrame();
  }
}

// Long runs say how far they are, a line every this many frames.
constexpr long long kProgressEvery = 10LL * kHeadlessFramesPerSecond;

host::Routine PressRoutine(ScriptPlayer* player) {
  for (;;) {
    player->PressDuring(host::Time::frameCount());
    co_await host::NextFrame();
  }
}

int Play(const Options& options, bool framesGiven, bool secondsGiven, std::ostream& out, std::ostream& err) {
  // Everything that can be wrong with the input is found before the progress file is opened.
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
    ReportLevelErrors(levels, err);
    err << "orbit-strike: not starting; saved progress is untouched\n";
    return kExitBadInput;
  }

  ScriptPlayer player;
  if (!options.script.empty()) {
    std::vector<ScriptError> errors;
    ScriptRules rules{[](std::string_view name) { return content::FindButton(name) != nullptr; },
                      host::Input::screenSize()};
    player.events = ReadScript(options.script, rules, errors);
    player.file = options.script;
    if (!errors.empty()) {
      for (const ScriptError& e : errors) err << e.ToString() << '\n';
      err << "orbit-strike: not starting; the script has " << errors.size()
          << (errors.size() == 1 ? " fault\n" : " faults\n");
      return kExitBadInput;
    }
  }

  long long frames = kDefaultFrames;
  if (framesGiven || secondsGiven) {
    frames = framesGiven ? options.frames : std::numeric_limits<long long>::max();
    if (secondsGiven) {
      auto bySeconds = static_cast<long long>(std::ceil(options.seconds * kHeadlessFramesPerSecond - 1e-6));
      frames = std::min(frames, bySeconds);
    }
  }

  if (!options.trace.empty()) {
    std::string error;
    if (!TraceFile::Start(options.trace, error)) {
      err << "orbit-strike: " << error << '\n';
      return kExitBadInput;
    }
  }

  host::Log::ForceOn(options.log);
  host::Random::Seed(options.seed);
  host::Preferences::UseFile(options.prefs.empty() ? host::Preferences::DefaultPath() : fs::path(options.prefs));
  if (!options.headless)
    err << "orbit-strike: the window frontend is not built yet; running headless instead\n";

  long long ran = 0;
  {
    host::Scene scene;
    scene.latchInput = [] { host::Input::Latch(); };
    host::PhysicsWorld::Attach(scene);
    content::MainScene main = content::MainScene::Build(scene, levels.levels);
    player.scene = &main;
    player.err = &err;
    if (!player.events.empty()) scene.StartPhaseRoutine(host::DispatchPhase::Update, PressRoutine(&player));
    Autoplay bot(main);
    if (options.autoplay) {
      scene.StartPhaseRoutine(host::DispatchPhase::Update, AutoplayRoutine(&bot));
      err << "orbit-strike: autoplay: the bot presses the screens' buttons (aiming and firing come with the guns)\n";
    }

    for (long long frame = 1; frame <= frames; ++frame) {
      player.FeedBefore(frame);
      scene.Step(kHeadlessFrameSeconds);
      ran = frame;
      if (frames != std::numeric_limits<long long>::max() && frames > kProgressEvery && frame % kProgressEvery == 0)
        err << "orbit-strike: frame " << frame << " of " << frames << " (" << host::Time::time() << " s)\n";
    }
    if (!TraceFile::Stop()) {
      err << "orbit-strike: writing the trace file " << options.trace << " failed\n";
      return kExitFailure;
    }
  }
  out << "orbit-strike: ran " << ran << (ran == 1 ? " frame" : " frames") << " headless ("
      << host::Time::time() << " s of game time)\n";
  return kExitOk;
}

}  // namespace

std::optional<fs::path> FindLevelsDir(std::vector<fs::path>& tried) {
  std::vector<fs::path> places;
  if (fs::path exeDir = ExecutableDir(); !exeDir.empty()) places.push_back(exeDir / "content" / "levels");
  places.emplace_back(ORBIT_LEVELS_SOURCE_DIR);
  for (const fs::path& place : places) {
    tried.push_back(place);
    std::error_code ec;
    if (fs::is_directory(place, ec)) return place;
  }
  return std::nullopt;
}

int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  Options options;
  CLI::App cli{"Orbit Strike: orbit the level, drag to aim, hold to fire.", "orbit-strike"};
  cli.add_flag("--headless", options.headless, "Run without a window, at a fixed 1/60 s frame time");
  auto* frames = cli.add_option("--frames", options.frames, "Stop after N frames (default 600)")
                     ->type_name("N");
  auto* seconds = cli.add_option("--seconds", options.seconds, "Stop after S seconds of game time")
                      ->type_name("S");
  auto* seed = cli.add_option("--seed", options.seed, "Seed of the game's random generator (default 1)")->type_name("N");
  auto* prefs = cli.add_option("--prefs", options.prefs, "Preferences file (default: the player's own, " +
                                                             host::Preferences::DefaultPath().string() + ")")
                    ->type_name("PATH");
  auto* script = cli.add_option("--script", options.script, "Play timed input from a JSON-lines file (app/README.md)")
                     ->type_name("FILE");
  auto* trace = cli.add_option("--trace", options.trace, "Write one JSON line per channel publication")
                    ->type_name("FILE");
  cli.add_flag("--log", options.log, "Keep the host log on (the game turns it off at start)");
  auto* autoplay = cli.add_flag("--autoplay", options.autoplay, "Let the built-in bot play");
  auto* levelsDir = cli.add_option("--levels-dir", options.levelsDir,
                                   "Level files to play (default: content/levels beside the executable, else the "
                                   "source tree's)")
                        ->type_name("DIR");
  auto* check = cli.add_option("--check-levels", options.checkLevels, "Check the level files in DIR, then exit")
                    ->type_name("DIR");
  cli.footer("Exit status: 0 normal end, 2 bad input (options, level files, script, trace path), 1 failure.");

  std::vector<const char*> argv;
  for (const std::string& a : args) argv.push_back(a.c_str());
  try {
    cli.parse(static_cast<int>(argv.size()), argv.data());
  } catch (const CLI::ParseError& e) {
    int code = cli.exit(e, out, err);
    return code == 0 ? kExitOk : kExitBadInput;
  }

  if (options.frames < 0 || options.seconds < 0 || !std::isfinite(options.seconds)) {
    err << (options.frames < 0 ? "--frames" : "--seconds") << " must be 0 or more\nRun with --help for more information.\n";
    return kExitBadInput;
  }
  const std::vector<CLI::Option*> runOnly{frames, seconds, seed, prefs, script, trace, levelsDir, autoplay};
  if (check->count()) {
    for (CLI::Option* option : runOnly) {
      if (option->count() == 0) continue;
      err << "--check-levels runs alone; it takes no " << option->get_name() << "\n";
      return kExitBadInput;
    }
  }

  try {
    if (check->count()) return CheckLevels(options.checkLevels, out, err);
    return Play(options, frames->count() > 0, seconds->count() > 0, out, err);
  } catch (const std::exception& e) {
    TraceFile::Stop();
    err << "orbit-strike: failed: " << e.what() << '\n';
    return kExitFailure;
  }
}

}  // namespace app
