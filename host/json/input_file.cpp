/*
 * Reads a whole regular file into a string under a byte cap, wording each refusal so that it can
 * follow the file's name. ReadInputFile opens the path first and then checks type and size on the
 * open descriptor, so the checks and the reads concern the same file even if the path is replaced
 * meanwhile. Fd closes the descriptor on every return.
 */
#include "host/json/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

namespace host {
namespace {

std::string ErrnoText(int err) { return std::generic_category().message(err); }

// Sole owner of a descriptor; a copy would close the same number twice.
class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

const char* FileKindName(unsigned mode) {
  switch (mode & S_IFMT) {
    case S_IFREG: return "a regular file";
    case S_IFDIR: return "a directory";
    case S_IFCHR: return "a character device";
    case S_IFBLK: return "a block device";
    case S_IFIFO: return "a FIFO";
    case S_IFSOCK: return "a socket";
    case S_IFLNK: return "a symbolic link";
    default: return "not a regular file";
  }
}

std::string DescribeBytes(std::uintmax_t bytes) {
  constexpr std::uintmax_t kMiB = 1024 * 1024;
  // Only exact multiples get the MiB form: 1048576 gives "1 MiB (1048576 bytes)", 1048577 gives
  // "1048577 bytes".
  if (bytes >= kMiB && bytes % kMiB == 0)
    return std::to_string(bytes / kMiB) + " MiB (" + std::to_string(bytes) + " bytes)";
  return std::to_string(bytes) + " bytes";
}

InputFileResult ReadInputFile(const std::filesystem::path& path, std::uintmax_t maxBytes, std::string& text) {
  using Fault = InputFileResult::Fault;
  text.clear();
  // Non-blocking, so opening a FIFO returns at once; fstat then refuses it.
  Fd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (fd.get() < 0) {
    // Saved before the strings are built, since their allocations may change errno.
    const int err = errno;
    const bool missing = err == ENOENT || err == ENOTDIR;  // ENOTDIR: a file stands where a folder would
    return {missing ? Fault::Missing : Fault::Unreadable, "cannot be opened: " + ErrnoText(err)};
  }
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) return {Fault::Unreadable, "cannot be read: " + ErrnoText(errno)};
  if (!S_ISREG(info.st_mode))
    return {Fault::NotRegular, std::string("is ") + FileKindName(info.st_mode) + ", not a regular file"};
  const auto size = static_cast<std::uintmax_t>(info.st_size);
  const std::string over = ", over the limit of " + DescribeBytes(maxBytes);
  if (size > maxBytes) return {Fault::TooLarge, "is " + std::to_string(size) + " bytes" + over};

  // Read to the end, one byte past the cap at most, in case the file grew since fstat.
  text.resize(static_cast<std::size_t>(size < maxBytes ? size + 1 : maxBytes + 1));
  std::size_t got = 0;
  for (;;) {
    // A 100-byte file gets a 101-byte buffer, so if unchanged it ends on a read of 0 without
    // growing it. A full buffer means more data than fstat reported: past the cap, stop; otherwise
    // enlarge, here to 4298 bytes or maxBytes + 1 if smaller.
    if (got == text.size()) {
      if (got > maxBytes) break;
      text.resize(std::min<std::uintmax_t>(maxBytes + 1, got * 2 + 4096));
    }
    const ssize_t n = ::read(fd.get(), text.data() + got, text.size() - got);
    // A signal arrived before any data was read, so the same read is repeated.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int err = errno;
      text.clear();
      return {Fault::Unreadable, "cannot be read: " + ErrnoText(err)};
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  if (got > maxBytes) {
    text.clear();
    return {Fault::TooLarge, "grew past the limit of " + DescribeBytes(maxBytes) + " while being read"};
  }
  text.resize(got);
  return {};
}

}  // namespace host
