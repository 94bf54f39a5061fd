// Runner: the orbit-strike program behind main(): the command line, the level check, and the
// headless run (fixed 1/60 s frames, scripted input, trace). Kept out of main.cpp so tests
// can drive it in-process; the game's static state lives for the process, so one process
// makes one run.
//
// Exit status: 0 a normal end (or --help, or --check-levels with good files); 2 bad input:
// an unknown or malformed option, a level file with faults, a bad script, an unwritable
// trace; 1 an unexpected failure while running.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace app {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitBadInput = 2;

/// Headless frames are this long (1/60 s), whatever the machine's speed.
inline constexpr int kHeadlessFramesPerSecond = 60;
inline constexpr float kHeadlessFrameSeconds = 1.0f / kHeadlessFramesPerSecond;
/// Length of a run given neither --frames nor --seconds.
inline constexpr long long kDefaultFrames = 600;

/// args[0] is the program name. Normal output goes to out, diagnostics to err.
int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

/// The default levels folder: "content/levels" beside the executable if there is one, else
/// the source tree's (its absolute path is built in). `tried` lists every place looked at.
std::optional<std::filesystem::path> FindLevelsDir(std::vector<std::filesystem::path>& tried);

}  // namespace app
