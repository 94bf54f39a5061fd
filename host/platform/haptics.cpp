/*
 * Passes a pulse to the set backend, or else to a desktop one that tallies it in a single shared
 * record.
 */
#include "host/platform/haptics.h"

#include "host/core/time.h"

namespace host {
namespace {

Haptics::Record& Recorded() {
  static Haptics::Record record;
  return record;
}

class DesktopHaptics final : public HapticsBackend {
 public:
  void Play(HapticPulse pulse) override {
    Haptics::Record& r = Recorded();
    ++r.counts[static_cast<std::size_t>(pulse)];
    ++r.total;
    r.any = true;
    r.last = pulse;
    r.lastFrame = Time::frameCount();
  }
};

DesktopHaptics& Desktop() {
  static DesktopHaptics desktop;
  return desktop;
}

HapticsBackend* backend = nullptr;

}  // namespace

void Haptics::Play(HapticPulse pulse) {
  // With four counts, MediumLong (3) passes and a cast 4 stops before it could index past the
  // array.
  if (static_cast<std::size_t>(pulse) >= Record{}.counts.size()) return;  // not a pulse this device knows
  (backend ? *backend : Desktop()).Play(pulse);
}

void Haptics::SetBackend(HapticsBackend* b) { backend = b; }
// Later pulses and ClearRecord() show through this reference; copy it to keep a snapshot.
const Haptics::Record& Haptics::record() { return Recorded(); }
void Haptics::ClearRecord() { Recorded() = Record{}; }

}  // namespace host
