// BlockDestroyer: the kill zone below a level. Any block that enters its trigger volume,
// fallen or pushed, is switched off for good.
#pragma once

#include "host/core/component.h"

class BlockDestroyer : public host::Component {
 public:
  HOST_COMPONENT(BlockDestroyer)

  void OnTriggerEnter(host::Collider& other) override;
};
