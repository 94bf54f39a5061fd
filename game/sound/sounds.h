// game::Sounds: where the game's components ask for a sound. A request is placed by where it
// happens relative to the listening camera and posted to the mixers attached (the window's
// device, a recording); with none attached, or with UIManager::soundEnabled off, it is
// dropped and costs next to nothing. Nothing here touches the game's random generator or any
// game state, so a run plays the same with or without sound. Main thread only; the frontend
// owns the mixers and attaches them for as long as they live.
#pragma once

#include <array>
#include <cstdint>

#include "game/sound/sound_table.h"
#include "host/core/ref.h"
#include "host/fx/camera.h"
#include "host/math/types.h"

namespace host::audio {
class Mixer;
}

namespace game {

/// Loops that stop on request, one tag each.
enum class SoundLoop : std::uint32_t { Beam = 1 };

enum class MusicMood : std::uint8_t { None, Menu, Play };

/// A loop the game has started and not stopped (it plays again when sound comes back on).
struct LoopState {
  bool playing = false;
  SoundId sound = SoundId::Count;
  host::Vec3 where{0.0f};
};

class Sounds {
 public:
  static constexpr int kMaxMixers = 2;
  /// A sound asked for more often than this in one frame (a tower's blocks all falling) is
  /// heard this many times.
  static constexpr int kSameSoundPerFrame = 3;
  static constexpr float kMenuMusicGain = 0.55f;
  static constexpr float kPlayMusicGain = 0.2f;

  static void Attach(host::audio::Mixer& mixer);
  static void Detach(host::audio::Mixer& mixer);
  static void SetListener(host::Ref<host::Camera> camera) { listener_ = camera; }

  /// A sound at a place in the world.
  static void Play(SoundId sound, const host::Vec3& where, float gain = 1.0f, float pitch = 1.0f);
  /// A sound with no place (stings, clicks): pan given.
  static void PlayFlat(SoundId sound, float gain = 1.0f, float pan = 0.0f, float pitch = 1.0f);
  /// A looping sound until StopLoop; starting one that plays keeps it.
  static void StartLoop(SoundLoop loop, SoundId sound, const host::Vec3& where);
  static void StopLoop(SoundLoop loop);
  static void SetMusic(MusicMood mood) { mood_ = mood; }
  /// Told of every sound posted (a cue log); none by default.
  static inline void (*posted)(SoundId sound, float gain, float pan) = nullptr;

  /// Once a frame, before the scene steps: applies the sound setting (off: silence from now
  /// on; on again: the music and the loops that still play come back) and the music mood.
  static void BeginFrame();

  /// A small repeating detune, so a burst of one sound is not a machine gun of copies.
  static float Variation();

 private:
  static bool Live();
  static void Post(SoundId sound, float gain, float pan, float pitch, std::uint32_t tag);
  static void PostMusic();
  static void ApplySetting();

  static inline std::array<host::audio::Mixer*, kMaxMixers> mixers_{};
  static inline host::Ref<host::Camera> listener_;
  static inline std::array<std::uint8_t, kSoundCount> playedThisFrame_{};
  static inline std::array<LoopState, 2> loops_{};
  static inline MusicMood mood_ = MusicMood::None;
  static inline MusicMood sentMood_ = MusicMood::None;
  static inline bool sentEnabled_ = true;
  static inline bool sentAny_ = false;
  static inline std::uint32_t variation_ = 0;
};

}  // namespace game
