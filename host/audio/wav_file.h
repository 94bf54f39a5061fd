// WavFile: a 16-bit stereo PCM WAV written as it goes: float frames in, rounded and clamped
// samples out, the header's sizes filled in on Close. Owns its file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace host::audio {

class WavFile {
 public:
  WavFile() = default;
  WavFile(const WavFile&) = delete;
  WavFile& operator=(const WavFile&) = delete;
  ~WavFile();

  /// Creates (or truncates) the file. False with the system's reason in error.
  bool Open(const std::string& path, int sampleRate, std::string& error);
  /// frames x 2 floats, left then right, each -1..1.
  void Write(const float* interleaved, std::size_t frames);
  /// Writes the sizes and closes. False (with the reason) when any write failed.
  bool Close(std::string& error);

  bool open() const { return file_ != nullptr; }
  std::uint64_t frames() const { return frames_; }

 private:
  std::FILE* file_ = nullptr;
  std::vector<std::int16_t> buffer_;
  std::uint64_t frames_ = 0;
  int sampleRate_ = 0;
  bool failed_ = false;
  int errno_ = 0;
};

}  // namespace host::audio
