#include "host/core/scene.h"

#include <algorithm>
#include <cassert>
#include <string>
#include <utility>

#include "host/core/component.h"
#include "host/core/log.h"
#include "host/core/time.h"

namespace host {
namespace {

// Live scenes, newest last: the newest is the current one.
std::vector<Scene*>& Scenes() {
  static std::vector<Scene*> scenes;
  return scenes;
}

}  // namespace

Scene::Scene() { Scenes().push_back(this); }

Scene::~Scene() {
  routines_.Clear();
  lifecycle_.Clear();
  // Children first, so no node outlives the links the tree keeps to it.
  while (!objects_.empty()) objects_.pop_back();
  std::erase(Scenes(), this);
}

Scene& Scene::Current() {
  assert(!Scenes().empty() && "a Scene must exist before objects are made");
  return *Scenes().back();
}

bool Scene::HasCurrent() { return !Scenes().empty(); }

GameObject& Scene::AddObject(std::string name, bool isTemplate) {
  objects_.push_back(std::make_unique<GameObject>(*this, std::move(name), isTemplate));
  GameObject& object = *objects_.back();
  object.SetTableSlot(static_cast<std::uint32_t>(objects_.size() - 1));
  return object;
}

void Scene::CompactObjects() {
  std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return !o; });
  for (std::size_t i = 0; i < objects_.size(); ++i) objects_[i]->SetTableSlot(static_cast<std::uint32_t>(i));
  freedObjects_ = 0;
}

GameObject& Scene::CreateObject(std::string name, Node* parent) {
  bool isTemplate = parent && parent->gameObject().isTemplate();
  GameObject& object = AddObject(std::move(name), isTemplate);
  if (parent) object.node().Link(parent);
  return object;
}

GameObject& Scene::CreateTemplate(std::string name) { return AddObject(std::move(name), true); }

std::size_t Scene::liveObjectCount() const {
  return static_cast<std::size_t>(
      std::count_if(objects_.begin(), objects_.end(), [](const auto& o) { return o && !o->isTemplate(); }));
}

GameObject* Scene::FindObject(const std::string& name) const {
  for (const auto& o : objects_)
    if (o && !o->isTemplate() && !o->node().parent() && o->name() == name) return o.get();
  return nullptr;
}

// ---- lifecycle --------------------------------------------------------------------------

const std::vector<Component*>& Scene::liveComponents() const { return lifecycle_.liveComponents(); }
const std::vector<Component*>& Scene::drawnComponents() const { return lifecycle_.drawnComponents(); }

void Scene::OnAttached(Component& c) {
  lifecycle_.Join(c);
  lifecycle_.Awake(c);
  lifecycle_.Refresh(c);
}

void Scene::CollectSubtree(GameObject& root, std::vector<GameObject*>& out) {
  out.push_back(&root);
  for (Node* child : root.node().children()) CollectSubtree(child->gameObject(), out);
}

std::vector<GameObject*>& Scene::AcquireBuffer() {
  if (snapshotDepth_ == snapshots_.size()) snapshots_.emplace_back();
  std::vector<GameObject*>& buffer = snapshots_[snapshotDepth_++];
  buffer.clear();
  return buffer;
}

std::vector<GameObject*>& Scene::AcquireSnapshot(GameObject& root) {
  std::vector<GameObject*>& snapshot = AcquireBuffer();
  CollectSubtree(root, snapshot);
  return snapshot;
}

void Scene::RefreshTree(GameObject& root) {
  std::vector<GameObject*>& objects = AcquireSnapshot(root);
  // Refresh reads each object's state as it is now, so objects moved by a callback still
  // end up right.
  for (std::size_t i = 0; i < objects.size(); ++i) {
    const auto& components = objects[i]->components();
    for (std::size_t c = 0; c < components.size(); ++c) lifecycle_.Refresh(*components[c]);
  }
  ReleaseSnapshot();
}

void Scene::AwakeAndEnableTree(GameObject& root) {
  std::vector<GameObject*>& objects = AcquireSnapshot(root);
  for (std::size_t i = 0; i < objects.size(); ++i) {
    const auto& components = objects[i]->components();
    for (std::size_t c = 0; c < components.size(); ++c) {
      Component& component = *components[c];
      lifecycle_.Awake(component);
      lifecycle_.Refresh(component);
    }
  }
  ReleaseSnapshot();
}

