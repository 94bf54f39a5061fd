/*
 * Makes one pass in list order over pointers that must not be null, updating each object in place.
 */
#include "baseline_pass.h"

void BaselinePass(const std::vector<UpdateSys::IUpdatable*>& objects, float deltaTime) {
  for (UpdateSys::IUpdatable* object : objects) object->OnSystemUpdate(deltaTime);
}

void BaselineCountdown(const std::vector<Countdown*>& countdowns, float deltaTime) {
  for (Countdown* c : countdowns) {
    const float t = c->seconds - deltaTime;
    // A NaN also lands here, since it is not greater than zero.
    if (!(t > 0.0f)) [[unlikely]]
      c->seconds = 0.5f;  // not reached: none is due
    else
      c->seconds = t;
  }
}
