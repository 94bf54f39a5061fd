/*
 * Drives components from Awake to OnDestroy through records found by slot index. Refresh brings a
 * component into play and queues its first Start; RunStarts then puts it on the phase lists that
 * RunPass walks. Leaving play only clears live_ and marks the lists stale, and PruneLists removes
 * the entries later. Forget frees records last, because pruning still reads them.
 */
#include "host/core/detail/component_lifecycle.h"

#include <algorithm>

#include "host/core/component.h"
#include "host/core/game_object.h"

namespace host::detail {

void ComponentLifecycle::Join(Component& c) {
  std::uint32_t slot;
  if (freeRecords_.empty()) {
    slot = static_cast<std::uint32_t>(records_.size());
    records_.emplace_back();
  } else {
    slot = freeRecords_.back();
    freeRecords_.pop_back();
    records_[slot] = ComponentRecord{};
  }
  ComponentRecord& record = records_[slot];
  record.component = &c;
  // Order comes from a counter, not the slot, so a component given a reused low slot still sorts
  // after older ones.
  record.order = ++lastOrder_;
  record.liveSlot = static_cast<std::uint32_t>(live_.size());
  live_.push_back(&c);
  c.SetRecord(slot);
}

bool ComponentLifecycle::IsLive(const Component& c) const { return c.record() != kNoSlot && c.live_; }

void ComponentLifecycle::Awake(Component& c) {
  ComponentRecord& record = records_[c.record()];
  if (record.awoken) return;
  // Set before the callback, so a nested call cannot run Awake twice.
  record.awoken = true;
  c.Awake();
}

void ComponentLifecycle::Refresh(Component& c) {
  const std::uint32_t slot = c.record();
  if (slot == kNoSlot) return;  // its object is being freed
  const GameObject& owner = c.gameObject();
  ComponentRecord& record = records_[slot];
  const bool wanted = c.enabled() && record.awoken && owner.activeInHierarchy() && !owner.dying();
  if (wanted && !c.live_) {
    // State and lists are settled before OnEnable: if it disables the component, the nested
    // Refresh sees it live and runs OnDisable.
    c.live_ = true;
    if (c.drawn()) ListDrawn(slot);
    // A component that has started goes straight back to its phase lists. Otherwise it is queued
    // once: switched off and on while queued, it keeps its place.
    if (record.started) {
      List(slot);
    } else if (record.startSlot == kNoSlot) {
      record.startSlot = static_cast<std::uint32_t>(startQueue_.size());
      startQueue_.push_back(slot);
    }
    c.OnEnable();
  } else if (!wanted && c.live_) {
    c.live_ = false;
    if (record.listed) listsStale_ = true;
    c.OnDisable();
  }
  // Disabling just the component leaves its routines running; only an inactive object stops them.
  if (!owner.activeInHierarchy()) routines_.StopAllOf(c.Id());
}

void ComponentLifecycle::Disable(Component& c) {
  if (!c.live_) return;
  c.live_ = false;
  if (records_[c.record()].listed) listsStale_ = true;
  c.OnDisable();
}

void ComponentLifecycle::Destroy(Component& c) {
  if (records_[c.record()].awoken) c.OnDestroy();
  routines_.StopAllOf(c.Id());
}

void ComponentLifecycle::Forget(const std::vector<GameObject*>& dying) {
  for (const GameObject* o : dying)
    for (const auto& c : o->components()) {
      const ComponentRecord& record = records_[c->record()];
      // Blanked, not erased, so the queue indexes held in other records stay right.
      if (record.startSlot != kNoSlot) startQueue_[record.startSlot] = kNoSlot;
      live_[record.liveSlot] = nullptr;
      ++liveHoles_;
    }
  // Squeezing walks the whole list, so it waits until holes are the majority: 100 holes trigger it
  // only below 200 entries.
  if (liveHoles_ > 64 && liveHoles_ * 2 > live_.size()) SqueezeLive();
  // None of them is live, so the prune takes every one off the phase lists before its record goes.
  PruneLists();
  for (const GameObject* o : dying)
    for (const auto& c : o->components()) {
      const std::uint32_t slot = c->record();
      records_[slot] = ComponentRecord{};
      freeRecords_.push_back(slot);
      c->SetRecord(kNoSlot);
    }
}

const std::vector<Component*>& ComponentLifecycle::liveComponents() const {
  // Callers therefore never meet a null entry.
  if (liveHoles_ > 0) SqueezeLive();
  return live_;
}

void ComponentLifecycle::SqueezeLive() const {
  std::erase(live_, nullptr);
  // Forget finds entries by liveSlot, so each one must follow its component's new position.
  for (std::size_t i = 0; i < live_.size(); ++i) records_[live_[i]->record()].liveSlot = static_cast<std::uint32_t>(i);
  liveHoles_ = 0;
}

std::uint64_t ComponentLifecycle::OrderOf(const Component& c) const { return records_[c.record()].order; }

void ComponentLifecycle::List(std::uint32_t slot) {
  Component* component = records_[slot].component;
  const std::uint64_t order = records_[slot].order;
  const std::uint8_t phases = component->phases();
  for (std::size_t phase = 0; phase < 3; ++phase) {
    const auto bit = static_cast<std::uint8_t>(1u << phase);
    // The listed bit prevents a second entry when a component left play and returned before a
    // prune.
    if (!(phases & bit) || (records_[slot].listed & bit)) continue;
    records_[slot].listed |= bit;
    PhaseList& list = phaseLists_[phase];
    InsertInOrder(list.items, *component, order);
    list.grown = true;
  }
}

void ComponentLifecycle::ListDrawn(std::uint32_t slot) {
  ComponentRecord& record = records_[slot];
  if (record.listed & kDrawnListed) return;  // left the play and came back before a prune
  record.listed |= kDrawnListed;
  InsertInOrder(drawn_, *record.component, record.order);
}

void ComponentLifecycle::InsertInOrder(std::vector<Component*>& list, Component& c, std::uint64_t order) const {
  // Mostly the newest component, which goes at the end.
  auto at = list.end();
  // With orders 3, 7, 9 listed, adding 5 finds 9 at the back, searches, and inserts before 7.
  if (!list.empty() && OrderOf(*list.back()) > order)
    at = std::upper_bound(list.begin(), list.end(), order,
                          [this](std::uint64_t o, const Component* other) { return o < OrderOf(*other); });
  list.insert(at, &c);
}

void ComponentLifecycle::PruneLists() {
  if (!listsStale_) return;
  for (std::size_t phase = 0; phase < 3; ++phase) {
    const auto bit = static_cast<std::uint8_t>(1u << phase);
    std::erase_if(phaseLists_[phase].items, [this, bit](const Component* c) {
      if (c->live_) return false;
      // Cleared together with the removal; a bit left set would make List skip the component when
      // it returns.
      records_[c->record()].listed &= static_cast<std::uint8_t>(~bit);
      return true;
    });
  }
  std::erase_if(drawn_, [this](const Component* c) {
    if (c->live_) return false;
    records_[c->record()].listed &= static_cast<std::uint8_t>(~kDrawnListed);
    return true;
  });
  listsStale_ = false;
}

template <std::size_t Phase>
void ComponentLifecycle::RunPass() {
  // The cursor, the items and their count stay in registers; a callback can change the list
  // only by inserting (prunes wait for the end of the frame), which raises `grown`.
  PhaseList& list = phaseLists_[Phase];
  list.grown = false;
  Component* const* items = list.items.data();
  std::size_t count = list.items.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component* c = items[i];
    // Components that left play, even during this pass, stay listed until a prune and are skipped
    // here.
    if (!c->live_) continue;
    if constexpr (Phase == 0) c->Update();
    if constexpr (Phase == 1) c->LateUpdate();
    if constexpr (Phase == 2) c->FixedUpdate();
    if (list.grown) [[unlikely]] {
      // Whatever joined before c pushed it on; whatever joined after it is called this pass.
      list.grown = false;
      // The insert may have moved the storage. If c was at 2 and an older component went in before
      // it, c is now at 3; i follows it there, so c is not called twice.
      items = list.items.data();
      count = list.items.size();
      while (i < count && items[i] != c) ++i;
    }
  }
}

