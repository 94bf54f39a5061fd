/*
 * Holds the game's sounds as data: a table of synthesis recipes and one short music loop, both
 * handed out read-only. The recipes set no id, so a recipe's place in the table is what ties it to
 * its SoundId, and a new one has to go in at the matching place. An entry beyond kSoundCount fails
 * to compile, but a missing one does not: the end of the array is filled with default recipes. The
 * loop's tracks name their instruments by SoundId, so they rely on the same order.
 */
#include "game/sound/sound_table.h"

#include <array>

namespace game {
namespace {

using host::audio::MusicTrack;
using host::audio::SoundRecipe;
using host::audio::Waveform;

// Designated fields in declaration order; what a recipe leaves out keeps SoundRecipe's default.
// Kept a few lines a recipe, so the table reads as one.
// clang-format off
const std::array<SoundRecipe, kSoundCount> kTable{{
    // A bright zap falling fast: one a barrel.
    {.name = "laser shot", .wave = Waveform::Square, .startHz = 1900, .endHz = 420, .sweepSeconds = 0.09f,
     .toneLevel = 1.0f, .noiseLevel = 0.25f, .noiseLowHz = 2000, .noiseHighHz = 9000, .attackSeconds = 0.001f,
     .decaySeconds = 0.08f, .sustainLevel = 0.0f, .releaseSeconds = 0.03f, .lengthSeconds = 0.13f, .gain = 0.32f},
    // A steady buzz under the beam: 0.5 s holds whole cycles of 110 Hz.
    {.name = "beam hum", .wave = Waveform::Saw, .startHz = 110, .endHz = 110, .toneLevel = 1.0f, .noiseLevel = 0.3f,
     .noiseLowHz = 900, .noiseHighHz = 2500, .attackSeconds = 0.06f, .releaseSeconds = 0.12f, .lengthSeconds = 0.5f,
     .gain = 0.22f, .loop = true},
    // Enemy launches, from the smallest to the heaviest.
    {.name = "bullet launch", .wave = Waveform::Square, .startHz = 700, .endHz = 220, .sweepSeconds = 0.05f,
     .toneLevel = 0.6f, .noiseLevel = 1.0f, .noiseLowHz = 800, .noiseHighHz = 6000, .attackSeconds = 0.001f,
     .decaySeconds = 0.06f, .releaseSeconds = 0.02f, .lengthSeconds = 0.09f, .gain = 0.4f},
    {.name = "grenade launch", .wave = Waveform::Sine, .startHz = 240, .endHz = 90, .sweepSeconds = 0.14f,
     .toneLevel = 1.0f, .noiseLevel = 0.5f, .noiseLowHz = 100, .noiseHighHz = 1200, .attackSeconds = 0.002f,
     .decaySeconds = 0.16f, .releaseSeconds = 0.05f, .lengthSeconds = 0.25f, .gain = 0.5f},
    {.name = "rocket launch", .wave = Waveform::Saw, .startHz = 95, .endHz = 60, .toneLevel = 0.35f,
     .noiseLevel = 1.0f, .noiseLowHz = 300, .noiseHighHz = 4000, .noiseEndHighHz = 900, .attackSeconds = 0.03f,
     .decaySeconds = 0.4f, .sustainLevel = 0.35f, .releaseSeconds = 0.15f, .lengthSeconds = 0.6f, .gain = 0.45f},
    {.name = "tnt toss", .wave = Waveform::Triangle, .startHz = 280, .endHz = 520, .toneLevel = 0.7f,
     .noiseLevel = 0.8f, .noiseLowHz = 1200, .noiseHighHz = 5000, .attackSeconds = 0.02f, .decaySeconds = 0.2f,
     .sustainLevel = 0.2f, .releaseSeconds = 0.06f, .lengthSeconds = 0.28f, .gain = 0.4f},
    // Impacts.
    {.name = "hit block", .wave = Waveform::Sine, .startHz = 330, .endHz = 160, .sweepSeconds = 0.05f,
     .toneLevel = 1.0f, .noiseLevel = 0.6f, .noiseLowHz = 200, .noiseHighHz = 2500, .attackSeconds = 0.001f,
     .decaySeconds = 0.06f, .releaseSeconds = 0.03f, .lengthSeconds = 0.1f, .gain = 0.3f},
    // The player hit: a low thump, felt more than heard.
    {.name = "hit player", .wave = Waveform::None, .subHz = 95, .subEndHz = 42, .subLevel = 1.0f,
     .subDecaySeconds = 0.12f, .noiseLevel = 0.35f, .noiseLowHz = 40, .noiseHighHz = 500, .attackSeconds = 0.002f,
     .decaySeconds = 0.25f, .releaseSeconds = 0.08f, .lengthSeconds = 0.32f, .gain = 0.75f},
    {.name = "hit enemy", .wave = Waveform::Triangle, .startHz = 520, .endHz = 240, .sweepSeconds = 0.06f,
     .toneLevel = 1.0f, .noiseLevel = 0.5f, .noiseLowHz = 600, .noiseHighHz = 4000, .attackSeconds = 0.001f,
     .decaySeconds = 0.07f, .releaseSeconds = 0.03f, .lengthSeconds = 0.11f, .gain = 0.35f},
    // A headshot rings: a high ping with a long tail.
    {.name = "headshot", .wave = Waveform::Sine, .startHz = 2600, .endHz = 2450, .toneLevel = 1.0f,
     .noiseLevel = 0.15f, .noiseLowHz = 4000, .noiseHighHz = 12000, .attackSeconds = 0.001f, .decaySeconds = 0.3f,
     .releaseSeconds = 0.1f, .lengthSeconds = 0.4f, .gain = 0.4f},
    {.name = "enemy death", .wave = Waveform::Saw, .startHz = 420, .endHz = 85, .sweepSeconds = 0.45f,
     .toneLevel = 0.8f, .noiseLevel = 0.3f, .noiseLowHz = 100, .noiseHighHz = 1500, .attackSeconds = 0.005f,
     .decaySeconds = 0.5f, .sustainLevel = 0.2f, .releaseSeconds = 0.12f, .lengthSeconds = 0.55f, .gain = 0.45f},
    // A noise burst whose top falls, over a sinking low end.
    {.name = "explosion", .wave = Waveform::None, .subHz = 70, .subEndHz = 28, .subLevel = 0.9f,
     .subDecaySeconds = 0.35f, .noiseLevel = 1.0f, .noiseLowHz = 30, .noiseHighHz = 7000, .noiseEndHighHz = 180,
     .attackSeconds = 0.002f, .decaySeconds = 0.7f, .sustainLevel = 0.1f, .releaseSeconds = 0.3f,
     .lengthSeconds = 1.1f, .gain = 0.8f},
    // Glass: a hiss of shards with a run of high tinkles.
    {.name = "glass break", .wave = Waveform::Sine, .startHz = 3100, .endHz = 3100, .toneLevel = 0.6f,
     .noiseLevel = 1.0f, .noiseLowHz = 3000, .noiseHighHz = 12000, .steps = {0, 7, 3, 12, 5, 10}, .stepCount = 6,
     .stepSeconds = 0.045f, .attackSeconds = 0.001f, .decaySeconds = 0.25f, .sustainLevel = 0.1f,
     .releaseSeconds = 0.1f, .lengthSeconds = 0.45f, .gain = 0.4f},
    {.name = "block knocked out", .wave = Waveform::Triangle, .startHz = 190, .endHz = 120, .toneLevel = 1.0f,
     .noiseLevel = 0.6f, .noiseLowHz = 150, .noiseHighHz = 1500, .attackSeconds = 0.002f, .decaySeconds = 0.12f,
     .releaseSeconds = 0.05f, .lengthSeconds = 0.18f, .gain = 0.3f},
    {.name = "tower down", .wave = Waveform::None, .subHz = 52, .subEndHz = 34, .subLevel = 0.8f,
     .subDecaySeconds = 0.6f, .noiseLevel = 1.0f, .noiseLowHz = 40, .noiseHighHz = 1600, .noiseEndHighHz = 160,
     .attackSeconds = 0.02f, .decaySeconds = 1.0f, .sustainLevel = 0.2f, .releaseSeconds = 0.4f,
     .lengthSeconds = 1.4f, .gain = 0.7f},
    // Pickups: rising and bright.
    {.name = "loot fly", .wave = Waveform::Triangle, .startHz = 600, .endHz = 1800, .sweepSeconds = 0.35f,
     .toneLevel = 1.0f, .noiseLevel = 0.2f, .noiseLowHz = 3000, .noiseHighHz = 9000, .attackSeconds = 0.02f,
     .decaySeconds = 0.3f, .sustainLevel = 0.3f, .releaseSeconds = 0.08f, .lengthSeconds = 0.4f, .gain = 0.25f},
    {.name = "loot pickup", .wave = Waveform::Square, .startHz = 880, .endHz = 880, .toneLevel = 1.0f,
     .steps = {0, 7}, .stepCount = 2, .stepSeconds = 0.06f, .attackSeconds = 0.001f, .decaySeconds = 0.15f,
     .sustainLevel = 0.3f, .releaseSeconds = 0.05f, .lengthSeconds = 0.2f, .gain = 0.3f},
    {.name = "health pickup", .wave = Waveform::Sine, .startHz = 660, .endHz = 660, .toneLevel = 1.0f,
     .steps = {0, 4, 7, 12}, .stepCount = 4, .stepSeconds = 0.07f, .attackSeconds = 0.002f, .decaySeconds = 0.3f,
     .sustainLevel = 0.4f, .releaseSeconds = 0.1f, .lengthSeconds = 0.45f, .gain = 0.4f},
    // Hostages.
    {.name = "hostage freed", .wave = Waveform::Triangle, .startHz = 523.25f, .endHz = 523.25f, .toneLevel = 1.0f,
     .steps = {0, 4, 7}, .stepCount = 3, .stepSeconds = 0.09f, .attackSeconds = 0.002f, .decaySeconds = 0.3f,
     .sustainLevel = 0.4f, .releaseSeconds = 0.1f, .lengthSeconds = 0.45f, .gain = 0.4f},
    {.name = "parachute", .wave = Waveform::Triangle, .startHz = 260, .endHz = 150, .toneLevel = 0.4f,
     .noiseLevel = 1.0f, .noiseLowHz = 200, .noiseHighHz = 1800, .noiseEndHighHz = 700, .attackSeconds = 0.02f,
     .decaySeconds = 0.35f, .sustainLevel = 0.2f, .releaseSeconds = 0.12f, .lengthSeconds = 0.5f, .gain = 0.35f},
    // Stings.
    {.name = "praise", .wave = Waveform::Square, .startHz = 784, .endHz = 784, .toneLevel = 1.0f,
     .steps = {0, 5, 9, 12}, .stepCount = 4, .stepSeconds = 0.06f, .attackSeconds = 0.002f, .decaySeconds = 0.25f,
     .sustainLevel = 0.3f, .releaseSeconds = 0.1f, .lengthSeconds = 0.42f, .gain = 0.3f},
    {.name = "win fanfare", .wave = Waveform::Saw, .startHz = 523.25f, .endHz = 523.25f, .toneLevel = 1.0f,
     .subHz = 130.8f, .subEndHz = 130.8f, .subLevel = 0.4f, .subDecaySeconds = 1.2f,
     .steps = {0, 4, 7, 12, 7, 12}, .stepCount = 6, .stepSeconds = 0.13f, .attackSeconds = 0.003f,
     .decaySeconds = 0.8f, .sustainLevel = 0.5f, .releaseSeconds = 0.45f, .lengthSeconds = 1.6f, .gain = 0.55f},
    {.name = "lose sting", .wave = Waveform::Triangle, .startHz = 392, .endHz = 370, .toneLevel = 1.0f,
     .subHz = 98, .subEndHz = 73, .subLevel = 0.4f, .subDecaySeconds = 0.8f, .steps = {0, -1, -2, -5},
     .stepCount = 4, .stepSeconds = 0.22f, .attackSeconds = 0.004f, .decaySeconds = 0.9f, .sustainLevel = 0.4f,
     .releaseSeconds = 0.3f, .lengthSeconds = 1.2f, .gain = 0.5f},
    {.name = "button click", .wave = Waveform::Sine, .startHz = 1500, .endHz = 1000, .toneLevel = 1.0f,
     .noiseLevel = 0.2f, .noiseLowHz = 3000, .noiseHighHz = 8000, .attackSeconds = 0.001f, .decaySeconds = 0.02f,
     .releaseSeconds = 0.01f, .lengthSeconds = 0.035f, .gain = 0.3f},
    // The music's instruments, played at semitone offsets by the loop.
    {.name = "music bass", .wave = Waveform::Triangle, .startHz = 110, .endHz = 110, .toneLevel = 1.0f,
     .subHz = 55, .subEndHz = 55, .subLevel = 0.5f, .subDecaySeconds = 0.2f, .attackSeconds = 0.004f,
     .decaySeconds = 0.2f, .sustainLevel = 0.4f, .releaseSeconds = 0.06f, .lengthSeconds = 0.24f, .gain = 0.5f},
    {.name = "music lead", .wave = Waveform::Square, .startHz = 440, .endHz = 440, .toneLevel = 1.0f,
     .attackSeconds = 0.003f, .decaySeconds = 0.12f, .sustainLevel = 0.25f, .releaseSeconds = 0.04f,
     .lengthSeconds = 0.15f, .gain = 0.22f},
    {.name = "music hat", .wave = Waveform::None, .noiseLevel = 1.0f, .noiseLowHz = 7000, .noiseHighHz = 16000,
     .attackSeconds = 0.001f, .decaySeconds = 0.03f, .releaseSeconds = 0.01f, .lengthSeconds = 0.045f,
     .gain = 0.12f},
}};
// clang-format on

constexpr std::int8_t R = MusicTrack::kRest;

// Builds the loop as a grid of 32 steps by three tracks. A track gives its instrument as a SoundId
// number, then 1.0f, then one entry per step: a semitone offset from the instrument's own pitch,
// or R for silence. 0 is a real note, so a silent step has to be written as R. An offset n
// multiplies the frequency by 2^(n/12): 12 on the bass turns 110 Hz into 220 Hz.
host::audio::MusicLoop MakeLoop() {
  host::audio::MusicLoop loop;
  // One step lasts 0.125 s. Bass notes start two steps, 0.25 s, apart and their recipe is 0.24 s
  // long, so each ends just before the next; a faster rate makes them overlap unless the recipe is
  // shortened too.
  loop.stepsPerSecond = 8.0f;  // 120 beats a minute in sixteenths
  // Has to agree with the lists below, which hold 32 entries each. The four chords get 8 steps, or
  // one second, apiece, so a fifth chord takes 8 more entries in all three lists as well as a
  // count of 40.
  loop.stepCount = 32;         // four seconds: A minor, F, C, G
  loop.trackCount = 3;
  // Each chord's root on every second step, three times low and then once an octave up. From A at
  // 110 Hz, 0 and 12 are A, -4 and 8 are F, 3 and 15 are C, -2 and 10 are G. Going down to F and G
  // but up to C keeps the low roots between about 87 and 131 Hz.
  loop.tracks[0] = {
      static_cast<std::uint16_t>(SoundId::MusicBass), 1.0f, {0, R, 0, R, 0, R, 12, R, -4, R, -4, R, -4, R, 8,  R,
                                                             3, R, 3, R, 3, R, 15, R, -2, R, -2, R, -2, R, 10, R}};
  // Broken chords from A at 440 Hz, two octaves above the bass. The first second plays 0, 3, 7, 3,
  // which is A, C, E, C, then 5, a passing D. The third ends 3, 2, 0, stepping down C, B, A to the
  // G that opens the fourth. Where notes stand on neighbouring steps, as at 6 and 7, the recipe's
  // 0.15 s runs 0.025 s into the next note.
  loop.tracks[1] = {
      static_cast<std::uint16_t>(SoundId::MusicLead), 1.0f, {0,  R, 3,  R, 7, R, 3, 5, -4, R, 0, R, 3, R, 0, R,
                                                             -5, R, -2, R, 3, R, 2, 0, -2, R, 2, R, 5, R, 2, R}};
  // Hits fall on steps 2, 6, 10 and so on, halfway between the beats at 0, 4, 8. An extra hit on
  // steps 15 and 31 closes each two-second half. The recipe is noise with Waveform::None, so 0
  // marks a hit here, not a melody note.
  loop.tracks[2] = {static_cast<std::uint16_t>(SoundId::MusicHat),
                    1.0f,
                    {R, R, 0, R, R, R, 0, R, R, R, 0, R, R, R, 0, 0, R, R, 0, R, R, R, 0, R, R, R, 0, R, R, R, 0, 0}};
  return loop;
}

// Built once and shared by all callers. MakeLoop is not constexpr, so another source file's static
// initializer must not count on finding the loop already filled.
const host::audio::MusicLoop kLoop = MakeLoop();

}  // namespace

// A view, not a copy: the span points into kTable, which lives as long as the program, so callers
// may keep it. Its size is kSoundCount, and an index has to stay below that. The elements are
// const, so varying a sound takes a copy of its recipe.
std::span<const host::audio::SoundRecipe> SoundTable() { return kTable; }
// Refers to the same object on each call, so the reference can be kept for the whole run.
const host::audio::MusicLoop& MenuMusic() { return kLoop; }

}  // namespace game
