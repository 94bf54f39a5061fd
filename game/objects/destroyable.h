// Destroyable: a block the player can knock out on its own. Once the guns have announced
// block-breaking, the first laser shot or beam that touches the standing block drops it and
// pushes it away from the player, horizontally. It wears the shared tint of BlockColorChanger.
// The player's node and the renderer are named by Ref.
#pragma once

#include "game/objects/block.h"
#include "host/core/node.h"
#include "host/core/ref.h"
#include "host/fx/mesh_renderer.h"

class Destroyable : public Block {
 public:
  HOST_COMPONENT(Destroyable)

 private:
  bool _isDestroyable = false;

 public:
  host::Ref<host::Renderer> renderer;

 private:
  host::Ref<host::Node> playerTransform;

 public:
  bool isDestroyable() const { return _isDestroyable; }
  host::Node* player() const { return playerTransform.Get(); }

  void Awake() override;
  void OnTriggerEnter(host::Collider& other) override;

 private:
  void SavePlayerTr(host::Node* node);
  void MakeBlockDestroyable();
};
