#include "game/ui/screen_text.h"

#include <cmath>

#include "game/pool/pool.h"

namespace game {

std::string SectorCaption(long long sector) { return "SECTOR " + std::to_string(sector); }

std::string CountOf(int left, int total) { return std::to_string(left) + "/" + std::to_string(total); }

float Ratio(float left, float total) {
  const float r = left / total;
  return std::isfinite(r) ? r : 0.0f;
}

// Running effects are left to finish; they come back on their own.
void ReturnShotsInFlight() {
  if (Pool* pool = Pool::Instance.Get()) {
    pool->ReturnAllBullets();
    pool->ReturnAllLasers();
  }
}

}  // namespace game
