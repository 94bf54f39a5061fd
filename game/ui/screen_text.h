// Small helpers the screens share for writing their widgets: captions and counts in plain
// decimal, and writes that skip a widget the scene did not set (a missing reference skips
// its step). Stateless.
#pragma once

#include <string>

#include "host/core/game_object.h"
#include "host/core/ref.h"
#include "host/ui/image.h"
#include "host/ui/text.h"

namespace game {

/// "SECTOR 3".
std::string SectorCaption(long long sector);
/// "4/7".
std::string CountOf(int left, int total);
/// left / total for a fill; 0 where that is no finite number (a level with no enemies).
float Ratio(float left, float total);

/// The win and lose screens' first step: every enemy projectile and laser shot in flight goes
/// back to the pool; running effects finish on their own.
void ReturnShotsInFlight();

inline void SetText(const host::Ref<host::Text>& text, std::string value) {
  if (host::Text* t = text.Get()) t->text = std::move(value);
}
inline void SetActive(const host::Ref<host::GameObject>& object, bool active) {
  if (host::GameObject* o = object.Get()) o->SetActive(active);
}
inline void SetFill(const host::Ref<host::Image>& image, float fill) {
  if (host::Image* i = image.Get()) i->SetFillAmount(fill);
}

}  // namespace game
