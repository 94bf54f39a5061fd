// The baseline an update pass is measured against: a plain loop of virtual calls. Kept in
// its own file, as the dispatch is in its library, so neither loop sees the concrete type
// and the compiler cannot devirtualise one of them only.
#pragma once

#include <vector>

#include "update_system/updatable.h"

void BaselinePass(const std::vector<UpdateSys::IUpdatable*>& objects, float deltaTime);

/// What a tick countdown costs at the least: one float per object, counted down in place.
struct Countdown {
  float seconds = 1.0e6f;
};
void BaselineCountdown(const std::vector<Countdown*>& countdowns, float deltaTime);
