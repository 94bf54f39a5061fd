#include "app/runner.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <ostream>

#include "app/audio_recorder.h"
#include "app/command_line.h"
#include "app/frame_samples.h"
#include "app/frame_stats.h"
#include "app/positions_file.h"
#include "app/screen_file.h"
#include "app/session.h"
#include "app/trace_file.h"
#include "content/level_file.h"
#include "content/orbit_clearance.h"
#include "game/sound/sound_table.h"
#include "host/core/time.h"
#include "host/json/json_document.h"

namespace app {
namespace {

namespace fs = std::filesystem;

int CheckLevels(const fs::path& dir, std::ostream& out, std::ostream& err) {
  content::LevelSet set = content::ReadLevelDir(dir);
  if (set.ok()) content::CheckOrbitClearance(set);
  if (!set.ok()) {
    PrintLevelFaults(set, err);
    return kExitBadInput;
  }
  out << dir.string() << ": " << set.levels.size() << " levels OK (";
  for (std::size_t i = 0; i < set.levels.size(); ++i) out << (i ? ", " : "") << set.levels[i].name;
  out << ")\n";
  return kExitOk;
}

// --logic-times keeps at most this many frames' times (8 MB), the last ones of a longer run.
constexpr long long kMaxLogicSamples = 1LL << 20;

// Long runs say how far they are, a line every this many frames.
constexpr long long kProgressEvery = 10LL * kHeadlessFramesPerSecond;

// The headless frame loop: fixed frames until the budget is spent. Returns the frames run.
long long RunHeadless(Session& session, const RunSetup& setup, std::optional<int> levels, FrameStats* stats,
                      FrameSamples* logic, std::ostream& err) {
  const long long frames = setup.frameBudget();
  long long ran = 0;
  for (long long frame = 1; frame <= frames; ++frame) {
    const auto start = std::chrono::steady_clock::now();
    session.Frame(frame, kHeadlessFrameSeconds);
    if (stats || logic) {
      const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      if (stats) stats->Add(seconds, -1.0);
      if (logic) logic->Add(seconds * 1e3);
    }
    ran = frame;
    if (levels && session.levelsWon() >= *levels) break;
    if (setup.bounded() && frames > kProgressEvery && frame % kProgressEvery == 0)
      err << "orbit-strike: frame " << frame << " of " << frames << " (" << PlainSeconds(host::Time::time()) << " s)\n";
  }
  return ran;
}

}  // namespace

int FinishRecording(AudioRecorder& recorder, const std::string& path, std::ostream& err) {
  if (!recorder.open()) return kExitOk;
  if (recorder.droppedRequests() > 0)
    err << "orbit-strike: audio: " << recorder.droppedRequests()
        << " sound requests found the queue full and were not heard\n";
  if (std::string error; !recorder.Close(error)) {
    err << "orbit-strike: cannot write the audio file " << path << ": " << error << '\n';
    return kExitBadInput;
  }
  return kExitOk;
}

namespace {

// Replaces this process with the window executable beside it, given the same command line.
// Returns only when that cannot be done.
int HandOverToWindow(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  const fs::path exe =
      (ec ? fs::path(args.empty() ? "." : args[0]).parent_path() : self.parent_path()) / kWindowExecutable;
  std::vector<std::string> copy(args);
  if (copy.empty()) copy.emplace_back();
  copy[0] = exe.string();
  std::vector<char*> argv;
  for (std::string& a : copy) argv.push_back(a.data());
  argv.push_back(nullptr);
  out.flush();
  err.flush();
  std::cout.flush();
  std::cerr.flush();
  ::execv(exe.c_str(), argv.data());
  err << "orbit-strike: cannot start the window frontend " << exe.string() << ": " << std::strerror(errno)
      << "; use --headless to run without a window\n";
  return kExitFailure;
}

// The process ends right after: the scene's objects need not be freed one by one.
void LetGo(std::unique_ptr<Session> session, bool leave) {
#if defined(__SANITIZE_ADDRESS__)
  leave = false;  // freed all the same, so the leak check sees only real leaks
#endif
  if (leave) (void)session.release();
}

int Play(const RunOptions& options, const Frontend& frontend, std::ostream& out, std::ostream& err) {
  // Everything that can be wrong with the input is found before the progress file is opened.
  RunInputs inputs;
  if (int code = ReadRunInputs(options, inputs, err); code != kExitOk) return code;
  RunSetup setup;  // before the session, so the scene goes first
  if (int code = setup.Start(options, inputs, err); code != kExitOk) return code;
  if (!options.headless) return frontend.window(options, inputs, setup, out, err);

  std::optional<host::audio::SoundBank> bank;
  AudioRecorder recorder;
  if (!options.audioOut.empty()) {
    bank.emplace(game::SoundTable());
    if (std::string error; !recorder.Open(options.audioOut, *bank, error)) {
      err << "orbit-strike: " << error << '\n';
      (void)setup.Finish(err);
      return kExitBadInput;
    }
  }
  auto owned = std::make_unique<Session>(inputs, options.autoplay, err, options.levels.has_value());
  Session& session = *owned;
  if (!options.audioCues.empty()) {
    if (std::string error; !recorder.OpenCues(options.audioCues, error)) {
      err << "orbit-strike: " << error << '\n';
      return kExitBadInput;
    }
  }
  if (recorder.open()) session.RecordTo(&recorder);
  std::optional<FrameStats> stats;  // its histograms are large: made only when asked for
  if (options.frameStats) stats.emplace();
  // Every frame of a bounded run is kept (up to a cap that keeps the store small); the last ones otherwise.
  std::optional<FrameSamples> logic;
  if (options.logicTimes) logic.emplace(static_cast<std::size_t>(std::min(setup.frameBudget(), kMaxLogicSamples)));
  const long long ran =
      RunHeadless(session, setup, options.levels, stats ? &*stats : nullptr, logic ? &*logic : nullptr, err);
  if (options.levels && session.levelsWon() < *options.levels)
    err << "orbit-strike: " << session.levelsWon() << " of " << *options.levels << " levels won when the run stopped\n";
  if (!options.screen.empty()) {
    if (std::string error; !WriteScreenFile(options.screen, ScreenTexts(session.main(), ran), error)) {
      err << "orbit-strike: cannot write the screen file " << options.screen << ": " << error << '\n';
      (void)setup.Finish(err);
      return kExitBadInput;
    }
  }
  if (int code = FinishRecording(recorder, options.audioOut, err); code != kExitOk) {
    (void)setup.Finish(err);
    return code;
  }
  if (int code = setup.Finish(err); code != kExitOk) return code;
  if (stats) stats->Print(out);
  if (logic) PrintLogicTimes(*logic, out);
  out << "orbit-strike: ran " << ran << (ran == 1 ? " frame" : " frames") << " headless ("
      << PlainSeconds(host::Time::time()) << " s of game time)\n";
  LetGo(std::move(owned), frontend.leaveSceneAtExit);
  return kExitOk;
}

}  // namespace

int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, const Frontend& frontend) {
  CommandLine line;
  if (std::optional<int> code = ReadCommandLine(args, line, out, err)) return *code;
  try {
    if (line.checkLevels) return CheckLevels(*line.checkLevels, out, err);
    if (!line.options.headless && !frontend.window) return HandOverToWindow(args, out, err);
    return Play(line.options, frontend, out, err);
  } catch (const std::exception& e) {
    TraceFile::Stop();
    PositionsFile::Stop();
    err << "orbit-strike: failed: " << e.what() << '\n';
    return kExitFailure;
  }
}

}  // namespace app
