#include "host/core/scene.h"

#include <algorithm>
#include <cassert>
#include <string>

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

std::string FailureText(const std::exception_ptr& failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown exception";
  }
}

}  // namespace

Scene::Scene() { Scenes().push_back(this); }

Scene::~Scene() {
  for (std::vector<RoutineSlot>* list : {&routines_, &phaseRoutines_}) {
    for (RoutineSlot& slot : *list)
      if (slot.handle) slot.handle.destroy();
    list->clear();
  }
  for (PhaseList& list : phaseLists_) list.items.clear();
  components_.clear();
  startQueue_.clear();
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
  object.slot_ = static_cast<std::uint32_t>(objects_.size() - 1);
  return object;
}

void Scene::CompactObjects() {
  std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return !o; });
  for (std::size_t i = 0; i < objects_.size(); ++i) objects_[i]->slot_ = static_cast<std::uint32_t>(i);
  freedObjects_ = 0;
}

GameObject& Scene::CreateObject(std::string name, Node* parent) {
  bool isTemplate = parent && parent->gameObject().isTemplate();
  GameObject& object = AddObject(std::move(name), isTemplate);
  if (parent) object.node_.Link(parent);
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

const std::vector<Component*>& Scene::liveComponents() const {
  if (componentHoles_ > 0) SqueezeComponents();
  return components_;
}

void Scene::SqueezeComponents() const {
  std::erase(components_, nullptr);
  for (std::size_t i = 0; i < components_.size(); ++i) components_[i]->liveSlot_ = static_cast<std::uint32_t>(i);
  componentHoles_ = 0;
}

void Scene::OnAttached(Component& c) {
  c.order_ = ++lastOrder_;
  c.liveSlot_ = static_cast<std::uint32_t>(components_.size());
  components_.push_back(&c);
  c.awoken_ = true;
  c.Awake();
  RefreshLive(c);
}

void Scene::RefreshLive(Component& c) {
  GameObject& owner = *c.owner_;
  bool wanted = c.enabled_ && c.awoken_ && owner.activeInHierarchy() && !owner.dying_;
  if (wanted && !c.live_) {
    c.live_ = true;
    if (c.started_) {
      List(c);
    } else if (c.startSlot_ == Component::kNone) {
      c.startSlot_ = static_cast<std::uint32_t>(startQueue_.size());
      startQueue_.push_back(&c);
    }
    c.OnEnable();
  } else if (!wanted && c.live_) {
    c.live_ = false;
    if (c.listed_) listsStale_ = true;
    c.OnDisable();
  }
  if (!owner.activeInHierarchy()) StopRoutinesOf(c);
}

void Scene::CollectSubtree(GameObject& root, std::vector<GameObject*>& out) {
  out.push_back(&root);
  for (Node* child : root.node_.children_) CollectSubtree(child->gameObject(), out);
}

std::vector<GameObject*>& Scene::AcquireSnapshot(GameObject& root) {
  if (snapshotDepth_ == snapshots_.size()) snapshots_.emplace_back();
  std::vector<GameObject*>& snapshot = snapshots_[snapshotDepth_++];
  snapshot.clear();
  CollectSubtree(root, snapshot);
  return snapshot;
}

void Scene::RefreshTree(GameObject& root) {
  std::vector<GameObject*>& objects = AcquireSnapshot(root);
  // RefreshLive reads each object's state as it is now, so objects moved by a callback
  // still end up right.
  for (std::size_t i = 0; i < objects.size(); ++i) {
    GameObject& o = *objects[i];
    for (std::size_t c = 0; c < o.components_.size(); ++c) RefreshLive(*o.components_[c]);
  }
  ReleaseSnapshot();
}

void Scene::AwakeAndEnableTree(GameObject& root) {
  std::vector<GameObject*>& objects = AcquireSnapshot(root);
  for (std::size_t i = 0; i < objects.size(); ++i) {
    GameObject& o = *objects[i];
    for (std::size_t c = 0; c < o.components_.size(); ++c) {
      Component& component = *o.components_[c];
      if (!component.awoken_) {
        component.awoken_ = true;
        component.Awake();
      }
      RefreshLive(component);
    }
  }
  ReleaseSnapshot();
}

// ---- instantiate and destroy ----------------------------------------------------------------

GameObject& Scene::CloneTree(const GameObject& source, Node* parent,
                             std::vector<std::pair<ObjectId, ObjectId>>& idMap) {
  GameObject& copy = AddObject(source.name_, false);
  copy.layer_ = source.layer_;
  copy.activeSelf_ = source.activeSelf_;
  copy.node_.localPosition_ = source.node_.localPosition_;
  copy.node_.localRotation_ = source.node_.localRotation_;
  copy.node_.localScale_ = source.node_.localScale_;
  if (parent) copy.node_.Link(parent);
  idMap.emplace_back(source.Id(), copy.Id());
  idMap.emplace_back(source.node_.Id(), copy.node_.Id());
  for (const auto& component : source.components_) {
    std::unique_ptr<Component> c = component->Clone();
    c->owner_ = &copy;
    idMap.emplace_back(component->Id(), c->Id());
    copy.components_.push_back(std::move(c));
  }
  for (const Node* child : source.node_.children_) CloneTree(child->gameObject(), &copy.node_, idMap);
  return copy;
}

GameObject& Scene::Instantiate(const GameObject& source, Node* parent) {
  std::vector<ObjectId*> copiedRefs;
  std::vector<std::pair<ObjectId, ObjectId>> idMap;
  std::vector<ObjectId*>* outer = RefCollector::active;
  RefCollector::active = &copiedRefs;
  // The copy joins its parent only once built: a parent inside the source tree would
  // otherwise be copied again and again.
  GameObject& root = CloneTree(source, nullptr, idMap);
  RefCollector::active = outer;
  if (parent) root.node_.Link(parent);

  std::sort(idMap.begin(), idMap.end());
  for (ObjectId* id : copiedRefs) {
    auto it = std::lower_bound(idMap.begin(), idMap.end(), std::make_pair(*id, ObjectId{}));
    if (it != idMap.end() && it->first == *id) *id = it->second;  // inside the tree: follow the copy
  }

  struct Number {
    static void Run(GameObject& o, std::uint64_t& last, std::vector<Component*>& live) {
      for (auto& c : o.components_) {
        c->order_ = ++last;
        c->liveSlot_ = static_cast<std::uint32_t>(live.size());
        live.push_back(c.get());
      }
      for (Node* child : o.node_.children_) Run(child->gameObject(), last, live);
    }
  };
  Number::Run(root, lastOrder_, components_);
  AwakeAndEnableTree(root);
  return root;
}

void Scene::Destroy(GameObject& object) {
  // Only the object itself is marked: what is below it when the frame ends goes with it.
  if (object.isTemplate_ || object.destroyPending()) return;
  object.destroyQueued_ = true;
  destroyQueue_.push_back(&object);
}

void Scene::FlushDestroyed() {
  if (destroyQueue_.empty()) return;
  if (snapshotDepth_ == snapshots_.size()) snapshots_.emplace_back();
  std::vector<GameObject*>& dying = snapshots_[snapshotDepth_++];
  dying.clear();

  // Rounds, because OnDestroy may destroy more; those go in this same flush. Each round
  // snapshots its trees first, so callbacks that re-parent cannot make us skip or free wrongly.
  std::size_t queued = 0;
  while (queued < destroyQueue_.size()) {
    const std::size_t first = dying.size();
    for (; queued < destroyQueue_.size(); ++queued) {
      GameObject& root = *destroyQueue_[queued];
      if (root.dying_) continue;  // already below another root of this flush
      const std::size_t from = dying.size();
      CollectSubtree(root, dying);
      // A subtree may hold an object of an earlier round; keep each object once.
      std::size_t kept = from;
      for (std::size_t i = from; i < dying.size(); ++i) {
        if (dying[i]->dying_) continue;
        dying[i]->dying_ = true;
        dying[kept++] = dying[i];
      }
      dying.resize(kept);
    }
    for (std::size_t i = first; i < dying.size(); ++i) {
      GameObject& o = *dying[i];
      for (std::size_t c = 0; c < o.components_.size(); ++c) {
        Component& component = *o.components_[c];
        if (component.live_) {
          component.live_ = false;
          if (component.listed_) listsStale_ = true;
          component.OnDisable();
        }
      }
    }
    for (std::size_t i = first; i < dying.size(); ++i) {
      GameObject& o = *dying[i];
      for (std::size_t c = 0; c < o.components_.size(); ++c) {
        Component& component = *o.components_[c];
        if (component.awoken_) component.OnDestroy();
        StopRoutinesOf(component);
      }
    }
  }
  destroyQueue_.clear();

  // Cut every link between the dying and the living before anything is freed.
  for (GameObject* o : dying) {
    Node& node = o->node_;
    if (node.parent_ && !node.parent_->gameObject().dying_) node.Unlink();
    for (Node* child : node.children_)
      if (!child->gameObject().dying_) {  // moved in by a callback: it lives on as a root
        child->parent_ = nullptr;
        child->Moved();
      }
  }
  for (GameObject* o : dying)
    for (const auto& component : o->components_) {
      if (component->startSlot_ != Component::kNone) startQueue_[component->startSlot_] = nullptr;
      components_[component->liveSlot_] = nullptr;
      ++componentHoles_;
    }
  if (componentHoles_ > 64 && componentHoles_ * 2 > components_.size()) SqueezeComponents();
  PruneLists();
  // Ids die here, in creation order; every destroy listener hears of each. The table keeps a
  // hole for each until holes outnumber the living.
  std::sort(dying.begin(), dying.end(), [](const GameObject* x, const GameObject* y) { return x->slot_ < y->slot_; });
  for (GameObject* o : dying) objects_[o->slot_].reset();
  freedObjects_ += dying.size();
  --snapshotDepth_;
  if (freedObjects_ > 64 && freedObjects_ * 2 > objects_.size()) CompactObjects();
}

void Scene::TakeMovedNodes(std::vector<Node*>& out) {
  for (const ObjectId id : movedNodes_) {
    auto* node = static_cast<Node*>(ObjectRegistry::Find(id));
    if (!node) continue;  // destroyed since it moved
    node->queued_ = false;
    // Read now, so a later change marks it again however its ancestors stand.
    (void)node->Pose();
    if (node->watchers_ > 0) out.push_back(node);
  }
  movedNodes_.clear();
}

// ---- routines ---------------------------------------------------------------------------

RoutineHandle Scene::AddRoutine(Routine routine, ObjectId owner, bool phaseRoutine, DispatchPhase phase) {
  Routine::Handle h = routine.Release();
  if (!h) return {};
  RoutineSlot slot;
  slot.handle = h;
  slot.owner = owner;
  slot.id = ++lastRoutineId_;
  slot.phase = phase;
  slot.phaseRoutine = phaseRoutine;
  slot.waitFrame = Time::frameCount();
  const RoutineHandle handle{slot.id};
  if (phaseRoutine) {
    phaseRoutines_.push_back(slot);
    return handle;
  }
  routines_.push_back(slot);
  static_cast<Component*>(ObjectRegistry::Find(owner))->routineCount_++;
  Resume(routines_, routines_.size() - 1);  // runs now up to its first wait
  return handle;
}

void Scene::Resume(std::vector<RoutineSlot>& list, std::size_t index) {
  {
    RoutineSlot& slot = list[index];
    if (slot.counted != RoutineWait::None) --waiting_[static_cast<int>(slot.counted)];
    slot.counted = RoutineWait::None;
    slot.running = true;
    slot.handle.promise().wait = RoutineWait::None;
    slot.handle.resume();
  }
  RoutineSlot& slot = list[index];  // the vector may have grown while it ran
  slot.running = false;
  auto& promise = slot.handle.promise();
  if (promise.failure) {
    Log::Error("[Routine] Unhandled ex:: " + FailureText(promise.failure) + " Stack: ");
    slot.stopped = true;
  }
  if (slot.stopped || slot.handle.done()) {
    EndRoutine(slot);
    return;
  }
  slot.waitFrame = Time::frameCount();
  if (promise.wait == RoutineWait::Seconds) slot.resumeAt = Time::time() + promise.seconds;
  if (!slot.phaseRoutine && promise.wait != RoutineWait::None) {
    slot.counted = promise.wait;
    ++waiting_[static_cast<int>(slot.counted)];
  }
}

void Scene::EndRoutine(RoutineSlot& slot) {
  if (slot.counted != RoutineWait::None) --waiting_[static_cast<int>(slot.counted)];
  slot.counted = RoutineWait::None;
  slot.handle.destroy();
  slot.handle = {};
  routinesDirty_ = true;
  if (slot.phaseRoutine) return;
  if (auto* owner = static_cast<Component*>(ObjectRegistry::Find(slot.owner))) owner->routineCount_--;
}

void Scene::StopRoutine(RoutineHandle handle) {
  if (handle.IsNull()) return;
  auto it = std::lower_bound(routines_.begin(), routines_.end(), handle.id,
                             [](const RoutineSlot& slot, std::uint64_t id) { return slot.id < id; });
  if (it == routines_.end() || it->id != handle.id || !it->handle) return;
  if (it->running)
    it->stopped = true;  // it is on the stack: finish it when it suspends
  else
    EndRoutine(*it);
}

void Scene::StopRoutinesOf(Component& owner) {
  if (owner.routineCount_ == 0) return;  // most own none: no search
  const ObjectId id = owner.Id();
  for (RoutineSlot& slot : routines_) {
    if (!slot.handle || slot.phaseRoutine || slot.owner != id) continue;
    if (slot.running)
      slot.stopped = true;
    else
      EndRoutine(slot);
  }
}

void Scene::ResumeWaiting(RoutineWait kind) {
  if (waiting_[static_cast<int>(kind)] == 0) return;
  const long long frame = Time::frameCount();
  const double now = Time::time();
  const std::size_t n = routines_.size();
  for (std::size_t i = 0; i < n; ++i) {
    RoutineSlot& slot = routines_[i];
    if (!slot.handle || slot.running || slot.stopped) continue;
    if (!ObjectRegistry::IsAlive(slot.owner)) {  // its owner went without stopping it
      EndRoutine(slot);
      continue;
    }
    RoutineWait wait = slot.handle.promise().wait;
    if (wait != kind) continue;
    bool due = false;
    switch (kind) {
      case RoutineWait::NextFrame: due = slot.waitFrame < frame; break;
      case RoutineWait::Seconds: due = slot.waitFrame < frame && now >= slot.resumeAt; break;
      case RoutineWait::EndOfFrame: due = true; break;
      case RoutineWait::None: break;
    }
    if (due) Resume(routines_, i);
  }
}

void Scene::StartPhaseRoutine(DispatchPhase phase, Routine routine) {
  AddRoutine(std::move(routine), ObjectId{}, true, phase);
}

void Scene::RunPhaseRoutines(DispatchPhase phase) {
  const std::size_t n = phaseRoutines_.size();
  for (std::size_t i = 0; i < n; ++i) {
    RoutineSlot& slot = phaseRoutines_[i];
    if (slot.handle && slot.phase == phase && !slot.running) Resume(phaseRoutines_, i);
  }
}

void Scene::CompactRoutines() {
  if (!routinesDirty_) return;
  for (std::vector<RoutineSlot>* list : {&routines_, &phaseRoutines_})
    std::erase_if(*list, [](const RoutineSlot& s) { return !s.handle; });
  routinesDirty_ = false;
}

// ---- the frame ------------------------------------------------------------------------------

void Scene::List(Component& c) {
  for (std::size_t phase = 0; phase < 3; ++phase) {
    const auto bit = static_cast<std::uint8_t>(1u << phase);
    if (!(c.phases_ & bit) || (c.listed_ & bit)) continue;
    c.listed_ |= bit;
    PhaseList& list = phaseLists_[phase];
    // Mostly the newest component, which goes at the end.
    auto at = list.items.end();
    if (!list.items.empty() && list.items.back()->order_ > c.order_)
      at = std::upper_bound(list.items.begin(), list.items.end(), c.order_,
                            [](std::uint64_t order, const Component* other) { return order < other->order_; });
    const auto index = static_cast<std::size_t>(at - list.items.begin());
    list.items.insert(at, &c);
    if (list.running && index <= list.cursor) ++list.cursor;  // before the one being called
  }
}

void Scene::PruneLists() {
  if (!listsStale_) return;
  for (std::size_t phase = 0; phase < 3; ++phase) {
    const auto bit = static_cast<std::uint8_t>(1u << phase);
    std::erase_if(phaseLists_[phase].items, [bit](Component* c) {
      if (c->live_) return false;
      c->listed_ &= static_cast<std::uint8_t>(~bit);
      return true;
    });
  }
  listsStale_ = false;
}

template <std::size_t Phase>
void Scene::RunPass() {
  PhaseList& list = phaseLists_[Phase];
  list.running = true;
  for (list.cursor = 0; list.cursor < list.items.size(); ++list.cursor) {
    Component* c = list.items[list.cursor];
    if (!c->live_) continue;
    if constexpr (Phase == 0) c->Update();
    if constexpr (Phase == 1) c->LateUpdate();
    if constexpr (Phase == 2) c->FixedUpdate();
  }
  list.running = false;
}

void Scene::RunStarts() {
  const std::size_t n = startQueue_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = startQueue_[i];
    if (!c) continue;  // destroyed while queued
    c->startSlot_ = Component::kNone;
    if (c->live_ && !c->started_) {
      c->started_ = true;
      List(*c);
      c->Start();
    }
  }
  startQueue_.erase(startQueue_.begin(), startQueue_.begin() + static_cast<std::ptrdiff_t>(n));
  for (std::size_t i = 0; i < startQueue_.size(); ++i)  // queued by those Starts
    if (startQueue_[i]) startQueue_[i]->startSlot_ = static_cast<std::uint32_t>(i);
}

void Scene::Step(float frameSeconds) {
  Time::BeginFrame(frameSeconds);
  if (latchInput) latchInput();  // 1

  // 2: fixed steps at the physics rate, driven by scaled time.
  fixedAccumulator_ += Time::deltaTime();
  const float fixedStep = Time::fixedDeltaTime();
  while (fixedAccumulator_ + 1e-6f >= fixedStep) {
    fixedAccumulator_ -= fixedStep;
    Time::EnterFixedStep();
    RunPass<2>();
    RunPhaseRoutines(DispatchPhase::FixedUpdate);
    if (physicsStep) physicsStep(fixedStep);
    Time::LeaveFixedStep();
  }

  RunStarts();  // 3

  RunPass<0>();  // 4
  RunPhaseRoutines(DispatchPhase::Update);

  ResumeWaiting(RoutineWait::NextFrame);  // 5
  ResumeWaiting(RoutineWait::Seconds);

  RunPass<1>();  // 6
  RunPhaseRoutines(DispatchPhase::LateUpdate);

  FlushDestroyed();  // 7
  PruneLists();
  if (draw) draw();  // 8
  ResumeWaiting(RoutineWait::EndOfFrame);  // 9
  CompactRoutines();
}

}  // namespace host
