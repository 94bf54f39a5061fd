// Run: what every frontend does before its frame loop, in two steps that a window frontend
// shares with the headless runner:
//   1. ReadRunInputs reads and checks the level files and the script; nothing is set up yet,
//      so a bad input never touches the saved progress.
//   2. RunSetup::Start sets up the process for the run: the trace and positions files (never
//      one of the inputs, nor each other), the log switch, the random seed, the preferences
//      file (a regular file or none, never a directory or a device), and the frame budget.
// A Session (session.h) then holds the scene, and the frontend brings its own loop.
#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "app/script.h"
#include "content/level_data.h"

namespace content {
struct LevelSet;
}

namespace app {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitBadInput = 2;

/// Headless frames are this long (1/60 s), whatever the machine's speed.
inline constexpr int kHeadlessFramesPerSecond = 60;
inline constexpr float kHeadlessFrameSeconds = 1.0f / kHeadlessFramesPerSecond;
/// Length of a run given neither --frames nor --seconds.
inline constexpr long long kDefaultFrames = 600;
/// A --levels run with no other bound stops after this many frames a level to win.
inline constexpr long long kFramesPerLevelCap = 10LL * 60 * kHeadlessFramesPerSecond;

/// What the command line says about a run.
struct RunOptions {
  bool headless = false;
  std::optional<long long> frames;
  std::optional<double> seconds;
  std::uint64_t seed = 1;
  std::string prefs;  // empty: the player's own file
  std::string script;
  std::string trace;
  std::string positions;
  std::string screen;     // the screen on show and its texts at the end of a headless run
  std::string audioOut;   // the run's sound as a WAV, mixed from the game's frame times
  std::string audioCues;  // a JSON line for every sound posted (with audioOut)
  bool mute = false;      // the window opens no audio device
  bool log = false;
  bool autoplay = false;
  std::string levelsDir;  // empty: FindLevelsDir
  // The window's own options.
  std::string screenshot;  // write frame atFrame as this PNG, then stop
  long long atFrame = 1;
  bool frameStats = false;  // print the median and 99th percentile frame times at exit
  bool logicTimes = false;  // headless: print the exact median and 99th percentile of the game logic
  bool shadows = true;
  int windowWidth = 540;  // the window's size in points (--window-size); portrait by default
  int windowHeight = 960;
  /// Stop once this many levels are won (a line per level end goes to err).
  std::optional<int> levels;
};

/// What a run plays: the checked level files and the checked script.
struct RunInputs {
  std::vector<content::LevelData> levels;
  std::vector<ScriptEvent> script;
  std::string scriptFile;  // names the script in notes during the run
};

/// Reads and checks the level files, then the script. Every fault goes to err; returns
/// kExitOk, or kExitBadInput when anything is wrong.
int ReadRunInputs(const RunOptions& options, RunInputs& inputs, std::ostream& err);

/// The process-wide state of a run. Start it after ReadRunInputs; Finish (or the destructor)
/// stops the trace and the positions file. Declare it before the Session, so the scene goes first.
class RunSetup {
 public:
  RunSetup() = default;
  RunSetup(const RunSetup&) = delete;
  RunSetup& operator=(const RunSetup&) = delete;
  ~RunSetup();

  /// Checks that the preferences path names a regular file (or none yet) and that no output
  /// is one of the inputs (nor another output) and that those written later can be written, then opens the trace and
  /// the positions file and sets the log switch, the seed and the preferences file. Returns kExitOk, or kExitBadInput
  /// (with the reason on err) before anything of the player's is opened for writing.
  int Start(const RunOptions& options, const RunInputs& inputs, std::ostream& err);
  /// Stops the trace and the positions file. Call it while the scene still stands, so the
  /// trace ends with the last frame. Returns kExitOk, or kExitBadInput for a failed write
  /// (with the system's reason on err).
  int Finish(std::ostream& err);

  /// Frames to run: --frames and --seconds, the shorter bound; with neither, kDefaultFrames
  /// headless (N x kFramesPerLevelCap for --levels N) and unbounded (the largest long long)
  /// for a window, which runs until it is closed. A screenshot run stops at its frame.
  long long frameBudget() const { return frames_; }
  bool bounded() const { return frames_ != kUnbounded; }
  /// --seconds in a window that plays in real time (no script, no screenshot): there frames
  /// last as long as they take, so the run is bounded by the game time itself, not by
  /// seconds x 60 frames. Empty otherwise (the bound is in frameBudget).
  std::optional<double> gameSecondsBudget() const { return gameSeconds_; }

  static constexpr long long kUnbounded = std::numeric_limits<long long>::max();

 private:
  long long frames_ = kDefaultFrames;
  std::optional<double> gameSeconds_;
  std::string trace_;
  bool tracing_ = false;
  std::string positions_;
  bool writingPositions_ = false;
};

/// One line per fault of the level files, then the count.
void PrintLevelFaults(const content::LevelSet& set, std::ostream& err);

/// The default levels folder: "content/levels" beside the executable if there is one, else
/// the source tree's (its absolute path is built in). `tried` lists every place looked at.
std::optional<std::filesystem::path> FindLevelsDir(std::vector<std::filesystem::path>& tried);

}  // namespace app