// ---- instantiate and destroy ----------------------------------------------------------------

GameObject& Scene::CloneTree(const GameObject& source, Node* parent,
                             std::vector<std::pair<ObjectId, ObjectId>>& idMap) {
  GameObject& copy = AddObject(source.name(), false);
  copy.CopySettingsFrom(source);
  if (parent) copy.node().Link(parent);
  idMap.emplace_back(source.Id(), copy.Id());
  idMap.emplace_back(source.node().Id(), copy.node().Id());
  for (const auto& component : source.components()) {
    std::unique_ptr<Component> c = component->Clone();
    idMap.emplace_back(component->Id(), c->Id());
    copy.Adopt(std::move(c));
  }
  for (const Node* child : source.node().children()) CloneTree(child->gameObject(), &copy.node(), idMap);
  return copy;
}

// Every component of a copied tree joins the play in tree order, before any of them wakes.
void Scene::JoinTree(GameObject& root) {
  for (const auto& c : root.components()) lifecycle_.Join(*c);
  for (Node* child : root.node().children()) JoinTree(child->gameObject());
}

GameObject& Scene::Instantiate(const GameObject& source, Node* parent) {
  // The buffers of the last copy, kept: a copy nested in this one (none is made today) would
  // start empty ones of its own.
  std::vector<ObjectId*> copiedRefs = std::move(copiedRefsSpare_);
  std::vector<std::pair<ObjectId, ObjectId>> idMap = std::move(idMapSpare_);
  copiedRefs.clear();
  idMap.clear();
  std::vector<ObjectId*>* outer = RefCollector::active;
  RefCollector::active = &copiedRefs;
  // The copy joins its parent only once built: a parent inside the source tree would
  // otherwise be copied again and again.
  GameObject& root = CloneTree(source, nullptr, idMap);
  RefCollector::active = outer;
  if (parent) root.node().Link(parent);

  std::sort(idMap.begin(), idMap.end());
  for (ObjectId* id : copiedRefs) {
    auto it = std::lower_bound(idMap.begin(), idMap.end(), std::make_pair(*id, ObjectId{}));
    if (it != idMap.end() && it->first == *id) *id = it->second;  // inside the tree: follow the copy
  }
  copiedRefsSpare_ = std::move(copiedRefs);
  idMapSpare_ = std::move(idMap);

  JoinTree(root);
  AwakeAndEnableTree(root);
  return root;
}

void Scene::Destroy(GameObject& object) {
  // Only the object itself is marked: what is below it when the frame ends goes with it.
  if (object.isTemplate() || object.destroyPending()) return;
  object.MarkDestroyQueued();
  destroyQueue_.push_back(&object);
}

void Scene::FlushDestroyed() {
  if (destroyQueue_.empty()) return;
  std::vector<GameObject*>& dying = AcquireBuffer();
  // Rounds, because OnDestroy may destroy more; those go in this same flush. Each round
  // snapshots its trees first, so callbacks that re-parent cannot make us skip or free wrongly.
  std::size_t queued = 0;
  while (queued < destroyQueue_.size()) {
    const std::size_t first = dying.size();
    CollectDestroyRound(dying, queued);
    DisableAndDestroy(dying, first);
  }
  destroyQueue_.clear();
  CutFromTheLiving(dying);
  lifecycle_.Forget(dying);
  FreeObjects(dying);
  ReleaseSnapshot();
  if (freedObjects_ > 64 && freedObjects_ * 2 > objects_.size()) CompactObjects();
}

// The subtrees of the roots queued since the last round, each object once.
void Scene::CollectDestroyRound(std::vector<GameObject*>& dying, std::size_t& queued) {
  for (; queued < destroyQueue_.size(); ++queued) {
    GameObject& root = *destroyQueue_[queued];
    if (root.dying()) continue;  // already below another root of this flush
    const std::size_t from = dying.size();
    CollectSubtree(root, dying);
    // A subtree may hold an object of an earlier round; keep each object once.
    std::size_t kept = from;
    for (std::size_t i = from; i < dying.size(); ++i) {
      if (dying[i]->dying()) continue;
      dying[i]->MarkDying();
      dying[kept++] = dying[i];
    }
    dying.resize(kept);
  }
}

