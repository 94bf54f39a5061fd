// ComponentLifecycle (internal to the scene): one record a live component, kept by the scene
// the way a physics world keeps its body records, and the lifecycle steps that read and write
// them: Awake once, OnEnable/OnDisable as a component comes into and leaves the play, the start
// queue, the three frame passes, the list of live components and the list of those that draw. A component knows only
// the index of its record, and holds the one flag the frame passes read (in play or not), so a pass never reaches into
// the records; templates' components have none.
#pragma once

#include <cstdint>
#include <vector>

#include "host/core/routine_scheduler.h"

namespace host {
class Component;
class GameObject;
}  // namespace host

namespace host::detail {

inline constexpr std::uint32_t kNoSlot = ~0u;
// The bit of ComponentRecord::listed past the three frame phases': on the drawn list.
inline constexpr std::uint8_t kDrawnListed = 8;

struct ComponentRecord {
  Component* component = nullptr;     // null while the record is free
  std::uint64_t order = 0;            // place in creation order, which the frame passes follow
  std::uint32_t startSlot = kNoSlot;  // index in the start queue while queued
  std::uint32_t liveSlot = kNoSlot;   // index in the list of live components
  std::uint8_t listed = 0;            // the phase lists it is on, and kDrawnListed
  bool awoken = false;
  bool started = false;
};

class ComponentLifecycle {
 public:
  explicit ComponentLifecycle(RoutineScheduler& routines) : routines_(routines) {}
  ComponentLifecycle(const ComponentLifecycle&) = delete;
  ComponentLifecycle& operator=(const ComponentLifecycle&) = delete;

  /// Gives a component joining the live scene its record: the next place in creation order
  /// and the end of the live list. Awake and OnEnable are separate steps.
  void Join(Component& c);
  /// Runs Awake unless it ran.
  void Awake(Component& c);
  /// Brings the component in or out of the play as its switch and its object now say
  /// (OnEnable, OnDisable); an inactive object's routines are stopped.
  void Refresh(Component& c);
  bool IsLive(const Component& c) const;

  // The end-of-frame flush, in this order: Disable and Destroy for each dying component in
  // rounds, then Forget of all of them at once, once the rounds are over.
  void Disable(Component& c);
  void Destroy(Component& c);
  void Forget(const std::vector<GameObject*>& dying);

  /// Step 3 of the frame: Start of the components enabled since the last call.
  void RunStarts();
  void RunUpdates() { RunPass<0>(); }
  void RunLateUpdates() { RunPass<1>(); }
  void RunFixedUpdates() { RunPass<2>(); }
  /// Drops from the phase lists the components that left the play since the last prune.
  void PruneLists();

  const std::vector<Component*>& liveComponents() const;
  /// The components of a drawn kind that came into the play, in creation order. One that
  /// left it stays on, out of play, until the next prune.
  const std::vector<Component*>& drawnComponents() const { return drawn_; }
  /// Forgets every component without a callback, for the scene's teardown.
  void Clear();

 private:
  // The frame callbacks of one phase: the components whose class overrides it, once live and
  // started, in creation order. One that leaves the play stays on, skipped, until the next
  // prune. Only inserts change a list during its pass; they raise `grown`, and the pass then
  // finds its place again from the component it has just called.
  struct PhaseList {
    std::vector<Component*> items;
    bool grown = false;
  };

  void List(std::uint32_t record);
  void ListDrawn(std::uint32_t record);
  void InsertInOrder(std::vector<Component*>& list, Component& c, std::uint64_t order) const;
  std::uint64_t OrderOf(const Component& c) const;
  template <std::size_t Phase>
  void RunPass();
  void SqueezeLive() const;

  RoutineScheduler& routines_;
  // Callbacks may add components, so no reference into records_ is held across one.
  // Mutable for the live list's lazy squeeze, which renumbers liveSlot.
  mutable std::vector<ComponentRecord> records_;
  std::vector<std::uint32_t> freeRecords_;  // reused last freed first
  mutable std::vector<Component*> live_;    // creation order; null where destroyed
  mutable std::size_t liveHoles_ = 0;
  std::vector<std::uint32_t> startQueue_;  // records; kNoSlot where destroyed while queued
  PhaseList phaseLists_[3];                // Update, LateUpdate, FixedUpdate
  // The renderer's walk: a few hundred in play out of tens of thousands live (mostly pooled
  // copies put away). Kept like a phase list, but joined on OnEnable, not on Start, since a
  // component is drawn from the frame it comes into the play.
  std::vector<Component*> drawn_;
  bool listsStale_ = false;  // a listed component left the play since the last prune
  std::uint64_t lastOrder_ = 0;
};

}  // namespace host::detail
