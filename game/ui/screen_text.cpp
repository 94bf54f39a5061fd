#include "game/ui/screen_text.h"

#include <cmath>

namespace game {

std::string SectorCaption(long long sector) { return "SECTOR " + std::to_string(sector); }

std::string CountOf(int left, int total) { return std::to_string(left) + "/" + std::to_string(total); }

float Ratio(float left, float total) {
  const float r = left / total;
  return std::isfinite(r) ? r : 0.0f;
}

// Nothing is pooled until the weapons and their pool join the game: no shot can be in flight.
void ReturnShotsInFlight() {}

}  // namespace game
