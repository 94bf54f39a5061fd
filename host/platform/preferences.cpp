#include "host/platform/preferences.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <system_error>
#include <utility>

#include "host/json/json_document.h"

namespace host {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

struct Store {
  bool useFile = false;
  fs::path path;
  Json values = Json::object();  // sorted by key, so the file's order is stable
  bool dirty = false;            // memory holds changes the file lacks (a write failed)
  bool warnedWrite = false;      // write-through warns once until a write works again
  Preferences::Testing::BeforeRename beforeRename;
};

Store& State() {
  static Store store;
  return store;
}

void Warn(const std::string& line) { std::fprintf(stderr, "warning: preferences: %s\n", line.c_str()); }

std::string ErrnoText(int err) { return std::generic_category().message(err); }

bool ToInt(const Json& value, int& out) {
  if (value.is_number_unsigned()) {
    const auto u = value.get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return false;
    out = static_cast<int>(u);
    return true;
  }
  if (value.is_number_integer()) {
    const auto i = value.get<std::int64_t>();
    if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) return false;
    out = static_cast<int>(i);
    return true;
  }
  return false;
}

// Reads and parses the file. Returns why it cannot be used, or "" when it was read or is absent.
std::string ReadFile(const fs::path& path, Json& out) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return {};
    return "cannot be opened (" + ErrnoText(errno) + ")";
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return "not a regular file";
  }
  if (static_cast<std::uintmax_t>(info.st_size) > Preferences::kMaxFileBytes) {
    ::close(fd);
    return "larger than 1 MiB (" + std::to_string(info.st_size) + " bytes)";
  }
  std::string text(static_cast<std::size_t>(info.st_size), '\0');
  std::size_t got = 0;
  while (got < text.size()) {
    const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int err = errno;
      ::close(fd);
      return "cannot be read (" + ErrnoText(err) + ")";
    }
    if (n == 0) break;  // shrank under us: parse what is there
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  text.resize(got);

  // Keys given twice keep the last, as the file has always been read.
  JsonReadOptions options;
  options.duplicateKeysAreFaults = false;
  JsonFaults faults;
  if (!ParseJson(text, out, faults, options)) {
    const JsonFault& fault = faults.kept().front();
    return fault.pointer.empty() ? fault.message : fault.pointer + ": " + fault.message;
  }
  if (!out.is_object()) return std::string("not a JSON object (it holds ") + out.type_name() + ")";
  return {};
}

// Renames an unusable file to the first free "<name>.corrupt-<n>", so no earlier one is lost.
std::string KeepAside(const fs::path& path, fs::path& aside) {
  for (int n = 1; n <= 1000; ++n) {
    fs::path candidate = path;
    candidate += ".corrupt-" + std::to_string(n);
    std::error_code ec;
    if (fs::symlink_status(candidate, ec).type() != fs::file_type::not_found) continue;
    if (::rename(path.c_str(), candidate.c_str()) != 0) return ErrnoText(errno);
    aside = std::move(candidate);
    return {};
  }
  return "no free name left";
}

void Load(Store& s) {
  Json loaded;
  if (const std::string fault = ReadFile(s.path, loaded); !fault.empty()) {
    fs::path aside;
    const std::string moveFault = KeepAside(s.path, aside);
    Warn(s.path.string() + ": " + fault + "; " +
         (moveFault.empty() ? "moved to " + aside.string() : "could not be moved aside (" + moveFault + ")") +
         "; starting from defaults");
    return;
  }
  if (loaded.is_null()) return;  // no file yet
  for (const auto& [key, value] : loaded.items()) {
    int unused = 0;
    if (!ToInt(value, unused))
      Warn(s.path.string() + ": key " + Quote(key) + " holds " + Echo(value) +
           ", not a 32-bit integer; it reads as 0");
  }
  s.values = std::move(loaded);
}

