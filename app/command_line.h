// Command line: the options orbit-strike takes, declared to the parser, then checked and turned
// into RunOptions. Only command_line.cpp sees the parser (CLI11, the slowest header to compile).
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "app/run.h"

namespace app {

/// What the command line asks for once it is read and checked.
struct CommandLine {
  RunOptions options;
  std::optional<std::string> checkLevels;  ///< --check-levels DIR: check and exit
};

/// Reads args (args[0] is the program name). Returns the exit status to end with at once
/// (kExitOk after --help, kExitBadInput with its reason on err), or nothing when the run goes on.
std::optional<int> ReadCommandLine(const std::vector<std::string>& args, CommandLine& line, std::ostream& out,
                                   std::ostream& err);

}  // namespace app
