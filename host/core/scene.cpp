#include "host/core/scene.h"

#include <algorithm>
#include <cassert>
#include <string>

#include "host/core/component.h"
#include "host/core/log.h"
#include "host/core/time.h"

namespace host {
namespace {

Scene* g_current = nullptr;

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

Scene::Scene() : previous_(g_current) { g_current = this; }

Scene::~Scene() {
  for (RoutineSlot& slot : routines_)
    if (slot.handle) slot.handle.destroy();
  routines_.clear();
  components_.clear();
  startQueue_.clear();
  // Children first, so no node outlives the links the tree keeps to it.
  while (!objects_.empty()) objects_.pop_back();
  if (g_current == this) g_current = previous_;
}

Scene& Scene::Current() {
  assert(g_current && "a Scene must exist before objects are made");
  return *g_current;
}

bool Scene::HasCurrent() { return g_current != nullptr; }

GameObject& Scene::CreateObject(std::string name, Node* parent) {
  bool isTemplate = parent && parent->gameObject().isTemplate();
  objects_.push_back(std::make_unique<GameObject>(*this, std::move(name), isTemplate));
  GameObject& object = *objects_.back();
  if (parent) {
    object.node_.parent_ = parent;
    parent->children_.push_back(&object.node_);
  }
  return object;
}

GameObject& Scene::CreateTemplate(std::string name) {
  objects_.push_back(std::make_unique<GameObject>(*this, std::move(name), true));
  return *objects_.back();
}

std::size_t Scene::liveObjectCount() const {
  return static_cast<std::size_t>(
      std::count_if(objects_.begin(), objects_.end(), [](const auto& o) { return !o->isTemplate(); }));
}

GameObject* Scene::FindObject(const std::string& name) const {
  for (const auto& o : objects_)
    if (!o->isTemplate() && !o->node().parent() && o->name() == name) return o.get();
  return nullptr;
}

// ---- lifecycle --------------------------------------------------------------------------

void Scene::OnAttached(Component& c) {
  components_.push_back(&c);
  c.awoken_ = true;
  c.Awake();
  RefreshLive(c);
}

void Scene::RefreshLive(Component& c) {
  GameObject& owner = *c.owner_;
  bool wanted = c.enabled_ && c.awoken_ && owner.activeInHierarchy();
  if (wanted && !c.live_) {
    c.live_ = true;
    if (!c.started_ && !c.startQueued_) {
      c.startQueued_ = true;
      startQueue_.push_back(&c);
    }
    c.OnEnable();
  } else if (!wanted && c.live_) {
    c.live_ = false;
    c.OnDisable();
  }
  if (!owner.activeInHierarchy()) StopRoutinesOf(c.Id());
}

void Scene::RefreshTree(GameObject& root) {
  // Index loops: callbacks may add components or children while we walk.
  for (std::size_t i = 0; i < root.components_.size(); ++i) RefreshLive(*root.components_[i]);
  for (std::size_t i = 0; i < root.node_.children_.size(); ++i) RefreshTree(root.node_.children_[i]->gameObject());
}

void Scene::AwakeAndEnableTree(GameObject& root) {
  for (std::size_t i = 0; i < root.components_.size(); ++i) {
    Component& c = *root.components_[i];
    if (!c.awoken_) {
      c.awoken_ = true;
      c.Awake();
    }
    RefreshLive(c);
  }
  for (std::size_t i = 0; i < root.node_.children_.size(); ++i)
    AwakeAndEnableTree(root.node_.children_[i]->gameObject());
}

// ---- instantiate and destroy ----------------------------------------------------------------

GameObject& Scene::CloneTree(const GameObject& source, Node* parent,
                             std::vector<std::pair<ObjectId, ObjectId>>& idMap) {
  objects_.push_back(std::make_unique<GameObject>(*this, source.name_, false));
  GameObject& copy = *objects_.back();
  copy.layer_ = source.layer_;
  copy.activeSelf_ = source.activeSelf_;
  copy.node_.localPosition_ = source.node_.localPosition_;
  copy.node_.localRotation_ = source.node_.localRotation_;
  copy.node_.localScale_ = source.node_.localScale_;
  if (parent) {
    copy.node_.parent_ = parent;
    parent->children_.push_back(&copy.node_);
  }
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
  GameObject& root = CloneTree(source, parent, idMap);
  RefCollector::active = outer;

  std::sort(idMap.begin(), idMap.end());
  for (ObjectId* id : copiedRefs) {
    auto it = std::lower_bound(idMap.begin(), idMap.end(), std::make_pair(*id, ObjectId{}));
    if (it != idMap.end() && it->first == *id) *id = it->second;  // inside the tree: follow the copy
  }

  struct Collect {
    static void Run(GameObject& o, std::vector<Component*>& out) {
      for (auto& c : o.components_) out.push_back(c.get());
      for (Node* child : o.node_.children_) Run(child->gameObject(), out);
    }
  };
  Collect::Run(root, components_);
  AwakeAndEnableTree(root);
  return root;
}

void Scene::Destroy(GameObject& object) {
  if (object.destroyPending_ || object.isTemplate_) return;
  struct Mark {
    static void Run(GameObject& o) {
      o.destroyPending_ = true;
      for (Node* child : o.node_.children_) Run(child->gameObject());
    }
  };
  Mark::Run(object);
  destroyQueue_.push_back(&object);
}

void Scene::TearDown(GameObject& root) {
  struct Walk {
    static void Disable(GameObject& o) {
      for (std::size_t i = 0; i < o.components_.size(); ++i) {
        Component& c = *o.components_[i];
        if (c.live_) {
          c.live_ = false;
          c.OnDisable();
        }
      }
      for (std::size_t i = 0; i < o.node_.children_.size(); ++i) Disable(o.node_.children_[i]->gameObject());
    }
    static void Finish(Scene& scene, GameObject& o) {
      for (std::size_t i = 0; i < o.components_.size(); ++i) {
        Component& c = *o.components_[i];
        if (c.awoken_) c.OnDestroy();
        scene.StopRoutinesOf(c.Id());
      }
      o.destroyPending_ = true;
      for (std::size_t i = 0; i < o.node_.children_.size(); ++i) Finish(scene, o.node_.children_[i]->gameObject());
    }
  };
  Walk::Disable(root);
  Walk::Finish(*this, root);
  root.node_.Unlink();
}

void Scene::FlushDestroyed() {
  if (destroyQueue_.empty()) return;
  // OnDestroy may destroy more; those go in this same flush.
  for (std::size_t i = 0; i < destroyQueue_.size(); ++i) TearDown(*destroyQueue_[i]);
  destroyQueue_.clear();
  auto dying = [](const Component* c) { return c->owner_->destroyPending_; };
  components_.erase(std::remove_if(components_.begin(), components_.end(), dying), components_.end());
  startQueue_.erase(std::remove_if(startQueue_.begin(), startQueue_.end(), dying), startQueue_.end());
  // Ids die here, children before parents' links are gone; every listener hears of each.
  objects_.erase(std::remove_if(objects_.begin(), objects_.end(),
                                [](const std::unique_ptr<GameObject>& o) { return o->destroyPending_; }),
                 objects_.end());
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
  routines_.push_back(slot);
  RoutineHandle handle{slot.id};
  if (!phaseRoutine) Resume(routines_.size() - 1);  // runs now up to its first wait
  return handle;
}

void Scene::Resume(std::size_t index) {
  {
    RoutineSlot& slot = routines_[index];
    slot.running = true;
    slot.handle.promise().wait = RoutineWait::None;
    slot.handle.resume();
  }
  RoutineSlot& slot = routines_[index];  // the vector may have grown while it ran
  slot.running = false;
  auto& promise = slot.handle.promise();
  if (promise.failure) {
    Log::Error("[Routine] Unhandled ex:: " + FailureText(promise.failure) + " Stack: ");
    slot.stopped = true;
  }
  if (slot.stopped || slot.handle.done()) {
    slot.handle.destroy();
    slot.handle = {};
    routinesDirty_ = true;
    return;
  }
  slot.waitFrame = Time::frameCount();
  if (promise.wait == RoutineWait::Seconds) slot.resumeAt = Time::time() + promise.seconds;
}

void Scene::StopRoutine(RoutineHandle handle) {
  if (handle.IsNull()) return;
  for (RoutineSlot& slot : routines_) {
    if (slot.id != handle.id || !slot.handle) continue;
    if (slot.running) {
      slot.stopped = true;  // it is on the stack: finish it when it suspends
    } else {
      slot.handle.destroy();
      slot.handle = {};
      routinesDirty_ = true;
    }
    return;
  }
}

void Scene::StopRoutinesOf(ObjectId owner) {
  for (RoutineSlot& slot : routines_) {
    if (!slot.handle || slot.phaseRoutine || slot.owner != owner) continue;
    if (slot.running) {
      slot.stopped = true;
    } else {
      slot.handle.destroy();
      slot.handle = {};
      routinesDirty_ = true;
    }
  }
}

void Scene::ResumeWaiting(RoutineWait kind) {
  const long long frame = Time::frameCount();
  const double now = Time::time();
  const std::size_t n = routines_.size();
  for (std::size_t i = 0; i < n; ++i) {
    RoutineSlot& slot = routines_[i];
    if (!slot.handle || slot.phaseRoutine || slot.running || slot.stopped) continue;
    RoutineWait wait = slot.handle.promise().wait;
    if (wait != kind) continue;
    bool due = false;
    switch (kind) {
      case RoutineWait::NextFrame: due = slot.waitFrame < frame; break;
      case RoutineWait::Seconds: due = slot.waitFrame < frame && now >= slot.resumeAt; break;
      case RoutineWait::EndOfFrame: due = true; break;
      case RoutineWait::None: break;
    }
    if (due) Resume(i);
  }
}

void Scene::StartPhaseRoutine(DispatchPhase phase, Routine routine) {
  AddRoutine(std::move(routine), ObjectId{}, true, phase);
}

void Scene::RunPhaseRoutines(DispatchPhase phase) {
  const std::size_t n = routines_.size();
  for (std::size_t i = 0; i < n; ++i) {
    RoutineSlot& slot = routines_[i];
    if (slot.handle && slot.phaseRoutine && slot.phase == phase && !slot.running) Resume(i);
  }
}

void Scene::CompactRoutines() {
  if (!routinesDirty_) return;
  routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](const RoutineSlot& s) { return !s.handle; }),
                  routines_.end());
  routinesDirty_ = false;
}

