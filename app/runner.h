// Runner: the orbit-strike program behind main(): reads the command line (command_line.h), then
// hands over to the level check, the window, or the headless run (fixed 1/60 s frames, scripted
// input, trace) on the steps of run.h. Kept out of main.cpp so tests can drive it in-process;
// the game's static state lives for the process, so one process makes one run.
//
// Exit status: 0 a normal end (or --help, or --check-levels with good files); 2 bad input:
// an unknown or malformed option, a level file with faults, a bad script, an unwritable
// trace; 1 an unexpected failure while running.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "app/run.h"

namespace app {

/// Runs the game in a window once the run is set up (window_frontend.h's RunWindow).
using WindowRunner = int (*)(const RunOptions&, const RunInputs&, RunSetup&, std::ostream&, std::ostream&);

/// What the executable brings to a run.
struct Frontend {
  /// Null: a run that wants a window hands its whole command line to kWindowExecutable
  /// beside this one, so a headless run loads no window, audio or display libraries.
  WindowRunner window = nullptr;
  /// A finished headless run leaves its scene for the process's end to take instead of freeing
  /// it object by object; only a main() that exits right after may ask (sanitizer builds free
  /// it anyway, so their leak check sees only real leaks).
  bool leaveSceneAtExit = false;
};

/// The executable with the window frontend, beside the headless one.
inline constexpr const char* kWindowExecutable = "orbit-strike-window";

/// args[0] is the program name. Normal output goes to out, diagnostics to err.
int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, const Frontend& frontend = {});

class AudioRecorder;
/// Closes a recording (none open: nothing to do); a failed write is bad output, said on err.
/// Returns kExitOk or kExitBadInput.
int FinishRecording(AudioRecorder& recorder, const std::string& path, std::ostream& err);

}  // namespace app
