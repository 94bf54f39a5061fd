// InputFile: reading one whole input file of ours (a level file, a script, the preferences)
// under the same rules: only a regular file is read (a symbolic link is followed), so a
// directory, a device such as /dev/zero or a FIFO is refused at once instead of read as empty,
// read for ever or waited on; a file over its size cap is refused unread; each refusal is one
// message with the system's reason.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace host {

struct InputFileResult {
  enum class Fault { None, Missing, NotRegular, TooLarge, Unreadable };
  Fault fault = Fault::None;
  /// Why the file was not read, without its name: "is a directory", "cannot be opened:
  /// Permission denied", "is 2000000 bytes, over the limit of 1 MiB (1048576 bytes)".
  std::string message;
  bool ok() const { return fault == Fault::None; }
};

/// Reads the file at path into text (text is left empty on a fault).
InputFileResult ReadInputFile(const std::filesystem::path& path, std::uintmax_t maxBytes, std::string& text);

/// "a directory", "a FIFO", "a character device", ... for the file type in a stat mode.
const char* FileKindName(unsigned mode);

/// "1 MiB (1048576 bytes)", or "1000 bytes".
std::string DescribeBytes(std::uintmax_t bytes);

}  // namespace host
