#include "app/audio_device.h"

#include <SDL.h>

#include "game/sound/sounds.h"

namespace app {
namespace {

// SDL's audio thread: the mixer does the rest, with no lock, allocation or system call.
void Pull(void* user, Uint8* stream, int bytes) {
  auto* mixer = static_cast<host::audio::Mixer*>(user);
  mixer->Fill(reinterpret_cast<float*>(stream), static_cast<std::size_t>(bytes) / (2 * sizeof(float)));
}

}  // namespace

AudioDevice::~AudioDevice() { Close(); }

bool AudioDevice::Open(const host::audio::SoundBank& bank, std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return false;
  }
  subsystem_ = true;
  mixer_ = std::make_unique<host::audio::Mixer>(bank);
  SDL_AudioSpec want{};
  want.freq = host::audio::kSampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = kBufferFrames;
  want.callback = Pull;
  want.userdata = mixer_.get();
  SDL_AudioSpec have{};
  // No changes allowed: SDL converts to what the device takes, so the mixer always sees its own format.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ == 0) {
    error = SDL_GetError();
    Close();
    return false;
  }
  const char* driver = SDL_GetCurrentAudioDriver();
  description_ = std::string(driver ? driver : "?") + ", " + std::to_string(have.freq) + " Hz, " +
                 std::to_string(have.channels) + " channels, " + std::to_string(have.samples) + "-frame buffer";
  game::Sounds::Attach(*mixer_);
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void AudioDevice::Close() {
  if (mixer_) game::Sounds::Detach(*mixer_);
  if (device_ != 0) SDL_CloseAudioDevice(device_);  // the audio thread has stopped once this returns
  device_ = 0;
  mixer_.reset();
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  subsystem_ = false;
}

}  // namespace app
