// LineFile: an output file written a line at a time by the runner (trace, positions). It keeps
// the first write error, so a full disk is reported once at the end with the system's reason
// rather than on every line. The owner opens and closes it; one owner per file.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

namespace app {

class LineFile {
 public:
  /// Opens (truncates) the file; false, with "cannot write the WHAT file PATH: reason", when it cannot.
  bool Open(const std::filesystem::path& path, const char* what, std::string& error);
  bool isOpen() const { return file_ != nullptr; }
  /// Appends the text as it is; nothing when no file is open.
  void Write(std::string_view text);
  /// Closes the file; false, with the system's reason, when a write or the close failed.
  bool Close(std::string& error);

 private:
  std::FILE* file_ = nullptr;
  int error_ = 0;  // errno of the first failure
};

}  // namespace app
