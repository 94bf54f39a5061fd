/*
 * Turns the level file's block and structure records into scene objects. The file refers to blocks
 * and structures by index, so BuildBlocks keeps a pointer list for each in file order and uses it
 * to turn an index into the object made for it; the indices have to lie within those lists.
 * BlockColor works from the level data alone and needs nothing built.
 */
#include "content/level/blocks.h"

#include <algorithm>
#include <vector>

#include "content/detail/build_kit.h"
#include "content/detail/figures.h"
#include "game/objects/block.h"
#include "game/objects/block_color_changer.h"
#include "game/objects/destroyable.h"
#include "game/objects/structure.h"
#include "host/fx/mesh_renderer.h"
#include "host/physics/collider.h"
#include "host/physics/rigidbody.h"

namespace content {
namespace {

constexpr float kBlockDensity = 40.0f;  // mass per cubic unit

Block& AddBlock(host::Scene& scene, host::GameObject& root, const LevelData& data, int index) {
  const BlockData& b = data.blocks[static_cast<std::size_t>(index)];
  host::GameObject& go = scene.CreateObject(b.id, &root.node());
  go.node().SetLocalPosition(b.position);
  go.node().SetLocalEulerAngles(b.rotation);
  // The size is carried by the node's scale, so the box mesh and the collider are added without
  // dimensions of their own.
  go.node().SetLocalScale(b.size);
  host::MeshRenderer& mesh = go.AddComponent<host::MeshRenderer>(host::MeshShape::Box, BlockColor(data, index));
  go.AddComponent<host::BoxCollider>();
  host::Rigidbody& body = go.AddComponent<host::Rigidbody>();
  // Kinematic bodies ignore gravity, so the block stays where it is placed while the rest of the
  // level is built.
  body.SetKinematic(true);
  // A 2 x 1 x 0.5 block weighs 40; a 0.2 cube would come to 0.32 and is raised to 1, which also
  // keeps a flat block's mass above zero.
  body.SetMass(std::max(kBlockDensity * b.size.x * b.size.y * b.size.z, 1.0f));
  Block* block = nullptr;
  if (b.destroyable) {
    Destroyable& d = go.AddComponent<Destroyable>();
    d.renderer = &mesh;
    // A Destroyable is held as a Block from here on, so structures list both kinds alike.
    block = &d;
  } else {
    block = &go.AddComponent<Block>();
  }
  block->rigidbody = &body;
  return *block;
}

}  // namespace

// Destroyable wins over structure membership, and a block listed by several structures takes its
// colour from the first in file order.
host::Color BlockColor(const LevelData& data, int blockIndex) {
  const BlockData& b = data.blocks[static_cast<std::size_t>(blockIndex)];
  if (b.destroyable) {
    // The file's tint is an emission colour taken as written; its hue, brightened, reads as
    // the block's own.
    const host::Vec3 tint(data.blockColor);
    const float strongest = std::max({tint.x, tint.y, tint.z});
    // A black tint has no hue and would divide by zero below.
    if (!(strongest > 0.0f)) return detail::palette::kDestroyable;
    // A tint of (0.5, 0.25, 0) becomes (1, 0.6, 0.2), and so does (4, 2, 0): only the ratio
    // between channels counts.
    return host::Color(tint / strongest * 0.8f + host::Vec3(0.2f), 1.0f);
  }
  for (std::size_t s = 0; s < data.structures.size(); ++s) {
    const std::vector<int>& blocks = data.structures[s].blocks;
    for (std::size_t k = 0; k < blocks.size(); ++k)
      if (blocks[k] == blockIndex) return detail::palette::Structure(static_cast<int>(s), static_cast<int>(k));
  }
  return data.groundColor.value_or(detail::palette::kGround);
}

void BuildBlocks(host::Scene& scene, host::GameObject& root, const LevelData& data) {
  BlockColorChanger& tint = detail::Child(scene, root, "BlockTint", host::Vec3(0.0f)).AddComponent<BlockColorChanger>();
  // Passed on exactly as the file has it; the brightening happens in BlockColor alone.
  tint.fallBlockColor = data.blockColor;

  std::vector<Block*> blocks;
  blocks.reserve(data.blocks.size());
  for (std::size_t i = 0; i < data.blocks.size(); ++i)
    blocks.push_back(&AddBlock(scene, root, data, static_cast<int>(i)));

  std::vector<Structure*> structures;
  structures.reserve(data.structures.size());
  for (const StructureData& s : data.structures) {
    Structure& structure = detail::Child(scene, root, s.id, host::Vec3(0.0f)).AddComponent<Structure>();
    structure.blocksToFall = s.blocksToFall;
    structure.structuresToFall = s.structuresToFall;
    for (int b : s.blocks) structure.blocks.emplace_back(blocks[static_cast<std::size_t>(b)]);
    // Keeps structures[i] matched to data.structures[i], which the linking loop below relies on.
    structures.push_back(&structure);
  }
  // References may point further down the file: fill them once every structure exists.
  for (std::size_t i = 0; i < data.structures.size(); ++i)
    for (int s : data.structures[i].structures)
      structures[i]->structures.emplace_back(structures[static_cast<std::size_t>(s)]);
}

}  // namespace content
