#include "app/audio_recorder.h"

#include <algorithm>
#include <cmath>

#include "game/sound/sounds.h"

namespace app {
namespace {
constexpr std::size_t kBlockFrames = 512;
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
  owed_ += static_cast<double>(frameSeconds) * host::audio::kSampleRate;
  auto frames = static_cast<std::size_t>(std::floor(owed_));
  owed_ -= static_cast<double>(frames);
  while (frames > 0) {
    const std::size_t n = std::min(frames, kBlockFrames);
    mixer_->Fill(block_.data(), n);
    file_.Write(block_.data(), n);
    frames -= n;
  }
}

double AudioRecorder::seconds() const {
  return static_cast<double>(file_.frames()) / host::audio::kSampleRate;
}

bool AudioRecorder::Close(std::string& error) {
  if (mixer_) game::Sounds::Detach(*mixer_);
  const bool ok = file_.Close(error);
  mixer_.reset();
  return ok;
}

}  // namespace app
