#include "host/platform/preferences.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <signal.h>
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

#include "host/json/input_file.h"
#include "host/json/json_document.h"

namespace host {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

struct Store {
  bool useFile = false;
  fs::path path;                 // as given, for messages
  fs::path target;               // the file read and replaced: path with its symbolic links followed
  Json values = Json::object();  // sorted by key, so the file's order is stable
  bool dirty = false;            // memory holds changes the file lacks (a write failed)
  bool warnedWrite = false;      // write-through warns once until a write works again
  int lockFd = -1;               // "<target>.lock", flocked while the file is in use; -1 when none
  Preferences::Testing::BeforeRename beforeRename;
  Preferences::Mirror mirror;  // also receives each version written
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

// The file a path leads to: its symbolic links followed (up to a bound), so the link's target
// is read and replaced, never the link itself. A path that leads nowhere yet is returned as far
// as it goes: it is created there.
std::string ResolveLinks(const fs::path& path, fs::path& target) {
  target = path;
  for (int hop = 0; hop < 40; ++hop) {
    struct stat info {};
    if (::lstat(target.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return {};
    std::error_code ec;
    const fs::path next = fs::read_symlink(target, ec);
    if (ec) return "cannot follow the symbolic link " + target.string() + " (" + ec.message() + ")";
    target = next.is_absolute() ? next : target.parent_path() / next;
  }
  return "has too many levels of symbolic links";
}

// Why path may not serve as the preferences file, or "" when it is a regular file or absent.
std::string Unusable(const fs::path& path, fs::path& target) {
  if (path.empty()) return "the path is empty";
  if (std::string fault = ResolveLinks(path, target); !fault.empty()) return fault;
  struct stat info {};
  if (::stat(target.c_str(), &info) == 0 && !S_ISREG(info.st_mode))
    return std::string("is ") + FileKindName(info.st_mode) + ", not a regular file";
  return {};
}

// Reads and parses the file. Returns why it cannot be used, or "" when it was read or is absent.
std::string ReadFile(const fs::path& path, Json& out, bool& keepAside) {
  keepAside = true;
  std::string text;
  const InputFileResult read = ReadInputFile(path, Preferences::kMaxFileBytes, text);
  if (read.fault == InputFileResult::Fault::Missing) return {};
  if (read.fault == InputFileResult::Fault::NotRegular) keepAside = false;  // not ours to move
  if (!read.ok()) return read.message;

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

// Each write goes through a temporary file of its own beside the real one,
// "<name>.tmp-<pid>-XXXXXX", so two processes saving at once never write into one file.
std::string TemporaryPrefix(const fs::path& target) { return target.filename().string() + ".tmp-"; }

bool ProcessIsGone(long pid) { return pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH; }

// Removes temporary files that a write of a process now gone (or an earlier, aborted write of
// this one: writes never overlap within a process) left behind.
void RemoveLeftovers(const fs::path& target) {
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  const std::string prefix = TemporaryPrefix(target);
  const std::string older = target.filename().string() + ".tmp";  // the single name of earlier versions
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    bool leftover = name == older;
    if (!leftover && name.rfind(prefix, 0) == 0) {
      const long pid = std::strtol(name.c_str() + prefix.size(), nullptr, 10);
      leftover = pid == ::getpid() || ProcessIsGone(pid);
    }
    std::error_code typeEc;
    if (leftover && it->symlink_status(typeEc).type() == fs::file_type::regular) ::unlink(it->path().c_str());
  }
}

// One writer a file: an exclusive flock on "<target>.lock", held until the store lets the file
// go or the process ends (the kernel drops it however the process ends). The holder's pid is
// written into it for the next one's message. Returns why the file is taken, or "" (fd is -1
// when no lock file can be made there: then nothing can be written there either).
std::string TakeLock(const fs::path& target, int& fd) {
  fd = -1;
  fs::path lock = target;
  lock += ".lock";
  std::error_code ec;
  if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
  const int opened = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (opened < 0) return {};
  if (::flock(opened, LOCK_EX | LOCK_NB) != 0) {
    const int err = errno;
    char text[32] = {};
    const ssize_t n = ::pread(opened, text, sizeof text - 1, 0);
    ::close(opened);
    if (err != EWOULDBLOCK) return {};
    const long pid = n > 0 ? std::strtol(text, nullptr, 10) : 0;
    return "is in use by another instance of the game" + (pid > 0 ? " (process " + std::to_string(pid) + ")" : "") +
           ": only one may save progress to it at a time";
  }
  const std::string pid = std::to_string(::getpid()) + "\n";
  if (::ftruncate(opened, 0) == 0) (void)!::pwrite(opened, pid.data(), pid.size(), 0);
  fd = opened;
  return {};
}

void ReleaseLock(Store& s) {
  if (s.lockFd >= 0) ::close(s.lockFd);  // closing drops the flock
  s.lockFd = -1;
}

void Load(Store& s) {
  Json loaded;
  bool keepAside = true;
  if (const std::string fault = ReadFile(s.target, loaded, keepAside); !fault.empty()) {
    if (!keepAside) {
      Warn(s.path.string() + ": " + fault + "; left as it is; values kept in memory only");
      s.useFile = false;
      return;
    }
    fs::path aside;
    if (const std::string moveFault = KeepAside(s.target, aside); !moveFault.empty()) {
      // Kept nowhere else, so never overwritten: this run's progress lives in memory only.
      Warn(s.path.string() + ": " + fault + "; it could not be moved aside (" + moveFault +
           "), so it is left as it is and this run plays from defaults, keeping its progress in memory only");
      s.useFile = false;
      return;
    }
    Warn(s.path.string() + ": " + fault + "; moved to " + aside.string() + "; starting from defaults");
    return;
  }
  if (loaded.is_null()) return;  // no file yet
  for (const auto& [key, value] : loaded.items()) {
    int unused = 0;
    if (!ToInt(value, unused))
      Warn(s.path.string() + ": key " + Quote(key) + " holds " + Echo(value) + ", not a 32-bit integer; it reads as 0");
  }
  s.values = std::move(loaded);
}

// Writes text to target by way of a temporary file of its own: write, fsync, rename, so the
// file on disk is the old content or the new, never a mix. The new file keeps the old one's
// mode (and owner, where we may set it). Returns why it failed, or "" on success.
std::string WriteAtomically(const fs::path& target, const std::string& text,
                            const Preferences::Testing::BeforeRename& beforeRename) {
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) return "cannot create folder " + folder.string() + " (" + ec.message() + ")";

  struct stat old {};
  const bool replacing = ::stat(target.c_str(), &old) == 0;
  if (replacing && !S_ISREG(old.st_mode))
    return target.string() + " is " + FileKindName(old.st_mode) + ", not a regular file; not replaced";

  std::string name = (folder / (TemporaryPrefix(target) + std::to_string(::getpid()) + "-XXXXXX")).string();
  const int fd = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) return "cannot create a temporary file in " + folder.string() + " (" + ErrnoText(errno) + ")";
  const fs::path temporary = name;
  auto giveUp = [&](const char* step, int err) {
    ::close(fd);
    ::unlink(temporary.c_str());
    return std::string("cannot ") + step + " " + temporary.string() + " (" + ErrnoText(err) + ")";
  };
  if (replacing) {
    if (old.st_uid != ::geteuid() || old.st_gid != ::getegid()) (void)::fchown(fd, old.st_uid, old.st_gid);
    if (::fchmod(fd, old.st_mode & 07777) != 0) return giveUp("set the mode of", errno);
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    if (::fchmod(fd, 0644 & ~mask) != 0) return giveUp("set the mode of", errno);
  }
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
  // Whatever took the file's place meanwhile, a rename would replace it: only a file is replaced.
  if (struct stat now{}; ::lstat(target.c_str(), &now) == 0 && !S_ISREG(now.st_mode)) {
    ::unlink(temporary.c_str());
    return target.string() + " is " + FileKindName(now.st_mode) + ", not a regular file; not replaced";
  }
  if (::rename(temporary.c_str(), target.c_str()) != 0) {
    const int err = errno;
    ::unlink(temporary.c_str());
    return "cannot rename " + temporary.string() + " to " + target.string() + " (" + ErrnoText(err) + ")";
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
  const std::string text = s.values.dump(2) + "\n";
  const std::string fault = WriteAtomically(s.target, text, s.beforeRename);
  if (fault.empty()) {
    if (s.mirror) s.mirror(text);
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

void Preferences::SetInts(std::initializer_list<std::pair<std::string_view, int>> values) {
  Store& s = State();
  bool changed = s.dirty;
  for (const auto& [key, value] : values) {
    const auto it = s.values.find(key);
    int old = 0;
    if (it != s.values.end() && ToInt(*it, old) && old == value) continue;
    s.values[std::string(key)] = value;
    changed = true;
  }
  if (changed && s.useFile) Flush(s, false);
}

void Preferences::DeleteAll() {
  Store& s = State();
  s.values = Json::object();
  if (s.useFile) Flush(s, false);
}

void Preferences::SetMirror(Mirror mirror) { State().mirror = std::move(mirror); }

bool Preferences::Save() {
  Store& s = State();
  if (!s.useFile || !s.dirty) return true;
  return Flush(s, true);
}

std::string Preferences::CheckFile(const std::filesystem::path& path, std::filesystem::path* target) {
  fs::path resolved;
  std::string fault = Unusable(path, resolved);
  if (target) *target = resolved;
  return fault;
}

bool Preferences::UseFile(const std::filesystem::path& path, std::string* refusal) {
  UseMemory();
  Store& s = State();
  fs::path target;
  if (std::string fault = Unusable(path, target); !fault.empty()) {
    if (refusal)
      *refusal = std::move(fault);
    else
      Warn(path.string() + ": " + fault + "; not used; values kept in memory only");
    return false;
  }
  if (std::string busy = TakeLock(target, s.lockFd); !busy.empty()) {
    if (refusal)
      *refusal = std::move(busy);
    else
      Warn(path.string() + ": " + busy + "; not used; values kept in memory only");
    return false;
  }
  s.useFile = true;
  s.path = path;
  s.target = target;
  RemoveLeftovers(s.target);
  Load(s);
  return true;
}

void Preferences::UseMemory() {
  Store& s = State();
  ReleaseLock(s);
  s.useFile = false;
  s.path.clear();
  s.target.clear();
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