// Every OnDisable of the round before any OnDestroy of it.
void Scene::DisableAndDestroy(const std::vector<GameObject*>& dying, std::size_t first) {
  for (std::size_t i = first; i < dying.size(); ++i) {
    const auto& components = dying[i]->components();
    for (std::size_t c = 0; c < components.size(); ++c) lifecycle_.Disable(*components[c]);
  }
  for (std::size_t i = first; i < dying.size(); ++i) {
    const auto& components = dying[i]->components();
    for (std::size_t c = 0; c < components.size(); ++c) lifecycle_.Destroy(*components[c]);
  }
}

// Every link between the dying and the living goes before anything is freed.
void Scene::CutFromTheLiving(const std::vector<GameObject*>& dying) {
  for (GameObject* o : dying) {
    Node& node = o->node();
    if (node.parent() && !node.parent()->gameObject().dying()) node.Unlink();
    for (Node* child : node.children())
      if (!child->gameObject().dying()) child->Orphan();  // moved in by a callback: it lives on as a root
  }
}

// Ids die here, in creation order; every destroy listener hears of each. The table keeps a
// hole for each until holes outnumber the living.
void Scene::FreeObjects(std::vector<GameObject*>& dying) {
  std::sort(dying.begin(), dying.end(),
            [](const GameObject* x, const GameObject* y) { return x->tableSlot() < y->tableSlot(); });
  for (GameObject* o : dying) objects_[o->tableSlot()].reset();
  freedObjects_ += dying.size();
}

void Scene::TakeMovedNodes(std::vector<Node*>& out) {
  for (const ObjectId id : movedNodes_) {
    auto* node = static_cast<Node*>(ObjectRegistry::Find(id));
    if (!node) continue;  // destroyed since it moved
    node->LeaveMovedList();
    if (node->watched()) out.push_back(node);
  }
  movedNodes_.clear();
}

void Scene::StartPhaseRoutine(DispatchPhase phase, Routine routine) {
  routines_.StartPhaseRoutine(phase, std::move(routine));
}

// ---- the frame ------------------------------------------------------------------------------

void Scene::Step(float frameSeconds) {
  // A frame run from inside a frame would prune and free what the outer passes are walking.
  if (stepping_) {
    Log::Error("Scene::Step called during a frame; the nested frame is not run");
    return;
  }
  struct SteppingGuard {
    bool& flag;
    explicit SteppingGuard(bool& f) : flag(f) { flag = true; }
    ~SteppingGuard() { flag = false; }  // also when a callback throws through the frame
  } guard{stepping_};
  Time::BeginFrame(frameSeconds);
  LatchInput();            // 1
  RunFixedSteps();         // 2
  lifecycle_.RunStarts();  // 3
  RunUpdates();            // 4
  ResumeFrameWaits();      // 5
  RunLateUpdates();        // 6
  FlushDestroyed();        // 7
  lifecycle_.PruneLists();
  Draw();              // 8
  ResumeEndOfFrame();  // 9
}

void Scene::LatchInput() {
  if (latchInput) latchInput();
}

// At the physics rate, driven by scaled time.
void Scene::RunFixedSteps() {
  fixedAccumulator_ += Time::deltaTime();
  const float fixedStep = Time::fixedDeltaTime();
  while (fixedAccumulator_ + 1e-6f >= fixedStep) {
    fixedAccumulator_ -= fixedStep;
    Time::EnterFixedStep();
    lifecycle_.RunFixedUpdates();
    routines_.RunPhase(DispatchPhase::FixedUpdate);
    if (physicsStep) physicsStep(fixedStep);
    Time::LeaveFixedStep();
  }
}

void Scene::RunUpdates() {
  lifecycle_.RunUpdates();
  routines_.RunPhase(DispatchPhase::Update);
}

void Scene::ResumeFrameWaits() {
  routines_.ResumeWaiting(RoutineWait::NextFrame);
  routines_.ResumeWaiting(RoutineWait::Seconds);
}

void Scene::RunLateUpdates() {
  lifecycle_.RunLateUpdates();
  routines_.RunPhase(DispatchPhase::LateUpdate);
}

void Scene::Draw() {
  if (draw) draw();
}

void Scene::ResumeEndOfFrame() {
  routines_.ResumeWaiting(RoutineWait::EndOfFrame);
  routines_.Compact();
}

}  // namespace host
