// Ref<T>: a weak reference to a host object by id. It reads as null once the object is
// destroyed; this is the game's "exists" test. Fields that name another object are Refs.
//
// While a tree is being copied (Instantiate), every Ref copied is recorded so the copy can
// be pointed at the copied objects afterwards; that is how references inside a template
// follow the copy while references to outside objects stay.
// A Ref that dies while the tree is still being copied (a temporary, or the old buffer of a
// growing vector) takes its address back out, so a component's copy constructor may build its
// Refs however it likes.
#pragma once

#include <cstddef>
#include <type_traits>
#include <vector>

#include "host/core/object.h"

namespace host {

/// Collects the ids of Refs copied while a tree is cloned. Only Instantiate sets it.
struct RefCollector {
  static inline std::vector<ObjectId*>* active = nullptr;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) : id_(object ? AsObject(object)->Id() : ObjectId{}) {}
  Ref(T& object) : id_(AsObject(&object)->Id()) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : id_(other.Id()) {
    Track();
  }
  Ref(const Ref& other) : id_(other.id_) { Track(); }
  Ref& operator=(const Ref& other) {
    id_ = other.id_;
    Track();
    return *this;
  }
  ~Ref() {
    if (RefCollector::active) Untrack();
  }

  /// The object, or nullptr once it has been destroyed.
  T* Get() const {
    Object* object = ObjectRegistry::Find(id_);
    return static_cast<T*>(object);  // the id was taken from a T, and a copy keeps the type
  }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }

  ObjectId Id() const { return id_; }
  bool operator==(const Ref& other) const { return id_ == other.id_; }

 private:
  static const Object* AsObject(const T* object) { return static_cast<const Object*>(object); }
  void Track() {
    if (RefCollector::active && !id_.IsNull()) RefCollector::active->push_back(&id_);
  }
  void Untrack() {
    std::vector<ObjectId*>& tracked = *RefCollector::active;
    std::erase(tracked, &id_);
  }

  ObjectId id_;
};

}  // namespace host