// The header's inline Run methods call these from other source files, while the template body is
// visible only here.
template void ComponentLifecycle::RunPass<0>();
template void ComponentLifecycle::RunPass<1>();
template void ComponentLifecycle::RunPass<2>();

void ComponentLifecycle::RunStarts() {
  // Fixed before the loop: components queued by a Start wait for the next call.
  const std::size_t n = startQueue_.size();
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint32_t slot = startQueue_[i];
    if (slot == kNoSlot) continue;  // destroyed while queued
    ComponentRecord& record = records_[slot];
    // Cleared even when the component is out of play, so that a later Refresh can queue it again.
    record.startSlot = kNoSlot;
    if (record.component->live_ && !record.started) {
      // Marked and listed before Start runs, so a Start that switches its component off and on
      // does not queue it again.
      record.started = true;
      List(slot);
      records_[slot].component->Start();
    }
  }
  // Entries added meanwhile slide down by n, and their startSlot must follow: with n = 3, the one
  // at index 3 moves to 0.
  startQueue_.erase(startQueue_.begin(), startQueue_.begin() + static_cast<std::ptrdiff_t>(n));
  for (std::size_t i = 0; i < startQueue_.size(); ++i)  // queued by those Starts
    if (startQueue_[i] != kNoSlot) records_[startQueue_[i]].startSlot = static_cast<std::uint32_t>(i);
}

void ComponentLifecycle::Clear() {
  for (PhaseList& list : phaseLists_) list.items.clear();
  drawn_.clear();
  live_.clear();
  startQueue_.clear();
}

}  // namespace host::detail
