// Signal<Args...>: the game's multicast event, both the static channels ("Level::endThisLevel")
// and the per-object events. Subscriptions are (target, method) pairs held weakly by the
// target's ObjectId: a destroyed target is never called. A publication reads the list once
// at its start (a copy-on-write list, so it allocates nothing); what handlers change only
// affects later publications. A handler that throws ends the publication and the exception
// reaches the publisher. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "game/flow/signal_trace.h"
#include "host/core/object.h"

namespace game::detail {

// One unique address per bound method: how Unsubscribe tells methods apart.
template <auto Method>
struct MethodTag {
  static constexpr char tag = 0;
};

// A list shared by a channel and the publications running over it; the counter is plain
// because everything happens on the main thread.
template <class Item>
struct SharedList {
  std::uint32_t refs = 1;
  std::vector<Item> items;
};

}  // namespace game::detail

template <class... Args>
class Signal {
 public:
  Signal() = default;
  /// A static channel, named as the trace shows it ("Class::field").
  explicit constexpr Signal(const char* name) : name_(name) {}
  /// A copied object's events start empty, as a new instance's do.
  Signal(const Signal& other) : name_(other.name_) {}
  Signal& operator=(const Signal&) { return *this; }
  ~Signal() { Release(list_); }

  template <auto Method, class T>
  void Subscribe(T& target) {
    Subscription s{static_cast<void*>(&target), IdOf(target), &Thunk<Method, T>, &game::detail::MethodTag<Method>::tag};
    std::vector<Subscription>& items = Mutable();
    if (items.size() >= pruneAt_) Prune(items);
    items.push_back(s);
  }
  template <auto Method, class T>
  void Subscribe(T* target) {
    Subscribe<Method>(*target);
  }

  /// Removes the last subscription of this target and method; none is no change.
  template <auto Method, class T>
  void Unsubscribe(T& target) {
    if (!list_) return;
    const void* key = &game::detail::MethodTag<Method>::tag;
    const void* address = static_cast<void*>(&target);
    const std::vector<Subscription>& view = list_->items;
    for (std::size_t i = view.size(); i-- > 0;) {
      if (view[i].target == address && view[i].method == key && view[i].id == IdOf(target)) {
        std::vector<Subscription>& items = Mutable();
        items.erase(items.begin() + static_cast<std::ptrdiff_t>(i));
        return;
      }
    }
  }
  template <auto Method, class T>
  void Unsubscribe(T* target) {
    Unsubscribe<Method>(*target);
  }

  void Publish(Args... args) {
    if (game::SignalTrace::Active()) [[unlikely]]
      Trace(args...);
    List* list = list_;
    if (!list) return;
    ++list->refs;
    struct Hold {
      List* list;
      ~Hold() { Release(list); }
    } hold{list};
    for (const Subscription& s : list->items) {
      // Null ids belong to targets outside the registry (plain objects in tests): always alive.
      if (!s.id.IsNull() && !host::ObjectRegistry::IsAlive(s.id)) continue;
      s.call(s.target, args...);
    }
  }

  const char* name() const { return name_; }
  /// Subscriptions whose targets are still alive.
  std::size_t SubscriberCount() const {
    if (!list_) return 0;
    std::size_t n = 0;
    for (const Subscription& s : list_->items)
      if (s.id.IsNull() || host::ObjectRegistry::IsAlive(s.id)) ++n;
    return n;
  }

 private:
  struct Subscription {
    void* target;
    host::ObjectId id;
    void (*call)(void*, Args...);
    const void* method;
  };
  using List = game::detail::SharedList<Subscription>;

  // Out of line and cold, taking its own copies: a publication that is not traced then keeps
  // its arguments in registers.
  [[gnu::cold, gnu::noinline]] void Trace(Args... args) const {
    if (name_) game::SignalTrace::Record(name_, args...);
  }

  template <auto Method, class T>
  static void Thunk(void* target, Args... args) {
    (static_cast<T*>(target)->*Method)(args...);
  }

  template <class T>
  static host::ObjectId IdOf(const T& target) {
    if constexpr (std::is_base_of_v<host::Object, T>) {
      return static_cast<const host::Object&>(target).Id();
    } else if constexpr (std::is_polymorphic_v<T>) {
      // Given through an interface: the object behind it may still be a host object.
      const auto* object = dynamic_cast<const host::Object*>(&target);
      return object ? object->Id() : host::ObjectId{};
    } else {
      return {};
    }
  }

  static void Release(List* list) {
    if (list && --list->refs == 0) delete list;
  }

  // Copies the list first if a publication is reading it.
  std::vector<Subscription>& Mutable() {
    if (!list_) {
      list_ = new List;
    } else if (list_->refs > 1) {
      List* copy = new List{1, list_->items};
      --list_->refs;
      list_ = copy;
    }
    return list_->items;
  }

  // Drops subscriptions of destroyed targets; amortised so a long run's channels stay small.
  void Prune(std::vector<Subscription>& items) {
    std::erase_if(items, [](const Subscription& s) { return !s.id.IsNull() && !host::ObjectRegistry::IsAlive(s.id); });
    pruneAt_ = items.size() * 2 < 16 ? 16 : items.size() * 2;
  }

  const char* name_ = nullptr;
  List* list_ = nullptr;
  std::size_t pruneAt_ = 16;
};
