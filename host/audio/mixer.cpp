/*
 * Turns posted commands into mixed stereo. Fill first drains the queue through Apply, which starts
 * or releases voices and sets gain targets, then mixes in chunks cut at the music's step
 * boundaries so that notes start on their own frame. Effects and stolen tails add straight into
 * the output, while music passes through a separate bus with its own fade. Finish then applies
 * master gain and the limiter to the whole buffer. A voice is free exactly when its sound pointer
 * is null, and MixVoice clears that pointer when a sound ends.
 */
#include "host/audio/mixer.h"

#include <algorithm>
#include <cmath>

namespace host::audio {
namespace {

constexpr float kFixedOne = 4294967296.0f;                // 2^32: one sample in a voice's position
constexpr std::uint64_t kUnity = std::uint64_t{1} << 32;  // the step of a voice at its own pitch
constexpr float kFadeFrames = 0.005f * kSampleRate;       // a stop's fade: short, but no click
constexpr float kMasterFadeFrames = 0.01f * kSampleRate;
constexpr float kStealFadeFrames = 0.0015f * kSampleRate;
constexpr float kMusicFadeFrames = 0.3f * kSampleRate;
// Falls by 1/e in 120 ms: the limiter lets go slowly, so it does not pump.
const float kLimiterRelease = std::exp(-1.0f / (0.12f * kSampleRate));

// Keeps left² + right² equal to gain² at every pan, so a sound crossing the field holds its power:
// centred, each side gets about 0.707 of the gain.
void ConstantPower(float gain, float pan, float& left, float& right) {
  const float angle = (std::clamp(pan, -1.0f, 1.0f) + 1.0f) * 0.7853982f;  // 0 .. pi/2
  left = gain * std::cos(angle);
  right = gain * std::sin(angle);
}

}  // namespace

Mixer::Mixer(const SoundBank& bank) : bank_(&bank) {}

bool Mixer::Post(const MixerCommand& command) {
  if (queue_.Push(command)) return true;
  // Relaxed order is enough, since the count guards no other data.
  dropped_.fetch_add(1, std::memory_order_relaxed);
  return false;
}

bool Mixer::Play(std::uint16_t sound, float gain, float pan, float pitch, std::uint32_t tag) {
  MixerCommand c;
  c.kind = MixerCommand::Kind::Play;
  c.sound = sound;
  c.gain = gain;
  c.pan = pan;
  c.pitch = pitch;
  c.tag = tag;
  return Post(c);
}

bool Mixer::Stop(std::uint32_t tag) {
  MixerCommand c;
  c.kind = MixerCommand::Kind::StopTag;
  c.tag = tag;
  return Post(c);
}

bool Mixer::StopAll() {
  MixerCommand c;
  c.kind = MixerCommand::Kind::StopAll;
  return Post(c);
}

bool Mixer::SetMusic(const MusicLoop* loop, float gain) {
  MixerCommand c;
  c.kind = MixerCommand::Kind::Music;
  // Only the pointer crosses the queue, and StepMusic reads through it in later fills, so the loop
  // must stay alive and unchanged until the mixer has taken up another.
  c.music = loop;
  c.gain = gain;
  return Post(c);
}

bool Mixer::SetMusicGain(float gain) {
  MixerCommand c;
  c.kind = MixerCommand::Kind::MusicGain;
  c.gain = gain;
  return Post(c);
}

bool Mixer::SetMaster(float gain, bool immediate) {
  MixerCommand c;
  c.kind = MixerCommand::Kind::Master;
  c.gain = gain;
  c.immediate = immediate;
  return Post(c);
}

// Counts the effect pool alone, without music voices or stolen tails.
int Mixer::liveVoices() const {
  int live = 0;
  for (const Voice& v : voices_) live += v.sound != nullptr;
  return live;
}

int Mixer::tagged(std::uint32_t tag) const {
  int n = 0;
  for (const Voice& v : voices_) n += v.sound != nullptr && v.tag == tag;
  return n;
}

void Mixer::Start(Voice& v, std::uint16_t sound, float gain, float pan, float pitch, std::uint32_t tag) {
  const RenderedSound& s = bank_->sound(sound);
  v.sound = &s;
  v.position = 0;
  // Pitch 1.5 becomes 1.5 * 2^32, one and a half samples per output frame. A pitch of 0 or below
  // is raised to 0.05, because MixVoice divides by the step.
  v.step = static_cast<std::uint64_t>(std::clamp(pitch, 0.05f, 8.0f) * kFixedOne);
  ConstantPower(std::max(0.0f, gain), pan, v.left, v.right);
  v.releasing = false;
  // One-shots have their attack rendered into the samples and start at full envelope; loops are
  // rendered without one, so they ramp up from silence here.
  v.envelope = s.loop ? 0.0f : 1.0f;
  v.envelopeStep = s.loop ? 1.0f / static_cast<float>(s.attackFrames) : 0.0f;
  v.tag = tag;
  v.serial = ++serial_;
}

void Mixer::Release(Voice& v) {
  // A second stop must not restart a fade already under way.
  if (!v.sound || v.releasing) return;
  v.releasing = true;
  const float frames = v.sound->loop ? static_cast<float>(v.sound->releaseFrames) : kFadeFrames;
  // Scaled by the current envelope, so the fade takes the same time from any level: 0.5 over 1000
  // frames falls 0.0005 a frame. The 1e-3 floor matters for a loop stopped before its first frame:
  // a zero step would mean a steady envelope and the voice would never end.
  v.envelopeStep = -std::max(v.envelope, 1e-3f) / frames;
}

float Mixer::Loudness(const Voice& v) {
  // The position can already lie at or past the end, as MixVoice retires or wraps a voice on its
  // next call, hence the clamp to the last block.
  const std::size_t block = static_cast<std::size_t>(v.position >> 32) / kLoudnessBlock;
  const std::vector<float>& peaks = v.sound->blockPeak;
  const float level = peaks.empty() ? 0.0f : peaks[std::min(block, peaks.size() - 1)];
  return std::max(v.left, v.right) * v.envelope * level;
}

Mixer::Voice& Mixer::FreeOrQuietest() {
  Voice* best = nullptr;
  float bestLoudness = 0.0f;
  for (Voice& v : voices_) {
    if (!v.sound) return v;
    const float loudness = Loudness(v);
    // Within 1% counts as equal: the older goes.
    if (!best || loudness < bestLoudness * 0.99f || (loudness <= bestLoudness * 1.01f && v.serial < best->serial)) {
      best = &v;
      bestLoudness = loudness;
    }
  }
  ++stolen_;
  // The voice taken fades out over a millisecond on the side instead of stopping dead (a click).
  Voice& tail = fading_[fadingNext_++ % fading_.size()];
  // The copy keeps position, step and gains, so the tail carries on from the same sample. The
  // slots are reused in turn: a ninth steal overwrites the first tail, finished or not. The
  // returned voice still holds its old sound until Start replaces it.
  tail = *best;
  tail.releasing = true;
  tail.envelopeStep = -std::max(tail.envelope, 1e-3f) / kStealFadeFrames;
  tail.tag = 0;
  return *best;
}

Mixer::Voice& Mixer::FreeOrOldestMusic() {
  Voice* oldest = &music_[0];
  for (Voice& v : music_) {
    if (!v.sound) return v;
    if (v.serial < oldest->serial) oldest = &v;
  }
  return *oldest;
}

void Mixer::Apply(const MixerCommand& c) {
  switch (c.kind) {
    case MixerCommand::Kind::Play:
      // The index is checked before a voice is picked, so an unknown sound steals nothing.
      if (c.sound < bank_->size()) Start(FreeOrQuietest(), c.sound, c.gain, c.pan, c.pitch, c.tag);
      break;
    case MixerCommand::Kind::StopTag:
      for (Voice& v : voices_)
        if (v.sound && v.tag == c.tag && c.tag != 0) Release(v);
      break;
    case MixerCommand::Kind::StopAll:
      for (Voice& v : voices_) Release(v);
      break;
    case MixerCommand::Kind::Music:
      // The same loop keeps its place in the pattern and only its gain changes. A new one begins
      // at step 0 at once, because zero frames to go makes Fill call StepMusic first.
      if (c.music != loop_) {
        loop_ = c.music;
        musicStep_ = 0;
        framesToStep_ = 0.0;
      }
      musicTarget_ = loop_ ? std::max(0.0f, c.gain) : 0.0f;
      break;
    case MixerCommand::Kind::MusicGain: musicTarget_ = std::max(0.0f, c.gain); break;
    case MixerCommand::Kind::Master:
      masterTarget_ = std::max(0.0f, c.gain);
      if (c.immediate) master_ = masterTarget_;
      // The step is sized from the gap, so a change of any size takes the same time. After an
      // immediate jump the gap is 0 and nothing is left to fade.
      masterStep_ = std::abs(masterTarget_ - master_) / kMasterFadeFrames;
      break;
  }
}

void Mixer::StepMusic() {
  const MusicLoop& loop = *loop_;
  for (int t = 0; t < std::min(loop.trackCount, 4); ++t) {
    const MusicTrack& track = loop.tracks[static_cast<std::size_t>(t)];
    const std::int8_t note = track.notes[static_cast<std::size_t>(musicStep_)];
    if (note == MusicTrack::kRest || track.sound >= bank_->size()) continue;
    Voice& v = FreeOrOldestMusic();
    // Twelve semitones double the rate: note 12 gives 2.0, note -12 gives 0.5. Start caps the rate
    // at 8, which is reached at note 36.
    Start(v, track.sound, track.gain, 0.0f, std::exp2(static_cast<float>(note) / 12.0f), 0);
  }
  // The clamp keeps the modulo from dividing by zero and the step inside the 32 notes.
  musicStep_ = (musicStep_ + 1) % std::clamp(loop.stepCount, 1, 32);
}

void Mixer::MixVoice(Voice& v, float* out, std::size_t frames, float* __restrict scratch) {
  const float* __restrict s = v.sound->samples.data();
  const std::uint64_t end = static_cast<std::uint64_t>(v.sound->frames) << 32;
  std::size_t i = 0;
  while (i < frames) {
    if (v.position >= end) {
      if (!v.sound->loop) {
        v.sound = nullptr;
        return;
      }
      // Subtracting the length, not resetting to 0, keeps the fraction, so a detuned loop stays in
      // phase across the wrap.
      v.position -= end;
    }
    // Rounds up to the number of reads that start before the end: 2.5 samples left at step 1 give
    // 3. No read in the run starts past the last frame, so the inner loops need no bounds check.
    const std::uint64_t left = (end - v.position + v.step - 1) / v.step;
    const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(frames - i, left));
    std::uint64_t pos = v.position;
    const std::uint64_t step = v.step;
    float* __restrict o = out + 2 * i;
    if (v.envelopeStep == 0.0f && step == kUnity && static_cast<std::uint32_t>(pos) == 0) {
      // At its own pitch a voice reads its samples as they are: a loop the compiler vectorizes.
      const float gl = v.left * v.envelope, gr = v.right * v.envelope;
      const float* __restrict in = s + static_cast<std::size_t>(pos >> 32);
      for (std::size_t k = 0; k < n; ++k) {
        o[2 * k] += in[k] * gl;
        o[2 * k + 1] += in[k] * gr;
      }
      pos += step * n;
    } else if (v.envelopeStep == 0.0f) {
      // Detuned: resampled first (the reads go where the pitch takes them), then spread to
      // both channels in a loop the compiler vectorizes.
      for (std::size_t k = 0; k < n; ++k) {
        const std::size_t at = static_cast<std::size_t>(pos >> 32);
        // The low 32 bits are the fraction: 0x80000000 gives 0.5, halfway between two samples. On
        // the last frame, at + 1 reads the extra sample that SoundBank appends.
        const float frac = static_cast<float>(static_cast<std::uint32_t>(pos)) * (1.0f / kFixedOne);
        scratch[k] = s[at] + (s[at + 1] - s[at]) * frac;
        pos += step;
      }
      const float gl = v.left * v.envelope, gr = v.right * v.envelope;
      for (std::size_t k = 0; k < n; ++k) {
        o[2 * k] += scratch[k] * gl;
        o[2 * k + 1] += scratch[k] * gr;
      }
    } else {
      float e = v.envelope;
      for (std::size_t k = 0; k < n; ++k) {
        const std::size_t at = static_cast<std::size_t>(pos >> 32);
        const float frac = static_cast<float>(static_cast<std::uint32_t>(pos)) * (1.0f / kFixedOne);
        const float x = (s[at] + (s[at + 1] - s[at]) * frac) * e;
        o[2 * k] += x * v.left;
        o[2 * k + 1] += x * v.right;
        pos += step;
        e += v.envelopeStep;
        // The attack is over; with the step at 0, later runs take the cheaper paths above.
        if (e >= 1.0f) {
          e = 1.0f;
          v.envelopeStep = 0.0f;
        } else if (e <= 0.0f) {
          v.sound = nullptr;
          return;
        }
      }
      v.envelope = e;
    }
    v.position = pos;
    i += n;
  }
}

