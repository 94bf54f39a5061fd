// Block: one brick of a level's architecture. It stands on a kinematic body until
// DropThisBlock makes the body dynamic; its structure listens to fallBlock. The block's
// object owns the body; the block names it by Ref.
#pragma once

#include "game/flow/signal.h"
#include "host/core/component.h"
#include "host/core/ref.h"
#include "host/math/types.h"
#include "host/physics/rigidbody.h"

class Block : public host::Component {
 public:
  HOST_COMPONENT(Block)

  /// Set when the block starts to fall; falling blocks kill what they strike.
  bool _isDropped = false;
  /// Published every time DropThisBlock runs, a second drop included.
  Signal<> fallBlock;
  /// The block's body, kinematic while it stands. Set by the level builder.
  host::Ref<host::Rigidbody> rigidbody;

  /// Lets the block fall: dynamic, shrunk by 0.97 (so it slips free of its neighbours), and
  /// announced. No guard: a second call shrinks and announces again.
  void DropThisBlock();

  static constexpr float kShrink = 0.97f;
  static constexpr float kPushForce = 1000.0f;

 protected:
  /// A force of dir x -1000 over the next physics step.
  void PushBlock(const host::Vec3& dir);

 private:
  // A collapsing structure drops its blocks itself and delivers fallBlock from its own loop.
  friend class Structure;
  /// DropThisBlock without the announcement.
  void Fall();
};
