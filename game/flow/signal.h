// Signal<Args...>: the game's multicast event, both the static channels ("Level::endThisLevel")
// and the per-object events. Subscriptions are (target, method) pairs held weakly by the
// target's ObjectId: a destroyed target is never called. A publication reads the list once
// at its start (a copy-on-write list, so it allocates nothing); what handlers change only
// affects later publications. A handler that throws ends the publication and the exception
// reaches the publisher. Main thread only.
//
// Unsubscribe is constant time: a small hash of (target, method) finds the newest such
// subscription, which is blanked in place (a publication skips it as it skips the destroyed);
// blanks are squeezed out once they make up half the list, and the destroyed once the list has
// doubled since they were last swept (a sweep asks the registry of every entry).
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
// because everything happens on the main thread. earlier[i] is the index of the subscription
// before items[i] with the same target and method, or kNoEarlier.
template <class Item>
struct SharedList {
  static constexpr std::uint32_t kNoEarlier = ~0u;
  std::uint32_t refs = 1;
  std::vector<Item> items;
  std::vector<std::uint32_t> earlier;
};

inline std::size_t MixKey(const void* target, const void* method) {
  std::uint64_t h =
      reinterpret_cast<std::uintptr_t>(target) ^ (reinterpret_cast<std::uintptr_t>(method) * 0x9e3779b97f4a7c15ULL);
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdULL;
  h ^= h >> 33;
  return static_cast<std::size_t>(h);
}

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
  ~Signal() {
    Release(list_);
    delete index_;
  }

  template <auto Method, class T>
  void Subscribe(T& target) {
    Subscription s{static_cast<void*>(&target), IdOf(target), &Thunk<Method, T>, &game::detail::MethodTag<Method>::tag};
    List& list = Mutable();
    if (list.items.size() >= pruneAt_) Prune(list);
    if ((used_ + 1) * 2 > Heads().size()) Rehash(list);
    Append(list, s);
  }
  template <auto Method, class T>
  void Subscribe(T* target) {
    Subscribe<Method>(*target);
  }

  /// Removes the last subscription of this target and method; none is no change.
  template <auto Method, class T>
  void Unsubscribe(T& target) {
    if (!list_) return;
    const void* method = &game::detail::MethodTag<Method>::tag;
    const void* address = static_cast<void*>(&target);
    if (!index_ || index_->heads.empty()) return;
    std::vector<std::uint32_t>& heads = index_->heads;
    const std::size_t slot = FindSlot(address, method);
    if (heads[slot] == kEmpty || heads[slot] == kGone) return;
    const host::ObjectId id = IdOf(target);
    // Newest first; an older one at this address can only be an object destroyed since.
    std::uint32_t later = kNoEarlier;
    std::uint32_t i = heads[slot] - 1;
    while (i != kNoEarlier && list_->items[i].id != id) {
      later = i;
      i = list_->earlier[i];
    }
    if (i == kNoEarlier) return;
    List& list = Mutable();
    const std::uint32_t before = list.earlier[i];
    if (later != kNoEarlier)
      list.earlier[later] = before;
    else if (before != kNoEarlier)
      heads[slot] = before + 1;
    else
      heads[slot] = kGone;
    list.items[i].id = kBlank;
    list.items[i].target = nullptr;
    ++blanks_;
    if (blanks_ >= 16 && blanks_ * 2 >= list.items.size()) Rehash(list);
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
  static constexpr std::uint32_t kNoEarlier = List::kNoEarlier;
  // Heads: 0 is an empty slot, kGone a slot whose key has no subscription left, else index + 1.
  static constexpr std::uint32_t kEmpty = 0;
  static constexpr std::uint32_t kGone = ~0u;
  // An unsubscribed entry's id: not null, and never alive (slot 0 of the registry is never used).
  static constexpr host::ObjectId kBlank{0, 1};

 public:
  /// One publication delivered a handler at a time: for handlers that publish again (a
  /// collapse passed down a chain of structures) to be driven by a loop of the publisher's own
  /// instead of the call stack. It reads the list once at its start, as Publish does.
  class Walk {
   public:
    Walk() = default;
    Walk(Walk&& other) noexcept : list_(other.list_), next_(other.next_) { other.list_ = nullptr; }
    Walk& operator=(Walk&& other) noexcept {
      if (this != &other) {
        Release(list_);
        list_ = other.list_;
        next_ = other.next_;
        other.list_ = nullptr;
      }
      return *this;
    }
    Walk(const Walk&) = delete;
    Walk& operator=(const Walk&) = delete;
    ~Walk() { Release(list_); }

    /// Calls the next handler whose target is alive; false once none is left.
    bool CallNext(Args... args) {
      while (list_ && next_ < list_->items.size()) {
        const Subscription& s = list_->items[next_++];
        if (!s.id.IsNull() && !host::ObjectRegistry::IsAlive(s.id)) continue;
        s.call(s.target, args...);
        return true;
      }
      return false;
    }

   private:
    friend class Signal;
    explicit Walk(List* list) : list_(list) {
      if (list_) ++list_->refs;
    }
    List* list_ = nullptr;
    std::size_t next_ = 0;
  };

  /// Starts a publication to be delivered through Walk::CallNext (traced as Publish is).
  Walk StartWalk(Args... args) {
    if (game::SignalTrace::Active()) [[unlikely]]
      Trace(args...);
    return Walk(list_);
  }

 private:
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
  List& Mutable() {
    if (!list_) {
      list_ = new List;
    } else if (list_->refs > 1) {
      List* copy = new List{1, list_->items, list_->earlier};
      --list_->refs;
      list_ = copy;
    }
    return *list_;
  }

  // The slot of (target, method) in the heads, or where it would go; the heads must not be empty.
  std::size_t FindSlot(const void* target, const void* method) const {
    if (!index_ || index_->heads.empty()) return 0;
    const std::vector<std::uint32_t>& heads = index_->heads;
    const std::size_t mask = heads.size() - 1;
    std::size_t gone = heads.size();
    for (std::size_t i = game::detail::MixKey(target, method) & mask;; i = (i + 1) & mask) {
      const std::uint32_t h = heads[i];
      if (h == kEmpty) return gone < heads.size() ? gone : i;
      if (h == kGone) {
        if (gone == heads.size()) gone = i;
        continue;
      }
      const Subscription& s = list_->items[h - 1];
      if (s.target == target && s.method == method) return i;
    }
  }

  // Appends s as the newest subscription of its target and method; heads has room.
  void Append(List& list, const Subscription& s) {
    const std::size_t slot = FindSlot(s.target, s.method);
    std::vector<std::uint32_t>& heads = Heads();
    const std::uint32_t h = heads[slot];
    list.earlier.push_back(h == kEmpty || h == kGone ? kNoEarlier : h - 1);
    if (h == kEmpty) ++used_;
    heads[slot] = static_cast<std::uint32_t>(list.items.size()) + 1;
    list.items.push_back(s);
  }

  // Rebuilds the heads with room for one more, dropping blanks; the order stays.
  void Rehash(List& list) {
    std::vector<std::uint32_t>& heads = Heads();
    std::vector<Subscription>& scratch = index_->scratch;
    std::size_t size = heads.size() < 16 ? 16 : heads.size();
    while (size < (list.items.size() + 1) * 2) size *= 2;
    heads.assign(size, kEmpty);
    used_ = 0;
    blanks_ = 0;
    scratch.swap(list.items);
    list.items.clear();
    list.earlier.clear();
    for (const Subscription& s : scratch)
      if (s.id != kBlank) Append(list, s);
    scratch.clear();
  }

  // Drops blanks and subscriptions of destroyed targets; amortised so a long run's channels
  // stay small and Unsubscribe stays constant time.
  void Prune(List& list) {
    std::erase_if(list.items,
                  [](const Subscription& s) { return !s.id.IsNull() && !host::ObjectRegistry::IsAlive(s.id); });
    Rehash(list);
    pruneAt_ = list.items.size() * 2 < 16 ? 16 : list.items.size() * 2;
  }

  // Made at the first subscription: a static channel holds no vector of its own, so it is
  // constant-initialised on every standard library (some have no constexpr vector).
  struct Index {
    std::vector<std::uint32_t> heads;   // open addressing over (target, method)
    std::vector<Subscription> scratch;  // for rehashing without allocating once grown
  };
  std::vector<std::uint32_t>& Heads() {
    if (!index_) index_ = new Index;
    return index_->heads;
  }

  const char* name_ = nullptr;
  List* list_ = nullptr;
  std::size_t pruneAt_ = 16;
  Index* index_ = nullptr;
  std::size_t used_ = 0;  // heads slots not empty (gone ones included)
  std::size_t blanks_ = 0;
};
