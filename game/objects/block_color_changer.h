// BlockColorChanger: makes the one tint every destroyable block shares. Created before the
// level's destroyable blocks (they take the tint when they are created); a newer changer
// replaces the shared tint for blocks made after it, blocks made earlier keep theirs.
#pragma once

#include <memory>

#include "host/core/component.h"
#include "host/fx/material.h"
#include "host/math/types.h"

class BlockColorChanger : public host::Component {
 public:
  HOST_COMPONENT(BlockColorChanger)

  /// The shared tint; null until the first changer is created.
  static inline std::shared_ptr<host::MaterialPropertyBlock> _block;
  /// Taken as written, not divided by 255: an emission strength well above 1.
  host::Color fallBlockColor{0.0f, 46.0f, 76.0f, 1.0f};
  static inline const int Em = host::Material::PropertyToID("_em");

  void Awake() override;
};
