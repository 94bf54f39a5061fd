// Preferences: the player's small persistent store of integers by string key; an absent key
// reads 0. One backend at a time serves the whole run: a JSON file (each write goes to a
// temporary file of its own beside it, which is synced and renamed over the old one, so the
// file on disk is always some complete version, even with two processes saving at once, and
// keeps its mode) or memory (tests, scripted runs). An unreadable file is kept aside under a
// new name, one warning goes to stderr, and play starts from defaults; one that cannot be
// moved aside is left as it is and the run plays on in memory, so nothing of it is lost.
// Temporary files left by a process that died mid-write are removed when the file is next used.
//
// One writer a file: while the store uses a file it holds an exclusive lock on "<file>.lock"
// beside it, and a second process asking for the same file is refused (UseFile returns false,
// naming the holder). Refusing, rather than waiting or merging, is what keeps progress from
// going back: a second game started on the same progress would save its own stale copy over
// the other's wins, and a merge cannot tell which level number is the player's. The kernel
// drops the lock when its process ends, however it ends, so a crashed game never blocks the
// next start. A folder where no lock file can be made (read-only) is used without one: nothing
// can be written there either.
//
// The store owns its values; the file is only a copy of them. Until the app calls UseFile the
// store serves from memory, so nothing touches a player's file by accident.
//
// The file is one JSON object of key -> integer. Each SetInt writes it through at once (the
// game saves a few times per level, so this is cheap and nothing waits for an exit that may
// never come); SetInts writes several keys that belong together in one write, so the file
// holds all of them or none. A stored value that is not an integer in 32-bit range (a string, a float, a
// huge number) reads as 0 and HasKey is false for it, as if absent; a warning names the key,
// the other keys load normally, and the odd value is written back untouched until that key
// is set or DeleteAll runs. A failed write (read-only folder, full disk) warns with the path
// and the system's reason, keeps the values in memory and leaves the old file as it was.
// Main thread only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

namespace host {

class Preferences {
 public:
  /// Reads the integer at key; 0 when absent (or when the stored value is unusable).
  static int GetInt(std::string_view key);
  static void SetInt(std::string_view key, int value);
  /// Sets every key as one change: a single write of the file, which then holds all of the new
  /// values, or (should that write fail, or the process die during it) none of them.
  static void SetInts(std::initializer_list<std::pair<std::string_view, int>> values);
  static bool HasKey(std::string_view key);
  static void DeleteAll();

  /// Writes pending changes to the backing file now (no-op in memory). Returns false and
  /// writes a warning to stderr when the file cannot be written; the values stay in memory.
  static bool Save();

  /// Serves from a JSON file at path, loading it now; changes are written through on each set.
  /// Only a regular file, or a path where none is yet, is ever read, moved aside or replaced:
  /// a symbolic link is followed and its target used. Anything else (an empty path, a
  /// directory, a device, a FIFO), or a file another process is using, is refused and left
  /// untouched: the store then serves from memory and UseFile returns false, with the reason in
  /// refusal (or on stderr without it).
  static bool UseFile(const std::filesystem::path& path, std::string* refusal = nullptr);
  /// Why path cannot serve as the file (as UseFile would refuse it), or "" when it can; target,
  /// if given, receives the file that would be used (path with its links followed).
  static std::string CheckFile(const std::filesystem::path& path, std::filesystem::path* target = nullptr);
  /// Serves from memory only; starts empty.
  static void UseMemory();

  /// $XDG_DATA_HOME/orbit-strike/prefs.json, else ~/.local/share/orbit-strike/prefs.json.
  static std::filesystem::path DefaultPath();

  /// Files larger than this are not read; they are kept aside like any unreadable file.
  static constexpr std::uintmax_t kMaxFileBytes = 1024 * 1024;

  /// A second home for the file (the browser's storage, which outlives the page's files):
  /// receives each complete version just after it is written to the file. Empty removes it.
  using Mirror = std::function<void(const std::string& text)>;
  static void SetMirror(Mirror mirror);

  /// Test seam into the write: the hook runs after the temporary file has been written and
  /// synced, just before it is renamed over the real one. Returning false aborts the write as
  /// a failure; throwing stands in for the process dying there (nothing is cleaned up).
  struct Testing {
    using BeforeRename = std::function<bool(const std::filesystem::path& temporary)>;
    /// An empty hook removes it.
    static void SetBeforeRename(BeforeRename hook);
  };
};

}  // namespace host
