/*
 * Turns requests for sounds into calls on up to two attached mixers. Play and PlayFlat drop what
 * exceeds a per-frame cap, StartLoop records the loop before asking for it, and the three meet in
 * Post, which hands the request to each mixer. BeginFrame has to run once a frame: it clears the
 * cap's counts and, through ApplySetting, tells the mixers the sound setting and music mood when
 * they differ from what was last sent.
 */
#include "game/sound/sounds.h"

#include <algorithm>

#include "game/ui/ui_manager.h"
#include "host/audio/mixer.h"
#include "host/audio/placement.h"
#include "host/core/node.h"
#include "host/ui/button.h"

namespace game {
namespace {

// Pitch factors around 1, in a fixed order so that no random numbers are drawn.
constexpr std::array<float, 7> kDetune{1.0f, 1.035f, 0.97f, 1.06f, 0.985f, 0.95f, 1.02f};

std::uint16_t Index(SoundId sound) { return static_cast<std::uint16_t>(sound); }

}  // namespace

void Sounds::Attach(host::audio::Mixer& mixer) {
  host::Button::clicked = [] { PlayFlat(SoundId::ButtonClick); };
  // Takes the first free slot; with both slots held by other mixers, the new one is not stored and
  // gets no sound.
  for (host::audio::Mixer*& slot : mixers_) {
    if (slot == &mixer) return;
    if (!slot) {
      slot = &mixer;
      sentAny_ = false;  // the next frame tells it the setting and the music
      return;
    }
  }
}

void Sounds::Detach(host::audio::Mixer& mixer) {
  // The slots hold plain pointers, so a mixer must be detached before it is destroyed.
  for (host::audio::Mixer*& slot : mixers_)
    if (slot == &mixer) slot = nullptr;
}

bool Sounds::Live() {
  if (!UIManager::soundEnabled) return false;
  return std::any_of(mixers_.begin(), mixers_.end(), [](const host::audio::Mixer* m) { return m != nullptr; });
}

// Steps through the table and wraps: the first call gives 1.0, the second 1.035, and the eighth
// 1.0 again.
float Sounds::Variation() { return kDetune[variation_++ % kDetune.size()]; }

void Sounds::Post(SoundId sound, float gain, float pan, float pitch, std::uint32_t tag) {
  // Sound turned on during this frame (its button's own click): the mixers hear so first.
  if (sentAny_ && UIManager::soundEnabled != sentEnabled_) ApplySetting();
  // The callers check Live first, so the hook hears nothing while sound is off or no mixer is
  // attached.
  if (posted) posted(sound, gain, pan);
  for (host::audio::Mixer* mixer : mixers_)
    if (mixer) mixer->Play(Index(sound), gain, pan, pitch, tag);
}

void Sounds::Play(SoundId sound, const host::Vec3& where, float gain, float pitch) {
  if (!Live() || sound >= SoundId::Count) return;
  // The count is shared with PlayFlat: two placed and two flat requests for one sound in a frame
  // give three sounds, and the fourth is dropped. Requests dropped by Live do not count.
  std::uint8_t& played = playedThisFrame_[Index(sound)];
  if (played >= kSameSoundPerFrame) return;
  ++played;
  host::audio::Placement place;
  // With no camera to listen from, the default placement is used.
  if (const host::Camera* camera = listener_.Get())
    place = host::audio::Place(camera->node().position(), camera->node().rotation(), where);
  Post(sound, gain * place.gain, place.pan, pitch, 0);
}

void Sounds::PlayFlat(SoundId sound, float gain, float pan, float pitch) {
  if (!Live() || sound >= SoundId::Count) return;
  std::uint8_t& played = playedThisFrame_[Index(sound)];
  if (played >= kSameSoundPerFrame) return;
  ++played;
  Post(sound, gain, pan, pitch, 0);
}

void Sounds::StartLoop(SoundLoop loop, SoundId sound, const host::Vec3& where) {
  LoopState& state = loops_[static_cast<std::size_t>(loop) % loops_.size()];
  if (state.playing) return;
  // Recorded even when sound is off, so that ApplySetting can start the loop once sound returns.
  // The position is kept for that restart too.
  state = {true, sound, where};
  if (!Live()) return;
  host::audio::Placement place;
  if (const host::Camera* camera = listener_.Get())
    place = host::audio::Place(camera->node().position(), camera->node().rotation(), where);
  // The loop's number is its tag, which StopLoop uses to end it; one-shot sounds carry tag 0.
  Post(sound, place.gain, place.pan, 1.0f, static_cast<std::uint32_t>(loop));
}

void Sounds::StopLoop(SoundLoop loop) {
  LoopState& state = loops_[static_cast<std::size_t>(loop) % loops_.size()];
  if (!state.playing) return;
  // Cleared whether or not sound is on, so a loop stopped in silence does not come back later.
  state.playing = false;
  for (host::audio::Mixer* mixer : mixers_)
    if (mixer) mixer->Stop(static_cast<std::uint32_t>(loop));
}

void Sounds::PostMusic() {
  // A null loop stands for no music.
  const host::audio::MusicLoop* loop = mood_ == MusicMood::None ? nullptr : &MenuMusic();
  const float gain = mood_ == MusicMood::Menu ? kMenuMusicGain : kPlayMusicGain;
  for (host::audio::Mixer* mixer : mixers_)
    if (mixer) mixer->SetMusic(loop, gain);
  sentMood_ = mood_;
}

void Sounds::BeginFrame() {
  playedThisFrame_.fill(0);
  if (std::none_of(mixers_.begin(), mixers_.end(), [](const host::audio::Mixer* m) { return m != nullptr; })) return;
  ApplySetting();
}

void Sounds::ApplySetting() {
  const bool enabled = UIManager::soundEnabled;
  if (!sentAny_ || enabled != sentEnabled_) {
    // The first word is immediate, so a run that starts with sound off is silent from its
    // first sample; later changes fade so they do not click.
    for (host::audio::Mixer* mixer : mixers_)
      if (mixer) mixer->SetMaster(enabled ? 1.0f : 0.0f, !sentAny_);
    // Read before sentAny_ is set below: the first word after an attach restarts no loops, only a
    // later change from off to on does.
    const bool restart = enabled && sentAny_;
    // Must be updated before the loops restart, because StartLoop goes through Post, which would
    // otherwise see a changed setting and call back into here.
    sentEnabled_ = enabled;
    sentAny_ = true;
    if (restart) {
      // Silencing ended what was playing; a loop the game still runs starts again.
      for (std::size_t i = 0; i < loops_.size(); ++i) {
        LoopState& state = loops_[i];
        if (!state.playing) continue;
        // StartLoop ignores a loop marked as playing, so the mark is cleared first.
        state.playing = false;
        const auto tag = static_cast<SoundLoop>(i);
        for (host::audio::Mixer* mixer : mixers_)
          if (mixer) mixer->Stop(static_cast<std::uint32_t>(i));
        StartLoop(tag, state.sound, state.where);
      }
    }
    PostMusic();
    return;
  }
  if (mood_ != sentMood_) PostMusic();
}

}  // namespace game
