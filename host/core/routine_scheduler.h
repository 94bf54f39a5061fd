// RoutineScheduler: owns every running routine of one scene and resumes each when its wait is
// over. Two kinds: a component's routines (owned by its ObjectId, started at once, ended with
// their owner) and the dispatcher's endless ownerless ones, resumed once per pass of their
// phase. The scene decides when each kind of wait is resumed; this class only keeps them.
#pragma once

#include <cstdint>
#include <vector>

#include "host/core/object_id.h"
#include "host/core/routine.h"

namespace host {

/// The main-thread dispatcher's phases, in which endless routines run once per pass.
enum class DispatchPhase { Update, FixedUpdate, LateUpdate };

class RoutineScheduler {
 public:
  RoutineScheduler() = default;
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;
  ~RoutineScheduler() { Clear(); }

  /// Takes over a routine owned by a live object and runs it now up to its first wait.
  RoutineHandle Start(Routine routine, ObjectId owner);
  /// Takes over an endless ownerless routine, first resumed by the next pass of its phase.
  void StartPhaseRoutine(DispatchPhase phase, Routine routine);

  /// Ends a routine; one on the stack ends when it next suspends. Stale handles are ignored.
  void Stop(RoutineHandle handle);
  void StopAllOf(ObjectId owner);

  /// Resumes the owned routines due under this kind of wait, in the order they were started.
  void ResumeWaiting(RoutineWait kind);
  /// Resumes each dispatcher routine of this phase once.
  void RunPhase(DispatchPhase phase);
  /// Drops the slots of ended routines (never during a resume).
  void Compact();

  /// Destroys every routine frame at once, without resuming any.
  void Clear();

 private:
  struct Slot {
    Routine::Handle handle;
    ObjectId owner;  // null for dispatcher routines
    std::uint64_t id = 0;
    long long waitFrame = 0;
    double resumeAt = 0.0;
    DispatchPhase phase = DispatchPhase::Update;
    bool phaseRoutine = false;
    bool running = false;
    bool stopped = false;
    RoutineWait counted = RoutineWait::None;  // the wait it is counted under while suspended
  };
  // How many unended routines an owner has, by the owner's registry index; the generation
  // tells a count of the slot's current tenant from one left by an earlier tenant.
  struct OwnerCount {
    std::uint32_t generation = 0;
    std::uint32_t count = 0;
  };

  void Resume(std::vector<Slot>& list, std::size_t index);
  void End(Slot& slot);
  void StopSlot(Slot& slot);
  OwnerCount* CountOf(ObjectId owner);

  // Owned routines by id (started in order, compacted in order), and the dispatcher's endless
  // ones apart, so each pass scans only its own kind. Suspended owned routines are counted by
  // what they wait for: a wait nobody is in costs a frame no scan.
  std::vector<Slot> routines_;
  std::vector<Slot> phaseRoutines_;
  std::vector<OwnerCount> owners_;
  std::uint32_t waiting_[4] = {};  // by RoutineWait
  std::uint64_t lastId_ = 0;
  bool dirty_ = false;
};

}  // namespace host
