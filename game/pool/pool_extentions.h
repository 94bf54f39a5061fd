// PoolExtentions: the three operations on a store, a list of ready-made inactive copies of
// one template, each an object of its own under the store's home node. The top of the store
// is the end of the list: the item returned last is handed out next. A store that holds 3 or
// fewer items grows by 20 copies of its first item before it hands one out. The operations
// keep no state; the caller owns the list, the scene owns the copies.
#pragma once

#include <algorithm>
#include <vector>

#include "host/core/game_object.h"
#include "host/core/node.h"
#include "host/core/ref.h"
#include "host/core/scene.h"
#include "host/math/types.h"

class PoolExtentions {
 public:
  PoolExtentions() = delete;

  static constexpr int kGrowthThreshold = 3;
  static constexpr int kGrowthStep = 20;

  template <class T>
  using Store = std::vector<host::Ref<T>>;

  /// Adds count inactive copies of component's object under parent. A missing template or
  /// list, a template that is itself an item of the list, or a count of 0 or less adds nothing.
  template <class T>
  static void SpawnAndStore(T* component, Store<T>* list, int count, host::Node* parent) {
    if (!list || !component) return;
    if (std::find(list->begin(), list->end(), host::Ref<T>(component)) != list->end()) return;
    if (count <= 0) return;
    list->reserve(list->size() + static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) list->push_back(Copy(*component, parent));
  }

  /// Hands out the top item, active at position; null from an empty store, which has no
  /// first item to grow from.
  template <class T>
  static T* GetFromStore(Store<T>& list, const host::Vec3& position, host::Node* home) {
    if (static_cast<int>(list.size()) <= kGrowthThreshold && !list.empty()) {
      // Copies are made from the bottom item as it is now, not from the original template.
      T* first = list.front().Get();
      if (first) {
        list.reserve(list.size() + kGrowthStep);
        for (int i = 0; i < kGrowthStep; ++i) list.push_back(Copy(*first, home));
      }
    }
    while (!list.empty()) {
      T* item = list.back().Get();
      list.pop_back();
      if (!item) continue;  // destroyed behind the pool's back: forget it
      item->node().SetPosition(position);
      item->gameObject().SetActive(true);
      return item;
    }
    return nullptr;
  }

  /// Takes an item back: inactive, under home at its origin, on top of the store. The list is
  /// not searched; callers return each item once per hand-out.
  template <class T>
  static void ReturnToStore(T* component, Store<T>& list, host::Node* home) {
    if (!component) return;
    component->gameObject().SetActive(false);
    host::Node& node = component->node();
    node.SetParent(home, false);
    node.SetLocalPosition(host::Vec3(0.0f));
    node.SetLocalRotation(host::Quat(1.0f, 0.0f, 0.0f, 0.0f));
    list.push_back(host::Ref<T>(component));
  }

 private:
  template <class T>
  static host::Ref<T> Copy(const T& component, host::Node* parent) {
    host::GameObject& copy = host::Instantiate(component.gameObject(), parent);
    copy.SetActive(false);
    return host::Ref<T>(CopyOf(component, copy));
  }
  // The component in the copy that stands where `component` stood in its own object.
  template <class T>
  static T* CopyOf(const T& component, host::GameObject& copy) {
    const auto& original = component.gameObject().components();
    const auto& copied = copy.components();
    for (std::size_t i = 0; i < original.size() && i < copied.size(); ++i)
      if (original[i].get() == &component) return dynamic_cast<T*>(copied[i].get());
    return copy.GetComponent<T>();
  }
};
