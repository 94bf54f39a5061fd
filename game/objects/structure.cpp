#include "game/objects/structure.h"

void Structure::Awake() {
  for (const host::Ref<Block>& block : blocks)
    if (Block* b = block.Get()) b->fallBlock.Subscribe<&Structure::DropBlock>(this);
  for (const host::Ref<Structure>& structure : structures)
    if (Structure* s = structure.Get()) s->dropStructure.Subscribe<&Structure::DropStruct>(this);
}

void Structure::DropBlock() {
  ++_fallenBlocks;
  if (_fallenBlocks >= blocksToFall) DropThisStructure();
}

void Structure::DropStruct() {
  ++_fallenStructures;
  if (!structures.empty() && _fallenStructures >= structuresToFall) DropThisStructure();
}

void Structure::DropThisStructure() {
  if (_dropped) return;
  _dropped = true;
  dropStructure.Publish();
  // Blocks that fell before fall again: shrunk and counted once more, as the game has it.
  for (const host::Ref<Block>& block : blocks)
    if (Block* b = block.Get()) b->DropThisBlock();
}
