// Level files: reading and checking content/levels/NN-name.json into LevelData.
// A check never stops at the first fault: every fault of every file is collected, each
// with its file, the JSON pointer of the place (RFC 6901, "/enemies/2/reward") and what is
// wrong, so one run shows a designer everything to fix. Nothing here touches the scene.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/level_data.h"

namespace content {

/// Largest level file read (1 MiB); a larger file is reported unread.
inline constexpr std::uintmax_t kMaxLevelFileBytes = 1024 * 1024;
/// A file reports its first faults only, then one line with the number left out.
inline constexpr std::size_t kMaxReportedFaults = 100;
/// The scene controller's random pick past the end of the list needs three levels.
inline constexpr std::size_t kMinLevelCount = 3;

struct LevelError {
  std::string file;     // as it was named to the reader
  std::string pointer;  // JSON pointer of the fault; empty for the whole file
  std::string message;
  std::size_t count = 1;  // faults it reports: 1, or the number left out ("… and 12 more faults")

  /// "FILE: POINTER: MESSAGE", or "FILE: MESSAGE" for the whole file.
  std::string ToString() const;
};

/// Checks one level document. `file` names it in errors; `name` becomes LevelData::name.
/// Returns the data when the document has no fault; appends its faults to errors otherwise
/// (the first kMaxReportedFaults, then one entry counting the rest).
std::optional<LevelData> ParseLevel(std::string_view text, const std::string& file, const std::string& name,
                                    std::vector<LevelError>& errors);

/// Reads and checks one file: a regular file (a directory, device or FIFO is refused) of at
/// most kMaxLevelFileBytes. Its name is its stem.
std::optional<LevelData> ReadLevelFile(const std::filesystem::path& path, std::vector<LevelError>& errors);

struct LevelSet {
  std::vector<LevelData> levels;  // file-name order; empty when there is any error
  std::vector<LevelError> errors;
  std::size_t filesRead = 0;
  bool ok() const { return errors.empty(); }
  /// Every fault, those left out of errors too.
  std::size_t FaultCount() const;
};

/// Every NN-name.json of dir, in file-name order, each read and then held to the level rules
/// (CheckPlayable, content/level_rules.h). Other files (README.md) are skipped; a .json file
/// with another kind of name, two files with one number, or fewer than kMinLevelCount levels
/// are faults too.
LevelSet ReadLevelDir(const std::filesystem::path& dir);

/// True for names of the form NN-name.json (two digits, a dash, lowercase letters, digits,
/// '-' or '_').
bool IsLevelFileName(std::string_view fileName);

}  // namespace content
