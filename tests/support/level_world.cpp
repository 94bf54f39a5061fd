/*
 * Lays out a level under one template root, then turns it into live objects. The Add helpers all
 * build on Object, so what they make belongs to the template until Play copies it; Live then looks
 * up the copies by name. The guns are a separate live object, ready for Shoot before Play.
 */
#include "tests/support/level_world.h"

#include <stdexcept>

namespace test_support {
namespace {

// Depth first, parent before children, so with duplicate names the first in tree order wins.
host::GameObject* FindByName(host::GameObject& root, const std::string& name) {
  if (root.name() == name) return &root;
  for (host::Node* child : root.node().children())
    if (host::GameObject* found = FindByName(child->gameObject(), name)) return found;
  return nullptr;
}

}  // namespace

LevelWorld::LevelWorld() {
  template_ = &scene().CreateTemplate("Level");
  guns_ = &scene().CreateObject("Guns").AddComponent<Guns>();
}

Laser& LevelWorld::Shoot(host::Vec3 from, host::Vec3 to, float speed) {
  Laser* shot = combat_.pool().GetLaser(from, guns_, 0);
  if (!shot) throw std::runtime_error("the pool has no laser shot left");
  shot->laserSpeed = speed;
  shot->node().LookAt(to);
  return *shot;
}

host::GameObject& LevelWorld::Object(const std::string& name, host::Vec3 position, host::GameObject* parent) {
  host::GameObject& go = scene().CreateObject(name, &(parent ? *parent : *template_).node());
  go.node().SetLocalPosition(position);
  return go;
}

Block& LevelWorld::AddGround(float y, float extent) {
  // y is the centre of a slab 1 thick: the default -0.5 puts its top at 0.
  return AddBlock("Ground", {0.0f, y, 0.0f}, {extent, 1.0f, extent});
}

Structure& LevelWorld::AddStructure(const std::string& name, std::vector<Block*> blocks, int blocksToFall,
                                    std::vector<Structure*> structures, int structuresToFall) {
  Structure& s = Object(name).AddComponent<Structure>();
  // These point at template blocks; instantiating redirects them to the live copies.
  for (Block* b : blocks) s.blocks.emplace_back(b);
  for (Structure* other : structures) s.structures.emplace_back(other);
  s.blocksToFall = blocksToFall;
  s.structuresToFall = structuresToFall;
  return s;
}

host::BoxCollider& LevelWorld::AddTrigger(host::GameObject& go, host::Vec3 size) {
  auto& box = go.AddComponent<host::BoxCollider>();
  box.SetSize(size);
  box.SetTrigger(true);
  return box;
}

host::Rigidbody& LevelWorld::AddFaller(host::GameObject& go, host::Vec3 size) {
  auto& body = go.AddComponent<host::Rigidbody>();
  go.AddComponent<host::BoxCollider>().SetSize(size);
  return body;
}

host::GameObject& LevelWorld::Play() {
  // The template stays as it was. A second Play makes another copy, and live_ then follows the
  // newest.
  live_ = &host::Instantiate(*template_);
  return *live_;
}

host::GameObject& LevelWorld::Live(const std::string& name) {
  // The played level is searched first, so its objects win over others of the same name in the
  // scene. Before Play only the scene is searched.
  if (live_)
    if (host::GameObject* go = FindByName(*live_, name)) return *go;
  if (host::GameObject* go = scene().FindObject(name)) return *go;
  throw std::runtime_error("no live object named " + name);
}

}  // namespace test_support
