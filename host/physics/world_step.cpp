// The fixed step of a PhysicsWorld: joins, pushes node poses, steps Bullet, pulls dynamic
// bodies back, turns contacts into enter/leave events and delivers them.
#include <algorithm>

#include "host/physics/detail/bullet_impl.h"

namespace host::detail {
namespace {

struct PairLess {
  bool operator()(const Contact& x, const Contact& y) const { return x.a != y.a ? x.a < y.a : x.b < y.b; }
};

Collider* FindCollider(ObjectId id) { return static_cast<Collider*>(ObjectRegistry::Find(id)); }

bool BoundsMeet(const btCollisionObject& a, const btCollisionObject& b) {
  const btBroadphaseProxy* pa = a.getBroadphaseHandle();
  const btBroadphaseProxy* pb = b.getBroadphaseHandle();
  if (!pa || !pb) return true;
  return TestAabbAgainstAabb2(pa->m_aabbMin, pa->m_aabbMax, pb->m_aabbMin, pb->m_aabbMax);
}

// A body that cannot turn by itself, turned in place by code (a figure facing what it watches):
// the turn sets nothing moving, so it neither wakes the body nor keeps it from falling asleep.
// Whatever could move it wakes it as ever: something awake meeting it, its support leaving, a
// push, or code moving it.
bool TurnedInPlace(const BodyState& b, const Pose& pose) {
  return pose.position == b.synced.position && b.body.getAngularFactor().isZero();
}

}  // namespace

void WorldState::TakeMoved() {
  moved.clear();
  scene->TakeMovedNodes(moved);
  for (Node* n : moved) {
    for (const auto& component : n->gameObject().components()) {
      switch (component->hostKind()) {
        case Component::HostKind::Collider: {
          auto* c = static_cast<Collider*>(component.get());
          ColliderState& s = Of(*c);
          if (s.stage != Stage::Live || s.world != this) break;
          Touch(*c);
          if (s.member) Touch(Of(*s.body));  // its place in the body's shape may have changed
          break;
        }
        case Component::HostKind::Rigidbody: {
          BodyState& b = Of(*static_cast<Rigidbody*>(component.get()));
          if (b.stage == Stage::Live && b.world == this) Touch(b);
          break;
        }
        default: break;  // not a physics component
      }
    }
  }
}

void WorldState::Sync(bool poses) {
  // A ray between steps needs only what joined or was reshaped since: nothing else has changed
  // for Bullet, so its cost is what is pending, not what the world holds.
  if (!poses) {
    if (pendingBodies.empty() && pendingColliders.empty() && dirtyBodies.empty()) return;
    JoinPending();
    RebuildDirty();
    return;
  }
  {
    TakeMoved();
    colliderWork.clear();
    for (const ObjectId id : touchedColliders) {
      Collider* c = FindCollider(id);
      if (!c) continue;
      ColliderState& s = Of(*c);
      if (s.stage != Stage::Live || s.world != this || !s.reset) continue;
      s.reset = false;
      if (c->isTrigger() != s.trigger) colliderWork.emplace_back(s.slot, c);
    }
    std::sort(colliderWork.begin(), colliderWork.end());
    for (const auto& [slot, c] : colliderWork) Requeue(*c);
  }
  JoinPending();
  PushColliders();
  // Every dirty body is on the touched list; the rest there moved. Both in the order they joined.
  bodyWork.clear();
  for (const ObjectId id : touchedBodies) {
    auto* rb = static_cast<Rigidbody*>(ObjectRegistry::Find(id));
    if (!rb) continue;
    BodyState& b = Of(*rb);
    if (b.stage == Stage::Live && b.world == this) bodyWork.emplace_back(b.slot, &b);
  }
  std::sort(bodyWork.begin(), bodyWork.end());
  for (const auto& [slot, b] : bodyWork) {
    Rigidbody& rb = *b->owner;
    if (!b->usesCompound && b->members.size() == 1 && !(MemberPose(rb, *b->members[0]) == Pose{}))
      b->dirty = true;  // its one collider moved off the node's origin: it needs a compound now
    if (b->dirty) Rebuild(*b);
  }
  ForgetDirtyList();  // every dirty body was on the touched list, and is rebuilt
  PushBodies();
}

void WorldState::JoinPending() {
  // Bodies first, so colliders switched on with them join them.
  for (std::size_t i = 0; i < pendingBodies.size(); ++i) Join(*pendingBodies[i]);
  pendingBodies.clear();
  for (std::size_t i = 0; i < pendingColliders.size(); ++i) Join(*pendingColliders[i]);
  pendingColliders.clear();
}

void WorldState::RebuildDirty() {
  // In the order they joined, as the step would take them.
  bodyWork.clear();
  for (const ObjectId id : dirtyBodies) {
    auto* rb = static_cast<Rigidbody*>(ObjectRegistry::Find(id));
    if (!rb) continue;
    BodyState& b = Of(*rb);
    b.listedDirty = false;
    if (b.stage == Stage::Live && b.world == this && b.dirty) bodyWork.emplace_back(b.slot, &b);
  }
  dirtyBodies.clear();
  std::sort(bodyWork.begin(), bodyWork.end());
  for (const auto& [slot, b] : bodyWork) Rebuild(*b);
}

void WorldState::ForgetDirtyList() {
  for (const ObjectId id : dirtyBodies)
    if (auto* rb = static_cast<Rigidbody*>(ObjectRegistry::Find(id))) Of(*rb).listedDirty = false;
  dirtyBodies.clear();
}

void WorldState::PushColliders() {
  colliderWork.clear();
  for (const ObjectId id : touchedColliders) {
    Collider* c = FindCollider(id);
    if (!c) continue;
    ColliderState& s = Of(*c);
    s.touched = false;
    if (s.stage == Stage::Live && s.world == this) colliderWork.emplace_back(s.slot, c);
  }
  touchedColliders.clear();
  std::sort(colliderWork.begin(), colliderWork.end());
  for (const auto& [slot, c] : colliderWork) {
    ColliderState& s = Of(*c);
    s.reset = false;
    const Vec3 scale = c->node().lossyScale();
    const Vec3 dimensions = c->Dimensions(scale);
    const bool reshaped = dimensions != s.dimensions;
    if (reshaped) BuildShape(*c, dimensions);
    if (s.member) {
      if (reshaped) MarkDirty(Of(*s.body));
      continue;
    }
    const Pose pose = StandingPose(*c, scale);
    if (reshaped && s.inBullet) {
      // Contacts keep points in the old shape's space: drop them, the next step finds new ones.
      broadphase.getOverlappingPairCache()->cleanProxyFromPairs(s.object.getBroadphaseHandle(), &dispatcher);
    }
    const bool moved = reshaped || !(pose == s.pushed);
    if (moved) {
      s.object.setWorldTransform(ToBt(pose));
      world.updateSingleAabb(&s.object);
      s.pushed = pose;
    }
    if (moved || s.fresh) {
      s.object.forceActivationState(ACTIVE_TAG);  // new pairs need one awake side to be looked at
      s.fresh = false;
    } else if (s.object.getActivationState() != ISLAND_SLEEPING) {
      // Unmoved: Bullet skips its pairs with other sleepers, their contacts still stand.
      s.object.forceActivationState(ISLAND_SLEEPING);
    }
    // Only this layer wakes or sleeps a standing object: one left awake is looked at next step.
    const bool awake = s.object.getActivationState() != ISLAND_SLEEPING;
    SetAwake(s.object, awake);
    if (awake) {
      Touch(*c);
      ++awakeObjects;
    }
  }
}

void WorldState::PushBodies() {
  // Again: rebuilding may have woken neighbours.
  bodyWork.clear();
  for (const ObjectId id : touchedBodies) {
    auto* rb = static_cast<Rigidbody*>(ObjectRegistry::Find(id));
    if (!rb) continue;
    BodyState& b = Of(*rb);
    b.touched = false;
    if (b.stage == Stage::Live && b.world == this) bodyWork.emplace_back(b.slot, &b);
  }
  touchedBodies.clear();
  std::sort(bodyWork.begin(), bodyWork.end());
  // Only these can differ from how the last step left them: the others sleep, and waking a
  // body (from code, a contact or a body leaving) puts it on the list.
  for (const auto& [slot, bp] : bodyWork) {
    BodyState& b = *bp;
    Rigidbody& rb = *b.owner;
    const Pose pose = NodePose(rb.node());
    if (rb.isKinematic()) {
      const bool moved = !(pose == b.synced);
      if (moved) {
        b.body.setWorldTransform(ToBt(pose));  // Bullet takes the velocity from the move
        world.updateSingleAabb(&b.body);
        b.synced = pose;
      }
      if (moved || b.fresh) {
        b.body.forceActivationState(ACTIVE_TAG);
      } else if (b.body.getActivationState() != ISLAND_SLEEPING) {
        b.body.forceActivationState(ISLAND_SLEEPING);
        b.body.setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
        b.body.setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
        b.body.setInterpolationWorldTransform(b.body.getWorldTransform());
      }
      // Bullet may put a standing kinematic body to sleep, never wake it: one awake is looked at next step.
      if (b.body.getActivationState() != ISLAND_SLEEPING) Touch(b);
    } else {
      if (!(pose == b.synced)) {  // code moved the node: the body jumps there
        b.body.setCenterOfMassTransform(ToBt(pose));
        if (!TurnedInPlace(b, pose)) b.body.activate(true);
        world.updateSingleAabb(&b.body);
        b.synced = pose;
      }
      b.stepVelocity = ToHost(b.body.getLinearVelocity());
    }
    b.fresh = false;
    if (b.usesCompound) {
      for (std::size_t i = 0; i < b.members.size(); ++i) {
        const btTransform t = ToBt(MemberPose(rb, *b.members[i]));
        const int child = static_cast<int>(i);
        if (t == b.compound.getChildTransform(child)) continue;
        b.compound.updateChildTransform(child, t, true);
        b.body.activate(true);
      }
    }
    const bool wasAwake = b.wasActive;
    b.wasActive = b.body.isActive();
    SetAwake(b.body, b.wasActive);
    if (wasAwake && !b.wasActive && !b.body.isKinematicObject()) ++dozed;
    if (b.wasActive) {
      ++awakeObjects;
      awakeBodies.push_back(&b);
    }
  }
}

void WorldState::PullBodies() {
  // Awake as the step began, or moved by Bullet in it (it tells the motion state): one that
  // fell asleep in this step still moved in it.
  for (BodyState* b : awakeBodies) b->pulling = true;
  for (BodyState* b : notified)
    if (!b->pulling) {
      b->pulling = true;
      awakeBodies.push_back(b);
    }
  notified.clear();
  for (BodyState* bp : awakeBodies) {
    BodyState& b = *bp;
    b.pulling = false;
    Touch(b);  // the next step starts from how this one left it
    if (b.body.isKinematicObject() || !b.inBullet) continue;
    const btTransform& t = b.body.getWorldTransform();
    Node& n = b.owner->node();
    n.SetPosition(ToHost(t.getOrigin()));
    n.SetRotation(ToHost(t.getRotation()));
    b.synced = NodePose(n);
  }
  awakeBodies.clear();
}

void WorldState::GatherManifold(btPersistentManifold& m) {
  auto add = [this](const btCollisionObject* o0, int i0, const btCollisionObject* o1, int i1, const btManifoldPoint& pt,
                    bool trigger) {
    Collider* c0 = ColliderAt(o0, i0);
    Collider* c1 = ColliderAt(o1, i1);
    if (!c0 || !c1 || c0 == c1) return;
    // A body's members may sit on other layers than the body the broadphase filtered by.
    if (!Physics::LayersMeet(c0->gameObject().layer(), c1->gameObject().layer())) return;
    Contact c{c0->Id(),
              c1->Id(),
              trigger,
              pt.getDistance(),
              ToHost((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f),
              ToHost(pt.m_normalWorldOnB),
              o0,
              o1,
              static_cast<std::uint32_t>(contacts.size())};
    if (c.b < c.a) {
      std::swap(c.a, c.b);
      c.normal = -c.normal;
    }
    contacts.push_back(c);
  };
  const int points = m.getNumContacts();
  if (points == 0) return;
  const btCollisionObject* o0 = m.getBody0();
  const btCollisionObject* o1 = m.getBody1();
  if (!BoundsMeet(*o0, *o1)) {
    // Moved apart along the contact normal in one jump, a pair keeps its old points until the
    // broadphase gets round to it; bounds that no longer meet end it now.
    m.clearManifold();
    return;
  }
  const bool trigger = !o0->hasContactResponse() || !o1->hasContactResponse();
  if (o0->getCollisionShape()->isCompound() || o1->getCollisionShape()->isCompound()) {
    // Points of one manifold may belong to different colliders of a body.
    for (int j = 0; j < points; ++j) {
      const btManifoldPoint& pt = m.getContactPoint(j);
      add(o0, pt.m_index0, o1, pt.m_index1, pt, trigger);
    }
    return;
  }
  int deepest = 0;
  for (int j = 1; j < points; ++j)
    if (m.getContactPoint(j).getDistance() < m.getContactPoint(deepest).getDistance()) deepest = j;
  add(o0, -1, o1, -1, m.getContactPoint(deepest), trigger);
}

void WorldState::Gather() {
  // Only the pairs Bullet looked at can have changed; the rest stand as they were.
  contacts.clear();
  for (btBroadphasePair* pair : dispatcher.looked) {
    if (!pair->m_algorithm) continue;
    manifolds.resize(0);
    pair->m_algorithm->getAllContactManifolds(manifolds);
    for (int i = 0; i < manifolds.size(); ++i) GatherManifold(*manifolds[i]);
  }
  dispatcher.looked.clear();
  if (dozed > 0) SweepDozed();
}

// A body that fell asleep in the last step moved after its pairs were looked at, and Bullet
// has just put its bounds there: a pair of sleepers can only now stop meeting. Not looked at,
// such pairs are found here and cleared as the looked-at ones are.
void WorldState::SweepDozed() {
  const int n = dispatcher.getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    const int points = m->getNumContacts();
    const btCollisionObject* o0 = m->getBody0();
    const btCollisionObject* o1 = m->getBody1();
    if (points == 0 || WasAwake(*o0) || WasAwake(*o1) || BoundsMeet(*o0, *o1)) continue;
    const bool compound = o0->getCollisionShape()->isCompound() || o1->getCollisionShape()->isCompound();
    for (int j = 0; j < (compound ? points : 1); ++j) {
      const btManifoldPoint& pt = m->getContactPoint(j);
      Collider* c0 = ColliderAt(o0, compound ? pt.m_index0 : -1);
      Collider* c1 = ColliderAt(o1, compound ? pt.m_index1 : -1);
      if (!c0 || !c1 || c0 == c1) continue;
      Contact key{c0->Id(), c1->Id()};
      if (key.b < key.a) std::swap(key.a, key.b);
      dropped.push_back(key);
    }
    m->clearManifold();
  }
  std::sort(dropped.begin(), dropped.end(), PairLess{});
}

void WorldState::Diff() {
  events.clear();
  // Nothing was awake: no pair was looked at, none can have changed.
  if (awakeObjects == 0 && contacts.empty() && dropped.empty()) return;
  // One contact per pair, the deepest. A pair starts touching on a real overlap and keeps
  // touching while Bullet keeps a contact within its margin, so resting pairs do not flicker.
  std::sort(contacts.begin(), contacts.end());
  auto out = contacts.begin();
  for (auto it = contacts.begin(); it != contacts.end();) {
    auto next = it + 1;
    while (next != contacts.end() && next->SamePair(*it)) ++next;
    if (it->distance <= 0.0f || std::binary_search(touching.begin(), touching.end(), *it, PairLess{})) *out++ = *it;
    it = next;
  }
  contacts.erase(out, contacts.end());

  auto velocity = [](ObjectId id) {
    Collider* c = FindCollider(id);
    Rigidbody* rb = c ? c->attachedRigidbody() : nullptr;
    if (!rb) return Vec3(0.0f);
    return rb->isKinematic() ? rb->velocity() : Of(*rb).stepVelocity;
  };
  // A touching pair whose two sides slept through the step was not looked at: it stands.
  merged.clear();
  auto was = touching.begin();
  auto now = contacts.begin();
  while (was != touching.end() || now != contacts.end()) {
    if (now == contacts.end() || (was != touching.end() && PairLess{}(*was, *now))) {
      if (!was->Seen() && !std::binary_search(dropped.begin(), dropped.end(), *was, PairLess{})) {
        merged.push_back(*was);
      } else {
        CountPair(*was, -1);
        if (was->trigger) events.push_back({Event::Kind::TriggerExit, *was});
      }
      ++was;
    } else if (was == touching.end() || PairLess{}(*now, *was)) {
      if (now->trigger)
        events.push_back({Event::Kind::TriggerEnter, *now});
      else
        events.push_back({Event::Kind::CollisionEnter, *now, velocity(now->b) - velocity(now->a)});
      CountPair(*now, +1);
      merged.push_back(*now);
      ++now;
    } else {
      merged.push_back(*now);
      ++was;
      ++now;
    }
  }
  touching.swap(merged);
}

namespace {

void Send(Collider& self, Collider& other, const Event& e, float side) {
  GameObject& go = self.gameObject();
  Collision collision;
  if (e.kind == Event::Kind::CollisionEnter) {
    collision.collider = &other;
    collision.gameObject = &other.gameObject();
    collision.rigidbody = other.attachedRigidbody();
    collision.point = e.contact.point;
    collision.normal = e.contact.normal * side;
    collision.relativeVelocity = e.relativeVelocity * side;
  }
  const auto& components = go.components();
  for (std::size_t i = 0; i < components.size(); ++i) {
    if (!self.isActiveAndEnabled() || go.destroyPending()) return;  // switched off by an earlier callback
    Component& target = *components[i];
    switch (e.kind) {
      case Event::Kind::TriggerEnter: target.OnTriggerEnter(other); break;
      case Event::Kind::TriggerExit: target.OnTriggerExit(other); break;
      case Event::Kind::CollisionEnter: target.OnCollisionEnter(collision); break;
    }
  }
}

}  // namespace

void WorldState::Deliver() {
  // Events are by collider id: a callback may switch colliders off or destroy objects meanwhile.
  for (std::size_t i = 0; i < events.size(); ++i) {
    const Event e = events[i];
    Collider* a = FindCollider(e.contact.a);
    Collider* b = FindCollider(e.contact.b);
    if (!a || !b) continue;
    // Between a volume and a solid collider the solid side hears first: it sees the volume
    // where it touched, before the volume's own handlers move it (a shot going back to its pool).
    if (a->isTrigger() && !b->isTrigger()) {
      Send(*b, *a, e, -1.0f);
      Send(*a, *b, e, 1.0f);
    } else {
      Send(*a, *b, e, 1.0f);
      Send(*b, *a, e, -1.0f);
    }
  }
}

void WorldState::Step(float dt) {
  awakeObjects = 0;
  dozed = 0;
  dropped.clear();
  dispatcher.looked.clear();
  notified.clear();
  Sync(true);
  dispatcher.Note(awakeObjects > 0);
  world.stepSimulation(dt, 0, dt);  // exactly one step of dt, no accumulation inside Bullet
  PullBodies();
  Gather();
  Diff();
  Deliver();
}

}  // namespace host::detail
