// Object: the base of everything the registry names (GameObjects, Nodes, Components).
// The registry maps ObjectIds to live objects; it owns nothing. An object gets its id when
// constructed (a copy gets a new id) and loses it when destroyed, at which point every
// destruction listener hears of it, so dispatch sets and signals can forget it.
#pragma once

#include <cstdint>
#include <functional>

#include "host/core/object_id.h"

namespace host {

class Object {
 public:
  Object();
  Object(const Object&);             // a copy is a new object with a new id
  Object& operator=(const Object&);  // keeps this object's own id
  virtual ~Object();

  ObjectId Id() const { return id_; }

 private:
  ObjectId id_;
};

namespace detail {
struct RegistrySlot {
  Object* object = nullptr;
  std::uint32_t generation = 1;
};
// Read inline on every Ref access and signal delivery, so kept visible here.
struct RegistryView {
  static inline const RegistrySlot* slots = nullptr;
  static inline std::uint32_t count = 0;
};
}  // namespace detail

/// The table of live objects. Static: it lives for the whole run.
class ObjectRegistry {
 public:
  using DestroyListener = void (*)(ObjectId);

  static Object* Find(ObjectId id) {
    if (id.index >= detail::RegistryView::count) return nullptr;
    const detail::RegistrySlot& slot = detail::RegistryView::slots[id.index];
    return slot.generation == id.generation ? slot.object : nullptr;
  }
  static bool IsAlive(ObjectId id) { return Find(id) != nullptr; }
  static std::size_t LiveCount();

  /// Called for every object whose id dies, from ~Object: the derived parts are already gone,
  /// so a listener may compare ids and pointers but never touch the object. Listeners are kept
  /// for the run; layers above the core use this to learn of destruction.
  static void AddDestroyListener(DestroyListener listener);

 private:
  friend class Object;
  static ObjectId Register(Object* object);
  static void Unregister(ObjectId id);
};

}  // namespace host
