#include "host/core/object.h"

#include <cassert>
#include <vector>

namespace host {
namespace {

using Slot = detail::RegistrySlot;

// Room for a game's worth of objects from the start: the table is not copied as it grows,
// and the pages it does not reach are never touched.
constexpr std::size_t kReservedSlots = std::size_t{1} << 17;

struct Registry {
  Registry() {
    slots.reserve(kReservedSlots);
    slots.push_back(Slot{});  // slot 0 is never used: index 0 stays null-like
  }
  std::vector<Slot> slots;
  std::vector<std::uint32_t> freeList;
  std::vector<ObjectRegistry::DestroyListener> listeners;
  std::size_t live = 0;
};

Registry& Table() {
  static Registry table;
  return table;
}

}  // namespace

Object::Object() : id_(ObjectRegistry::Register(this)) {}
Object::Object(const Object&) : id_(ObjectRegistry::Register(this)) {}
Object& Object::operator=(const Object&) { return *this; }
Object::~Object() { ObjectRegistry::Unregister(id_); }

ObjectId ObjectRegistry::Register(Object* object) {
  Registry& t = Table();
  std::uint32_t index;
  if (!t.freeList.empty()) {
    index = t.freeList.back();
    t.freeList.pop_back();
  } else {
    index = static_cast<std::uint32_t>(t.slots.size());
    t.slots.push_back(Slot{});
    detail::RegistryView::slots = t.slots.data();
    detail::RegistryView::count = static_cast<std::uint32_t>(t.slots.size());
  }
  t.slots[index].object = object;
  ++t.live;
  return ObjectId{index, t.slots[index].generation};
}

void ObjectRegistry::Unregister(ObjectId id) {
  Registry& t = Table();
  assert(id.index < t.slots.size() && t.slots[id.index].generation == id.generation &&
         "an object is unregistered once, by its own destructor");
  for (DestroyListener listener : t.listeners) listener(id);
  Slot& slot = t.slots[id.index];
  slot.object = nullptr;
  ++slot.generation;
  if (slot.generation == 0) slot.generation = 1;  // wrapped: never hand out the null generation
  t.freeList.push_back(id.index);
  --t.live;
}

std::size_t ObjectRegistry::LiveCount() { return Table().live; }

void ObjectRegistry::AddDestroyListener(DestroyListener listener) { Table().listeners.push_back(listener); }

}  // namespace host
