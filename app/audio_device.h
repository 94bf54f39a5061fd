// AudioDevice: the machine's speakers through SDL's audio, pulling a mixer from SDL's audio
// thread (48 kHz stereo float, 256-frame buffers). Opening fails softly where there is no
// device; the game then plays on without sound. Owns its mixer and the device, and attaches
// the mixer to the game's sounds while open.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "host/audio/mixer.h"

namespace app {

class AudioDevice {
 public:
  static constexpr int kBufferFrames = 256;

  AudioDevice() = default;
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;
  ~AudioDevice();

  /// Opens the default output. False with SDL's reason when there is none. bank must outlive
  /// the device.
  bool Open(const host::audio::SoundBank& bank, std::string& error);
  void Close();

  /// What was opened, for the one line that says so.
  const std::string& description() const { return description_; }

 private:
  std::unique_ptr<host::audio::Mixer> mixer_;
  std::uint32_t device_ = 0;
  bool subsystem_ = false;
  std::string description_;
};

}  // namespace app
