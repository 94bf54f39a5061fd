// A preferences file's bytes as the game would find them at start: the file is loaded (or kept
// aside), its keys read, and the folder cleared for the next input. Writes are left out: they
// depend on no byte of the input, and each one waits for the disk.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "fuzz/fuzz_target.h"
#include "host/platform/preferences.h"

namespace {

namespace fs = std::filesystem;

const fs::path& Folder() {
  static const fs::path folder = [] {
    fs::path dir = fs::temp_directory_path() / ("orbit-fuzz-prefs-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    return dir;
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fs::path file = Folder() / "prefs.json";
  if (std::FILE* out = std::fopen(file.c_str(), "wb")) {
    std::fwrite(data, 1, size, out);
    std::fclose(out);
  }
  // Each unusable file warns on stderr; at thousands of inputs a second that would drown the
  // fuzzer's own output (scripts/fuzz sends sanitizer reports to files, so none is lost).
  static const int quiet = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  const int saved = ::dup(2);
  ::dup2(quiet, 2);
  host::Preferences::UseFile(file);
  ::dup2(saved, 2);
  ::close(saved);
  unsigned sum = 0;  // any int may come back: unsigned, so adding them up is defined
  for (const char* key : {"Level", "Coins", "LevelCount", "vibroEnabled", "soundEnabled", ""})
    sum += static_cast<unsigned>(host::Preferences::GetInt(key)) + host::Preferences::HasKey(key);
  host::Preferences::UseMemory();
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(Folder(), ec)) fs::remove(entry.path(), ec);
  return sum == 0x7fffffffu;
}
