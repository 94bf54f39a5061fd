// Destroy watch (internal): remembers which host object stands behind each registered
// interface, so that when the host destroys the object the dispatch forgets it in every set
// and buffer at once, even in the middle of a pass. Objects that are not host Objects are
// not watched; whoever owns them must stop their updates before they die.
#pragma once

#include "update_system/updatable.h"

namespace UpdateSys::detail {

/// The interfaces of one host object that have ever been registered.
struct Watched {
  IUpdatable* update = nullptr;
  ISecondUpdatable* second = nullptr;
  IFixedUpdatable* fixed = nullptr;
  ILateUpdatable* late = nullptr;
  ITickUpdatable* tick = nullptr;
};

void Watch(IUpdatable* x);
void Watch(ISecondUpdatable* x);
void Watch(IFixedUpdatable* x);
void Watch(ILateUpdatable* x);
void Watch(ITickUpdatable* x);

// Provided by the dispatchers: drop a destroyed object from their sets and buffers.
// They must not touch the object: its memory is already being torn down.
void ForgetUpdatables(const Watched& dead);
void ForgetTickable(ITickUpdatable* dead);

}  // namespace UpdateSys::detail
