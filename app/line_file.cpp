/*
 * Wraps a C file stream whose first failure is remembered in error_ while later writes carry on.
 * Close is where that failure reaches the caller.
 */
#include "app/line_file.h"

#include <cerrno>
#include <cstring>

namespace app {

bool LineFile::Open(const std::filesystem::path& path, const char* what, std::string& error) {
  std::string ignored;
  Close(ignored);
  file_ = std::fopen(path.c_str(), "wb");
  if (!file_) {
    error = std::string("cannot write the ") + what + " file " + path.string() + ": " + std::strerror(errno);
    return false;
  }
  error_ = 0;
  return true;
}

void LineFile::Write(std::string_view text) {
  if (!file_) return;
  errno = 0;
  // A short write may leave errno at 0, so EIO stands in; otherwise error_ would read as success.
  if (std::fwrite(text.data(), 1, text.size(), file_) != text.size() && error_ == 0) error_ = errno ? errno : EIO;
}

bool LineFile::Close(std::string& error) {
  if (!file_) return true;
  errno = 0;
  if (std::fflush(file_) != 0 && error_ == 0) error_ = errno ? errno : EIO;
  if (std::fclose(file_) != 0 && error_ == 0) error_ = errno ? errno : EIO;
  // fclose ends the stream even when it fails, so the pointer must not be used again.
  file_ = nullptr;
  if (error_ == 0) return true;
  error = std::strerror(error_);
  return false;
}

}  // namespace app
