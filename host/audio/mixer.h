// Mixer: the voices of a SoundBank summed into interleaved stereo float, pulled a block at a
// time by whatever plays it (the SDL audio callback, the browser's audio, or an offline
// render to a file). One thread posts commands (play, stop, music, master gain) through a
// lock-free queue; one thread calls Fill. Fill takes no lock, allocates nothing and makes no
// system call. A fixed pool of voices; when all are busy the quietest (the oldest of equals)
// is taken, and fades out in a millisecond beside the pool rather than stopping with a click.
// The music loop has voices of its own. A peak limiter keeps the sum under full
// scale. The mixer reads the bank and the music loops it is given; their owner keeps them.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

#include "host/audio/music_loop.h"
#include "host/audio/sound_bank.h"
#include "host/audio/spsc_queue.h"

namespace host::audio {

/// What the producer thread hands the mixer. Plain data, copied through the queue.
struct MixerCommand {
  enum class Kind : std::uint8_t { Play, StopTag, StopAll, Music, MusicGain, Master };
  Kind kind = Kind::Play;
  bool immediate = false;  // Master: jump, not fade
  std::uint16_t sound = 0;
  std::uint32_t tag = 0;  // Play: names a voice for StopTag (0: none)
  float gain = 1.0f;
  float pan = 0.0f;    // -1 left .. 1 right
  float pitch = 1.0f;  // playback rate
  const MusicLoop* music = nullptr;
};

class Mixer {
 public:
  static constexpr int kVoices = 48;
  static constexpr int kMusicVoices = 8;
  static constexpr std::size_t kQueueCapacity = 1024;
  /// The limiter's ceiling: the mix never goes over this.
  static constexpr float kCeiling = 0.891f;  // -1 dBFS

  explicit Mixer(const SoundBank& bank);
  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;

  // Producer side. Each returns false when the queue is full and the command is dropped
  // (counted in dropped()).
  bool Play(std::uint16_t sound, float gain, float pan, float pitch, std::uint32_t tag = 0);
  bool Stop(std::uint32_t tag);  // a tagged voice fades out (a loop plays its release)
  bool StopAll();
  /// Starts (or keeps, when it is the same) the music loop; nullptr lets it end.
  bool SetMusic(const MusicLoop* loop, float gain);
  bool SetMusicGain(float gain);
  /// The gain of everything; 0 silences the mix exactly and ends the sounds playing.
  bool SetMaster(float gain, bool immediate);
  bool Post(const MixerCommand& command);
  std::uint64_t dropped() const { return dropped_.load(std::memory_order_relaxed); }

  // Consumer side.
  /// Writes frames x 2 floats (left, right) of the mix.
  void Fill(float* interleaved, std::size_t frames);
  int liveVoices() const;
  /// Voices playing with this tag (sound effects, not music).
  int tagged(std::uint32_t tag) const;
  std::uint64_t stolen() const { return stolen_; }

 private:
  struct Voice {
    const RenderedSound* sound = nullptr;
    std::uint64_t position = 0;  // 32.32 fixed point, in samples
    std::uint64_t step = 0;
    float left = 0.0f, right = 0.0f;
    float envelope = 1.0f, envelopeStep = 0.0f;  // fades: loops' attack and release, stops
    bool releasing = false;
    std::uint32_t tag = 0;
    std::uint64_t serial = 0;  // start order: the oldest has the smallest
  };

  static constexpr std::size_t kChunk = 256;

  void Apply(const MixerCommand& c);
  void Start(Voice& v, std::uint16_t sound, float gain, float pan, float pitch, std::uint32_t tag);
  void Release(Voice& v);
  Voice& FreeOrQuietest();
  Voice& FreeOrOldestMusic();
  static float Loudness(const Voice& v);
  /// Adds up to kChunk frames of a voice into out; scratch holds kChunk floats.
  static void MixVoice(Voice& v, float* out, std::size_t frames, float* scratch);
  void StepMusic();
  void Finish(float* out, std::size_t frames);

  const SoundBank* bank_;
  SpscQueue<MixerCommand, kQueueCapacity> queue_;
  std::atomic<std::uint64_t> dropped_{0};

  std::array<Voice, kVoices> voices_{};
  std::array<Voice, kMusicVoices> music_{};
  std::array<Voice, 8> fading_{};  // voices given up, fading out
  std::size_t fadingNext_ = 0;
  std::array<float, kChunk * 2> musicBus_{};
  std::array<float, kChunk> scratch_{};
  std::uint64_t serial_ = 0;
  std::uint64_t stolen_ = 0;

  const MusicLoop* loop_ = nullptr;
  int musicStep_ = 0;
  double framesToStep_ = 0.0;
  float musicGain_ = 0.0f, musicTarget_ = 0.0f;
  float master_ = 1.0f, masterTarget_ = 1.0f, masterStep_ = 0.0f;
  float limiterEnvelope_ = 0.0f;
};

}  // namespace host::audio
