// Haptics: the phone's vibration pulses. The game asks for one of four pulses; a backend
// plays it. The desktop backend, the default, has no motor: it records each pulse (a count
// per kind, the last kind and the frame it came in) so tests and a debug overlay can read
// them. Static, run-long state; main thread only; nothing here allocates.
#pragma once

#include <array>
#include <cstdint>

namespace host {

enum class HapticPulse : std::uint8_t { Medium, Heavy, LightLong, MediumLong };

constexpr const char* EnumName(HapticPulse pulse) {
  switch (pulse) {
    case HapticPulse::Medium: return "Medium";
    case HapticPulse::Heavy: return "Heavy";
    case HapticPulse::LightLong: return "LightLong";
    case HapticPulse::MediumLong: return "MediumLong";
  }
  return "(invalid HapticPulse)";
}

/// A device's way of playing pulses; a phone port supplies one.
class HapticsBackend {
 public:
  virtual ~HapticsBackend() = default;
  virtual void Play(HapticPulse pulse) = 0;
};

class Haptics {
 public:
  Haptics() = delete;

  static void Medium() { Play(HapticPulse::Medium); }
  static void Heavy() { Play(HapticPulse::Heavy); }
  static void LightLong() { Play(HapticPulse::LightLong); }
  static void MediumLong() { Play(HapticPulse::MediumLong); }
  static void Play(HapticPulse pulse);

  /// Plays through backend from now on (not owned; it must outlive its use); null restores
  /// the desktop backend.
  static void SetBackend(HapticsBackend* backend);

  /// What the desktop backend has recorded.
  struct Record {
    std::array<int, 4> counts{};  // by HapticPulse
    int total = 0;
    bool any = false;
    HapticPulse last = HapticPulse::Medium;
    long long lastFrame = 0;  // Time::frameCount() when the last pulse came

    int count(HapticPulse pulse) const { return counts[static_cast<std::size_t>(pulse)]; }
  };
  static const Record& record();
  static void ClearRecord();
};

}  // namespace host
