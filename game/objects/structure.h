// Structure: a group of blocks that collapses as one. It counts the falls of its own blocks
// and the collapses of the structures it lists; reaching either threshold collapses it once:
// dropStructure first (so the structures counting on it hear before its blocks move), then
// every one of its blocks falls. A collapse spreads to the structures that list this one,
// never to those it lists. A collapse passed down a chain runs in a loop of its own, not
// nested calls, so a chain of any length falls on a small stack, in the nested calls' order.
// Blocks and structures are named by Ref; the level owns them.
#pragma once

#include <vector>

#include "game/flow/signal.h"
#include "game/objects/block.h"
#include "host/core/component.h"
#include "host/core/ref.h"

class Structure : public host::Component {
 public:
  HOST_COMPONENT(Structure)

  /// Published once, when the structure collapses.
  Signal<> dropStructure;
  int blocksToFall = 1;
  std::vector<host::Ref<Block>> blocks;
  int structuresToFall = 1;
  std::vector<host::Ref<Structure>> structures;

 private:
  int _fallenBlocks = 0;
  int _fallenStructures = 0;
  bool _dropped = false;

 public:
  int fallenBlocks() const { return _fallenBlocks; }
  int fallenStructures() const { return _fallenStructures; }
  bool dropped() const { return _dropped; }

  void Awake() override;

 private:
  void DropBlock();
  void DropStruct();
  void DropThisStructure();
};
