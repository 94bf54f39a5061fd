/*
 * Streams float stereo frames into a 16-bit WAV through one open file. Open writes a header with a
 * zero data size to reserve its bytes, Write appends converted samples after it, and Close seeks
 * back to put the real sizes in. A failed header or sample write is latched in failed_ with its
 * errno_, later writes are skipped, and Close reports it.
 */
#include "host/audio/wav_file.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>

namespace host::audio {
namespace {

// 12 bytes of RIFF and WAVE tags, 24 of format chunk and 8 of data chunk head.
constexpr std::size_t kHeaderBytes = 44;
constexpr std::uint32_t kMaxDataBytes = 0xFFFFFFFFu - kHeaderBytes;  // what the header's sizes can say

void Put16(unsigned char* p, std::uint16_t v) {
  p[0] = static_cast<unsigned char>(v);
  p[1] = static_cast<unsigned char>(v >> 8);
}
void Put32(unsigned char* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}

std::array<unsigned char, kHeaderBytes> Header(int sampleRate, std::uint32_t dataBytes) {
  std::array<unsigned char, kHeaderBytes> h{};
  std::memcpy(h.data(), "RIFF", 4);
  // Counts what follows this field: 44 - 8 = 36 header bytes, plus the samples.
  Put32(h.data() + 4, 36 + dataBytes);
  std::memcpy(h.data() + 8, "WAVEfmt ", 8);
  Put32(h.data() + 16, 16);
  Put16(h.data() + 20, 1);  // PCM
  Put16(h.data() + 22, 2);  // stereo
  Put32(h.data() + 24, static_cast<std::uint32_t>(sampleRate));
  Put32(h.data() + 28, static_cast<std::uint32_t>(sampleRate) * 4);
  Put16(h.data() + 32, 4);
  Put16(h.data() + 34, 16);
  std::memcpy(h.data() + 36, "data", 4);
  Put32(h.data() + 40, dataBytes);
  return h;
}

}  // namespace

WavFile::~WavFile() {
  std::string ignored;
  if (file_) Close(ignored);
}

bool WavFile::Open(const std::string& path, int sampleRate, std::string& error) {
  file_ = std::fopen(path.c_str(), "wb");
  if (!file_) {
    error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  frames_ = 0;
  failed_ = false;
  const auto header = Header(sampleRate, 0);
  if (std::fwrite(header.data(), 1, header.size(), file_) != header.size()) {
    failed_ = true;
    errno_ = errno;
  }
  sampleRate_ = sampleRate;
  return true;
}

void WavFile::Write(const float* interleaved, std::size_t frames) {
  if (!file_ || failed_) return;
  buffer_.resize(frames * 2);
  for (std::size_t i = 0; i < frames * 2; ++i) {
    // NaN and infinities become silence, as lrint has no defined result for them. 1.5 clamps to 1
    // and gives 32767; -1 gives -32767.
    const float v = std::isfinite(interleaved[i]) ? std::clamp(interleaved[i], -1.0f, 1.0f) : 0.0f;
    buffer_[i] = static_cast<std::int16_t>(std::lrint(v * 32767.0f));
  }
  // Samples go out in the machine's order: little-endian, as WAV wants, on every target we build.
  if (std::fwrite(buffer_.data(), sizeof(std::int16_t), buffer_.size(), file_) != buffer_.size()) {
    failed_ = true;
    errno_ = errno;
  }
  frames_ += frames;
}

bool WavFile::Close(std::string& error) {
  if (!file_) return true;
  // 64-bit, so the size of a very long recording is capped in the header, not wrapped.
  const std::uint64_t bytes = frames_ * 4;
  const auto header = Header(sampleRate_, static_cast<std::uint32_t>(std::min<std::uint64_t>(bytes, kMaxDataBytes)));
  if (!failed_ &&
      (std::fseek(file_, 0, SEEK_SET) != 0 || std::fwrite(header.data(), 1, header.size(), file_) != header.size())) {
    failed_ = true;
    errno_ = errno;
  }
  // fclose flushes what is still buffered, so a full disk may show only here; an earlier failure
  // keeps its own errno.
  if (std::fclose(file_) != 0 && !failed_) {
    failed_ = true;
    errno_ = errno;
  }
  file_ = nullptr;
  if (failed_) error = std::strerror(errno_ ? errno_ : EIO);
  return !failed_;
}

}  // namespace host::audio
