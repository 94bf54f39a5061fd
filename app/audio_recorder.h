// AudioRecorder: the run's sound mixed offline into a WAV (--audio-out), a frame's worth of
// samples after each frame, counted from the game's own frame times: the same seed and input
// give the same bytes. Owns its mixer and file; attached to the game's sounds while open.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "host/audio/mixer.h"
#include "host/audio/wav_file.h"

namespace app {

class AudioRecorder {
 public:
  AudioRecorder() = default;
  AudioRecorder(const AudioRecorder&) = delete;
  AudioRecorder& operator=(const AudioRecorder&) = delete;
  ~AudioRecorder();

  /// Creates the file and attaches the mixer. bank must outlive the recorder.
  bool Open(const std::string& path, const host::audio::SoundBank& bank, std::string& error);
  /// Also writes a JSON line for every sound posted: its frame, name, gain and pan.
  bool OpenCues(const std::string& path, std::string& error);
  /// Mixes and writes the samples of a frame of this length.
  void Render(float frameSeconds);
  /// Detaches, writes the header and closes. False (with the reason) on a failed write.
  bool Close(std::string& error);

  bool open() const { return file_.open(); }
  double seconds() const;
  std::uint64_t droppedRequests() const { return mixer_ ? mixer_->dropped() : 0; }

 private:
  std::unique_ptr<host::audio::Mixer> mixer_;
  host::audio::WavFile file_;
  std::vector<float> block_;
  std::FILE* cues_ = nullptr;
  double owed_ = 0.0;  // samples of frames past not yet written (the fraction of one)
};

}  // namespace app