void Mixer::Fill(float* out, std::size_t frames) {
  MixerCommand c;
  while (queue_.Pop(c)) Apply(c);
  // Voices add to the buffer, so it has to start at zero.
  std::fill(out, out + 2 * frames, 0.0f);
  std::size_t done = 0;
  while (done < frames) {
    std::size_t n = std::min(kChunk, frames - done);
    if (loop_) {
      if (framesToStep_ <= 0.0) {
        StepMusic();
        // Added, not assigned, so the overshoot carries over: with 100.5 frames to go the chunk is
        // 101, and the -0.5 left shortens the next step. The tempo does not drift from rounding.
        framesToStep_ += kSampleRate / static_cast<double>(std::max(0.1f, loop_->stepsPerSecond));
      }
      n = std::min(n, static_cast<std::size_t>(std::ceil(framesToStep_)));
    }
    float* o = out + 2 * done;
    for (Voice& v : voices_)
      if (v.sound) MixVoice(v, o, n, scratch_.data());
    for (Voice& v : fading_)
      if (v.sound) MixVoice(v, o, n, scratch_.data());

    bool music = false;
    for (Voice& v : music_) music |= v.sound != nullptr;
    // Runs without sounding notes too while the gain is moving, so that a fade still reaches its
    // target.
    if (music || musicGain_ != musicTarget_) {
      std::fill(musicBus_.begin(), musicBus_.begin() + 2 * n, 0.0f);
      for (Voice& v : music_)
        if (v.sound) MixVoice(v, musicBus_.data(), n, scratch_.data());
      const float fade = 1.0f / kMusicFadeFrames;
      for (std::size_t k = 0; k < n; ++k) {
        // A fixed step per frame, unlike the master's: a change of 1.0 takes kMusicFadeFrames, a
        // change of 0.5 half that. The min and max stop it exactly on the target.
        if (musicGain_ < musicTarget_) musicGain_ = std::min(musicTarget_, musicGain_ + fade);
        if (musicGain_ > musicTarget_) musicGain_ = std::max(musicTarget_, musicGain_ - fade);
        o[2 * k] += musicBus_[2 * k] * musicGain_;
        o[2 * k + 1] += musicBus_[2 * k + 1] * musicGain_;
      }
    }
    if (loop_) framesToStep_ -= static_cast<double>(n);
    done += n;
  }
  Finish(out, frames);
}

