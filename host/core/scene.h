// Scene: owns every GameObject (live and template) and runs the frame loop, in this order:
//  1 input latched; 2 fixed steps (FixedUpdate, fixed-phase routines, physics step and its
//  callbacks); 3 Start of newly enabled components; 4 Update, then update-phase routines;
//  5 routines waiting for the next frame or for seconds; 6 LateUpdate, then late-phase
//  routines; 7 deferred destruction; 8 drawing; 9 routines waiting for the end of the frame.
// There is one current scene; Instantiate and Destroy act on it.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/core/game_object.h"
#include "host/core/ref.h"
#include "host/core/routine.h"

namespace host {

/// The main-thread dispatcher's phases, in which endless routines run once per pass.
enum class DispatchPhase { Update, FixedUpdate, LateUpdate };

class Scene {
 public:
  Scene();
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  /// The scene Instantiate and Destroy act on: the most recently constructed live one.
  static Scene& Current();
  static bool HasCurrent();

  /// A live object, under parent if one is given (a template parent makes it part of that template).
  GameObject& CreateObject(std::string name, Node* parent = nullptr);
  /// The root of a new template: kept outside the play until instantiated.
  GameObject& CreateTemplate(std::string name);

  /// Copies a tree (a template or a live object) into the scene under parent, keeping its
  /// local pose. Refs inside the tree are pointed at the copies; then Awake and OnEnable run.
  GameObject& Instantiate(const GameObject& source, Node* parent = nullptr);
  /// Marks an object and its children; they go at the end of the frame (step 7).
  void Destroy(GameObject& object);

  /// Runs one frame with the given real frame time.
  void Step(float frameSeconds);

  /// Starts an endless ownerless routine resumed once per pass of a phase.
  void StartPhaseRoutine(DispatchPhase phase, Routine routine);

  // Hooks set by the layers above the core (input, physics, drawing).
  std::function<void()> latchInput;
  std::function<void(float)> physicsStep;  // steps the world and delivers its callbacks
  std::function<void()> draw;

  /// Appends the watched nodes (Node::AddWatch) whose world pose changed since the last call,
  /// each once, in the order they first changed.
  void TakeMovedNodes(std::vector<Node*>& out);

  /// Live objects in creation order (templates excluded).
  std::size_t liveObjectCount() const;
  /// Every component in the live scene, in creation order, enabled or not (the window walks
  /// them to draw). Components destroyed this frame leave at the end-of-frame flush. The flush
  /// only blanks their places; the first call after it squeezes the blanks out.
  const std::vector<Component*>& liveComponents() const;
  /// Finds a live root object by name, for tests and tools.
  GameObject* FindObject(const std::string& name) const;

 private:
  friend class Component;
  friend class GameObject;
  friend class Node;

  struct RoutineSlot {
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

  // Component lifecycle transitions.
  void OnAttached(Component& c);
  void RefreshLive(Component& c);
  void RefreshTree(GameObject& root);
  void AwakeAndEnableTree(GameObject& root);

  // Routines.
  RoutineHandle AddRoutine(Routine routine, ObjectId owner, bool phaseRoutine, DispatchPhase phase);
  void Resume(std::vector<RoutineSlot>& list, std::size_t slotIndex);
  void StopRoutine(RoutineHandle handle);
  void StopRoutinesOf(Component& owner);
  void EndRoutine(RoutineSlot& slot);
  void ResumeWaiting(RoutineWait kind);
  void RunPhaseRoutines(DispatchPhase phase);
  void CompactRoutines();

  void RunStarts();
  void FlushDestroyed();

  // The frame callbacks of one phase: the components whose class overrides it, once live and
  // started, in creation order. One that leaves the play stays on, skipped, until the next
  // prune; a pass keeps its cursor here so a component rejoining mid-pass lands right.
  struct PhaseList {
    std::vector<Component*> items;
    std::size_t cursor = 0;
    bool running = false;
  };
  void List(Component& c);
  void PruneLists();
  template <std::size_t Phase>
  void RunPass();

  // Tree walks run foreign code, which may re-parent what is being walked, so each walk goes
  // over a snapshot of the subtree taken first. Snapshots nest (a callback may walk again),
  // and their buffers are kept, so a walk allocates nothing once warm.
  std::vector<GameObject*>& AcquireSnapshot(GameObject& root);
  void ReleaseSnapshot() { --snapshotDepth_; }
  static void CollectSubtree(GameObject& root, std::vector<GameObject*>& out);
  GameObject& CloneTree(const GameObject& source, Node* parent, std::vector<std::pair<ObjectId, ObjectId>>& idMap);
  GameObject& AddObject(std::string name, bool isTemplate);
  void CompactObjects();

  // Creation order; null where an object was freed, until enough are to compact.
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::size_t freedObjects_ = 0;
  mutable std::vector<Component*> components_;  // live ones, creation order; null where destroyed
  mutable std::size_t componentHoles_ = 0;
  void SqueezeComponents() const;
  PhaseList phaseLists_[3];  // Update, LateUpdate, FixedUpdate
  bool listsStale_ = false;  // a listed component left the play since the last prune
  std::uint64_t lastOrder_ = 0;
  std::vector<ObjectId> movedNodes_;  // watched nodes changed since the last take
  std::vector<Component*> startQueue_;  // null where a queued component was destroyed
  std::vector<GameObject*> destroyQueue_;
  // Components' routines by id (started in order, compacted in order), and the dispatcher's
  // endless ones apart, so each pass scans only its own kind. Suspended component routines
  // are counted by what they wait for: a wait nobody is in costs a frame no scan.
  std::vector<RoutineSlot> routines_;
  std::vector<RoutineSlot> phaseRoutines_;
  std::uint32_t waiting_[4] = {};  // by RoutineWait
  std::uint64_t lastRoutineId_ = 0;
  bool routinesDirty_ = false;
  float fixedAccumulator_ = 0.0f;
  std::deque<std::vector<GameObject*>> snapshots_;  // a deque: growing it moves no buffer in use
  std::size_t snapshotDepth_ = 0;
};

/// Shorthands on the current scene.
inline GameObject& Instantiate(const GameObject& source, Node* parent = nullptr) {
  return Scene::Current().Instantiate(source, parent);
}
inline void Destroy(GameObject& object) { Scene::Current().Destroy(object); }

}  // namespace host