// ---- the frame ------------------------------------------------------------------------------

void Scene::RunStarts() {
  const std::size_t n = startQueue_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = startQueue_[i];
    c->startQueued_ = false;
    if (c->live_ && !c->started_) {
      c->started_ = true;
      c->Start();
    }
  }
  startQueue_.erase(startQueue_.begin(), startQueue_.begin() + static_cast<std::ptrdiff_t>(n));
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
    for (std::size_t i = 0; i < components_.size(); ++i) {
      Component* c = components_[i];
      if (c->live_ && c->started_) c->FixedUpdate();
    }
    RunPhaseRoutines(DispatchPhase::FixedUpdate);
    if (physicsStep) physicsStep(fixedStep);
    Time::LeaveFixedStep();
  }

  RunStarts();  // 3

  for (std::size_t i = 0; i < components_.size(); ++i) {  // 4
    Component* c = components_[i];
    if (c->live_ && c->started_) c->Update();
  }
  RunPhaseRoutines(DispatchPhase::Update);

  ResumeWaiting(RoutineWait::NextFrame);  // 5
  ResumeWaiting(RoutineWait::Seconds);

  for (std::size_t i = 0; i < components_.size(); ++i) {  // 6
    Component* c = components_[i];
    if (c->live_ && c->started_) c->LateUpdate();
  }
  RunPhaseRoutines(DispatchPhase::LateUpdate);

  FlushDestroyed();  // 7
  if (draw) draw();  // 8
  ResumeWaiting(RoutineWait::EndOfFrame);  // 9
  CompactRoutines();
}

}  // namespace host
