// StateShows: shows a renderer only while an animator plays one state (a parachute's canopy
// while it is open). Look only: the game's rules never read it. Names both by Ref.
#pragma once

#include "host/anim/animator.h"
#include "host/core/component.h"
#include "host/core/ref.h"
#include "host/fx/mesh_renderer.h"

namespace content::detail {

class StateShows final : public host::Component {
 public:
  HOST_COMPONENT(StateShows)

  host::Ref<host::Animator> animator;
  int state = 0;
  host::Ref<host::Renderer> renderer;

  void LateUpdate() override {
    host::Animator* a = animator.Get();
    host::Renderer* r = renderer.Get();
    if (a && r) r->SetEnabled(a->currentState() == state);
  }
};

}  // namespace content::detail
