#include "content/level/glass.h"

#include <algorithm>
#include <string>
#include <vector>

#include "content/detail/build_kit.h"
#include "content/detail/figures.h"
#include "game/objects/glass.h"
#include "game/shared/layers.h"
#include "host/fx/mesh_renderer.h"
#include "host/physics/collider.h"
#include "host/physics/rigidbody.h"

namespace content {
namespace {

using host::Vec3;

// Deep enough that a fast shot cannot step over the pane between two physics steps.
constexpr float kPaneDepth = 0.8f;

Glass& AddPane(host::Scene& scene, host::GameObject& root, const GlassPaneData& data) {
  host::GameObject& pane = scene.CreateObject("GlassPane", &root.node());
  pane.node().SetLocalPosition(data.position);
  pane.node().SetLocalEulerAngles(data.rotation);
  pane.node().SetLocalScale(data.size);
  host::MeshRenderer& mesh = pane.AddComponent<host::MeshRenderer>(host::MeshShape::Box, detail::palette::kGlass);
  // The node carries the pane's size, so the collider's depth is a part of it.
  host::BoxCollider& box = pane.AddComponent<host::BoxCollider>();
  box.SetSize({1.0f, 1.0f, std::max(1.0f, kPaneDepth / data.size.z)});
  Glass& glass = pane.AddComponent<Glass>();
  glass.thisCollider = &box;
  glass.thisMesh = &mesh;
  return glass;
}

void AddShards(host::Scene& scene, host::GameObject& root, Glass& glass, int index, const GlassPaneData& data) {
  const int cols = data.shardColumns, rows = data.shardRows;
  if (cols <= 0 || rows <= 0) return;
  // The shards wait beside the pane, in an unscaled node of the same pose.
  host::GameObject& shards = detail::Child(scene, root, "GlassShards-" + std::to_string(index), data.position);
  shards.node().SetLocalEulerAngles(data.rotation);
  const Vec3 piece(data.size.x / static_cast<float>(cols), data.size.y / static_cast<float>(rows), data.size.z);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) {
      const Vec3 at(-0.5f * data.size.x + (static_cast<float>(c) + 0.5f) * piece.x,
                    -0.5f * data.size.y + (static_cast<float>(r) + 0.5f) * piece.y, 0.0f);
      host::GameObject& shard = detail::Child(scene, shards, "Shard", at);
      shard.SetLayer(game::layers::kDebris);
      shard.node().SetLocalScale(piece * 0.92f);
      shard.AddComponent<host::MeshRenderer>(host::MeshShape::Box, detail::palette::kGlass);
      shard.AddComponent<host::BoxCollider>();
      host::Rigidbody& body = shard.AddComponent<host::Rigidbody>();
      // Heavy enough that a shot's push of 500 throws it at a few units a second.
      body.SetMass(4.0f);
      shard.SetActive(false);
      glass.shards.emplace_back(&body);
    }
}

}  // namespace

void BuildGlass(host::Scene& scene, host::GameObject& root, const LevelData& data) {
  std::vector<Glass*> panes;
  panes.reserve(data.glassPanes.size());
  for (const GlassPaneData& g : data.glassPanes) panes.push_back(&AddPane(scene, root, g));
  for (std::size_t i = 0; i < panes.size(); ++i)
    AddShards(scene, root, *panes[i], static_cast<int>(i), data.glassPanes[i]);
}

}  // namespace content