void Mixer::Finish(float* out, std::size_t frames) {
  for (std::size_t i = 0; i < frames; ++i) {
    if (master_ < masterTarget_) master_ = std::min(masterTarget_, master_ + masterStep_);
    if (master_ > masterTarget_) master_ = std::max(masterTarget_, master_ - masterStep_);
    const float l = out[2 * i] * master_, r = out[2 * i + 1] * master_;
    const float peak = std::max(std::abs(l), std::abs(r));
    // Rises to a new peak at once and falls slowly. As the envelope is never below the current
    // peak, the gain below holds that very frame under the ceiling: a peak of 1.782 gives 0.5.
    limiterEnvelope_ = std::max(peak, limiterEnvelope_ * kLimiterRelease);
    const float g = limiterEnvelope_ > kCeiling ? kCeiling / limiterEnvelope_ : 1.0f;
    // +0.0f turns the -0 of a silenced mix into 0, so silence is all-zero bits.
    out[2 * i] = std::clamp(l * g, -kCeiling, kCeiling) + 0.0f;
    out[2 * i + 1] = std::clamp(r * g, -kCeiling, kCeiling) + 0.0f;
  }
  if (limiterEnvelope_ < 1e-9f) limiterEnvelope_ = 0.0f;  // no denormals while quiet
  if (master_ == 0.0f && masterTarget_ == 0.0f) {         // silenced: what was playing is over
    // Music voices are left alone, so the loop runs on silently and is heard in place when the
    // master rises again.
    for (Voice& v : voices_) v.sound = nullptr;
    for (Voice& v : fading_) v.sound = nullptr;
  }
}

}  // namespace host::audio
