// Scene: owns every GameObject (live and template) and runs the frame loop, in this order:
//  1 input latched; 2 fixed steps (FixedUpdate, fixed-phase routines, physics step and its
//  callbacks); 3 Start of newly enabled components; 4 Update, then update-phase routines;
//  5 routines waiting for the next frame or for seconds; 6 LateUpdate, then late-phase
//  routines; 7 deferred destruction; 8 drawing; 9 routines waiting for the end of the frame.
// There is one current scene; Instantiate and Destroy act on it.
// The scene owns the object table and runs the frame; it keeps the components' lifecycle
// records in its ComponentLifecycle and their routines in its RoutineScheduler.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/core/detail/component_lifecycle.h"
#include "host/core/game_object.h"
#include "host/core/ref.h"
#include "host/core/routine.h"
#include "host/core/routine_scheduler.h"

namespace host {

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
  /// Every component in the live scene, in creation order, enabled or not. Components destroyed this frame leave at the
  /// end-of-frame flush. The flush only blanks their places; the first call after it squeezes the blanks out.
  const std::vector<Component*>& liveComponents() const;
  /// The components that draw (renderers, cameras, lights, the joystick) in creation order,
  /// as the renderer walks them: every one active and enabled is on it, and one that left the
  /// play this frame may still be (test isActiveAndEnabled).
  const std::vector<Component*>& drawnComponents() const;
  /// Finds a live root object by name, for tests and tools.
  GameObject* FindObject(const std::string& name) const;

 private:
  // Who calls what here: Component (its switch and routines), GameObject (a component
  // attached, SetActive) and Node (a watched node moved). None of them writes a field of ours.
  friend class Component;
  friend class GameObject;
  friend class Node;

  // Component lifecycle transitions.
  void OnAttached(Component& c);
  void RefreshTree(GameObject& root);
  void AwakeAndEnableTree(GameObject& root);
  detail::ComponentLifecycle& lifecycle() { return lifecycle_; }
  RoutineScheduler& routines() { return routines_; }
  void NoteMoved(const Node& node) { movedNodes_.push_back(node.Id()); }

  // The frame's steps (see the list at the top).
  void LatchInput();
  void RunFixedSteps();
  void RunUpdates();
  void ResumeFrameWaits();
  void RunLateUpdates();
  void Draw();
  void ResumeEndOfFrame();

  // Step 7, the end-of-frame flush: rounds of disabling and destroying (OnDestroy may
  // destroy more), then the dying are cut from the living, forgotten and freed.
  void FlushDestroyed();
  void CollectDestroyRound(std::vector<GameObject*>& dying, std::size_t& queued);
  void DisableAndDestroy(const std::vector<GameObject*>& dying, std::size_t first);
  static void CutFromTheLiving(const std::vector<GameObject*>& dying);
  void FreeObjects(std::vector<GameObject*>& dying);

  // Tree walks run foreign code, which may re-parent what is being walked, so each walk goes
  // over a snapshot of the subtree taken first. Snapshots nest (a callback may walk again),
  // and their buffers are kept, so a walk allocates nothing once warm.
  std::vector<GameObject*>& AcquireBuffer();
  std::vector<GameObject*>& AcquireSnapshot(GameObject& root);
  void ReleaseSnapshot() { --snapshotDepth_; }
  static void CollectSubtree(GameObject& root, std::vector<GameObject*>& out);
  GameObject& CloneTree(const GameObject& source, Node* parent, std::vector<std::pair<ObjectId, ObjectId>>& idMap);
  void JoinTree(GameObject& root);
  GameObject& AddObject(std::string name, bool isTemplate);
  void CompactObjects();

  // Declared before the lifecycle, which stops routines through it.
  RoutineScheduler routines_;
  detail::ComponentLifecycle lifecycle_{routines_};
  // Creation order; null where an object was freed, until enough are to compact.
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::size_t freedObjects_ = 0;
  std::vector<ObjectId> movedNodes_;  // watched nodes changed since the last take
  // Instantiate's buffers, kept between copies.
  std::vector<ObjectId*> copiedRefsSpare_;
  std::vector<std::pair<ObjectId, ObjectId>> idMapSpare_;
  std::vector<GameObject*> destroyQueue_;
  float fixedAccumulator_ = 0.0f;
  std::deque<std::vector<GameObject*>> snapshots_;  // a deque: growing it moves no buffer in use
  std::size_t snapshotDepth_ = 0;
  bool stepping_ = false;  // inside Step: a nested one is refused
};

/// Shorthands on the current scene.
inline GameObject& Instantiate(const GameObject& source, Node* parent = nullptr) {
  return Scene::Current().Instantiate(source, parent);
}
inline void Destroy(GameObject& object) { Scene::Current().Destroy(object); }

}  // namespace host
