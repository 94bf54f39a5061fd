/*
 * Turns game frame times into WAV samples, pulling the mixer in Render, and logs posted sounds
 * through a hook that OpenCues installs. Render writes nothing until Open has succeeded, and Close
 * undoes both Open and OpenCues. The cue file is also held in a global shared by all recorders.
 */
#include "app/audio_recorder.h"

#include <algorithm>
#include <cmath>

#include <cerrno>
#include <cstring>

#include "game/sound/sounds.h"
#include "host/core/time.h"

namespace app {
namespace {
constexpr std::size_t kBlockFrames = 512;
}  // namespace

namespace {
std::FILE* g_cues = nullptr;

// No recorder is passed in, so the file comes from g_cues; a later OpenCues redirects the cues to
// its own file.
void WriteCue(game::SoundId sound, float gain, float pan) {
  if (!g_cues) return;
  std::fprintf(g_cues, "{\"frame\":%lld,\"sound\":\"%s\",\"gain\":%.4g,\"pan\":%.4g}\n",
               static_cast<long long>(host::Time::frameCount()),
               game::SoundTable()[static_cast<std::size_t>(sound)].name, static_cast<double>(gain),
               static_cast<double>(pan));
}
}  // namespace

bool AudioRecorder::OpenCues(const std::string& path, std::string& error) {
  cues_ = std::fopen(path.c_str(), "w");
  if (!cues_) {
    error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  g_cues = cues_;
  game::Sounds::posted = WriteCue;
  return true;
}

AudioRecorder::~AudioRecorder() {
  std::string ignored;
  Close(ignored);
}

bool AudioRecorder::Open(const std::string& path, const host::audio::SoundBank& bank, std::string& error) {
  if (!file_.Open(path, host::audio::kSampleRate, error)) return false;
  mixer_ = std::make_unique<host::audio::Mixer>(bank);
  block_.assign(kBlockFrames * 2, 0.0f);
  owed_ = 0.0;
  game::Sounds::Attach(*mixer_);
  return true;
}

void AudioRecorder::Render(float frameSeconds) {
  if (!mixer_) return;
  // The fraction of a sample is carried over, so rounding does not add up to drift. At 48000 Hz,
  // frames of 1/256 s owe 187.5 samples: the first writes 187, the second 188.
  owed_ += static_cast<double>(frameSeconds) * host::audio::kSampleRate;
  auto frames = static_cast<std::size_t>(std::floor(owed_));
  owed_ -= static_cast<double>(frames);
  // block_ holds kBlockFrames stereo frames, so a longer stretch goes out in pieces: 1500 as 512,
  // 512 and 476.
  while (frames > 0) {
    const std::size_t n = std::min(frames, kBlockFrames);
    mixer_->Fill(block_.data(), n);
    file_.Write(block_.data(), n);
    frames -= n;
  }
}

double AudioRecorder::seconds() const { return static_cast<double>(file_.frames()) / host::audio::kSampleRate; }

bool AudioRecorder::Close(std::string& error) {
  if (mixer_) game::Sounds::Detach(*mixer_);
  bool ok = file_.Close(error);
  if (cues_) {
    // The hook goes before the file closes, so no later cue is written to a closed file.
    game::Sounds::posted = nullptr;
    g_cues = nullptr;
    // fclose stands first in the test, so it runs even after the WAV has failed; the WAV's reason
    // is then the one kept.
    if (std::fclose(cues_) != 0 && ok) {
      error = std::string("the cue file: ") + std::strerror(errno);
      ok = false;
    }
    cues_ = nullptr;
  }
  mixer_.reset();
  return ok;
}

}  // namespace app
