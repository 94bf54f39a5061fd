#include "game/objects/structure.h"

#include <vector>

#include "game/sound/sounds.h"

namespace {

// A collapse under way, one step per collapsing structure, innermost last. The loop in
// DropThisStructure delivers each announcement a handler at a time, so a structure that
// collapses inside one is pushed and taken next, exactly where a nested call would have run
// it, and a chain of any length costs no stack. Kept for the run: later collapses reuse it.
struct CollapseStep {
  host::Ref<Structure> structure;
  Signal<>::Walk walk;        // dropStructure first, then each block's fallBlock in turn
  std::size_t nextBlock = 0;  // blocks of the structure dropped so far
};

std::vector<CollapseStep>& Steps() {
  static std::vector<CollapseStep> steps;
  return steps;
}

}  // namespace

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
  game::Sounds::Play(game::SoundId::TowerDown, node().position());
  std::vector<CollapseStep>& steps = Steps();
  const bool loopRunning = !steps.empty();
  steps.push_back({host::Ref<Structure>(this), dropStructure.StartWalk(), 0});
  if (loopRunning) return;  // the loop further up the stack takes it next

  // A handler that throws ends the whole collapse, as it would end every nested publication.
  struct Clear {
    ~Clear() { Steps().clear(); }
  } clear;
  while (!steps.empty()) {
    // CallNext may push a step (and move the vector): nothing held across it.
    if (steps.back().walk.CallNext()) continue;
    CollapseStep& step = steps.back();
    Structure* structure = step.structure.Get();
    if (!structure || step.nextBlock >= structure->blocks.size()) {
      steps.pop_back();
      continue;
    }
    // Blocks that fell before fall again: shrunk and counted once more, as the game has it.
    if (Block* b = structure->blocks[step.nextBlock++].Get()) {
      b->Fall();
      step.walk = b->fallBlock.StartWalk();
    }
  }
}