// Writes text to path by way of "<path>.tmp": write, fsync, rename, so the file on disk is the
// old content or the new, never a mix. Returns why it failed, or "" on success.
std::string WriteAtomically(const fs::path& path, const std::string& text,
                            const Preferences::Testing::BeforeRename& beforeRename) {
  const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) return "cannot create folder " + folder.string() + " (" + ec.message() + ")";

  fs::path temporary = path;
  temporary += ".tmp";
  // A leftover from an earlier crash is simply truncated here.
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return "cannot create " + temporary.string() + " (" + ErrnoText(errno) + ")";
  auto giveUp = [&](const char* step, int err) {
    ::close(fd);
    ::unlink(temporary.c_str());
    return std::string("cannot ") + step + " " + temporary.string() + " (" + ErrnoText(err) + ")";
  };
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return giveUp("write", errno);
    done += static_cast<std::size_t>(n);
  }
  if (::fsync(fd) != 0) return giveUp("sync", errno);
  if (::close(fd) != 0) {
    const int err = errno;
    ::unlink(temporary.c_str());
    return "cannot close " + temporary.string() + " (" + ErrnoText(err) + ")";
  }

  if (beforeRename && !beforeRename(temporary)) {
    ::unlink(temporary.c_str());
    return "write of " + temporary.string() + " aborted before the rename";
  }
  if (::rename(temporary.c_str(), path.c_str()) != 0) {
    const int err = errno;
    ::unlink(temporary.c_str());
    return "cannot rename " + temporary.string() + " to " + path.string() + " (" + ErrnoText(err) + ")";
  }
  // Makes the rename itself survive a power cut; the data is already safe if this fails.
  if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return {};
}

bool Flush(Store& s, bool alwaysWarn) {
  s.dirty = true;
  const std::string fault = WriteAtomically(s.path, s.values.dump(2) + "\n", s.beforeRename);
  if (fault.empty()) {
    s.dirty = false;
    s.warnedWrite = false;
    return true;
  }
  if (alwaysWarn || !s.warnedWrite) Warn("cannot save " + s.path.string() + ": " + fault + "; values kept in memory");
  s.warnedWrite = true;
  return false;
}

}  // namespace

int Preferences::GetInt(std::string_view key) {
  const Json& values = State().values;
  const auto it = values.find(key);
  int out = 0;
  if (it == values.end() || !ToInt(*it, out)) return 0;
  return out;
}

bool Preferences::HasKey(std::string_view key) {
  const Json& values = State().values;
  const auto it = values.find(key);
  int unused = 0;
  return it != values.end() && ToInt(*it, unused);
}

void Preferences::SetInt(std::string_view key, int value) {
  Store& s = State();
  const auto it = s.values.find(key);
  int old = 0;
  if (it != s.values.end() && ToInt(*it, old) && old == value && !s.dirty) return;  // nothing to write
  s.values[std::string(key)] = value;
  if (s.useFile) Flush(s, false);
}

void Preferences::DeleteAll() {
  Store& s = State();
  s.values = Json::object();
  if (s.useFile) Flush(s, false);
}

bool Preferences::Save() {
  Store& s = State();
  if (!s.useFile || !s.dirty) return true;
  return Flush(s, true);
}

void Preferences::UseFile(const std::filesystem::path& path) {
  Store& s = State();
  s.useFile = true;
  s.path = path;
  s.values = Json::object();
  s.dirty = false;
  s.warnedWrite = false;
  Load(s);
}

void Preferences::UseMemory() {
  Store& s = State();
  s.useFile = false;
  s.path.clear();
  s.values = Json::object();
  s.dirty = false;
  s.warnedWrite = false;
}

std::filesystem::path Preferences::DefaultPath() {
  // Relative XDG paths are to be ignored, as the base-directory rules say.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && fs::path(xdg).is_absolute())
    return fs::path(xdg) / "orbit-strike" / "prefs.json";
  const char* home = std::getenv("HOME");
  if (!home || !*home) {
    const passwd* entry = ::getpwuid(::getuid());
    home = entry ? entry->pw_dir : ".";
  }
  return fs::path(home) / ".local" / "share" / "orbit-strike" / "prefs.json";
}

void Preferences::Testing::SetBeforeRename(BeforeRename hook) { State().beforeRename = std::move(hook); }

}  // namespace host
