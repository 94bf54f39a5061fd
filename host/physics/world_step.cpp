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

}  // namespace

void WorldState::Sync(bool poses) {
  if (poses) {
    scratch.clear();
    for (Collider* c : colliders)
      if (c->isTrigger() != Of(*c).trigger) scratch.push_back(c);
    for (Collider* c : scratch) Requeue(*c);
  }
  // Bodies first, so colliders switched on with them join them.
  for (std::size_t i = 0; i < pendingBodies.size(); ++i) Join(*pendingBodies[i]);
  pendingBodies.clear();
  for (std::size_t i = 0; i < pendingColliders.size(); ++i) Join(*pendingColliders[i]);
  pendingColliders.clear();
  if (poses) PushColliders();
  for (Rigidbody* rb : bodies) {
    BodyState& b = Of(*rb);
    if (poses && !b.usesCompound && b.members.size() == 1 && !(MemberPose(*rb, *b.members[0]) == Pose{}))
      b.dirty = true;  // its one collider moved off the node's origin: it needs a compound now
    if (b.dirty) Rebuild(b);
  }
  if (poses) PushBodies();
}

void WorldState::PushColliders() {
  for (Collider* c : colliders) {
    ColliderState& s = Of(*c);
    const Vec3 scale = c->node().lossyScale();
    const Vec3 dimensions = c->Dimensions(scale);
    const bool reshaped = dimensions != s.dimensions;
    if (reshaped) BuildShape(*c, dimensions);
    if (s.member) {
      if (reshaped) Of(*s.body).dirty = true;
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
  }
}

void WorldState::PushBodies() {
  for (Rigidbody* rb : bodies) {
    BodyState& b = Of(*rb);
    const Pose pose = NodePose(rb->node());
    if (rb->isKinematic()) {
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
    } else {
      if (!(pose == b.synced)) {  // code moved the node: the body jumps there
        b.body.setCenterOfMassTransform(ToBt(pose));
        b.body.activate(true);
        world.updateSingleAabb(&b.body);
        b.synced = pose;
      }
      b.stepVelocity = ToHost(b.body.getLinearVelocity());
    }
    b.fresh = false;
    if (b.usesCompound) {
      for (std::size_t i = 0; i < b.members.size(); ++i) {
        const btTransform t = ToBt(MemberPose(*rb, *b.members[i]));
        const int child = static_cast<int>(i);
        if (t == b.compound.getChildTransform(child)) continue;
        b.compound.updateChildTransform(child, t, true);
        b.body.activate(true);
      }
    }
    b.wasActive = b.body.isActive();
  }
}

void WorldState::PullBodies() {
  for (Rigidbody* rb : bodies) {
    BodyState& b = Of(*rb);
    // One that fell asleep in this step still moved in it.
    if (rb->isKinematic() || !b.inBullet || !(b.wasActive || b.body.isActive())) continue;
    const btTransform& t = b.body.getWorldTransform();
    Node& n = rb->node();
    n.SetPosition(ToHost(t.getOrigin()));
    n.SetRotation(ToHost(t.getRotation()));
    b.synced = NodePose(n);
  }
}

void WorldState::Gather() {
  contacts.clear();
  auto add = [this](const btCollisionObject* o0, int i0, const btCollisionObject* o1, int i1,
                    const btManifoldPoint& pt, bool trigger) {
    Collider* c0 = ColliderAt(o0, i0);
    Collider* c1 = ColliderAt(o1, i1);
    if (!c0 || !c1 || c0 == c1) return;
    // A body's members may sit on other layers than the body the broadphase filtered by.
    if (!Physics::LayersMeet(c0->gameObject().layer(), c1->gameObject().layer())) return;
    Contact c{c0->Id(), c1->Id(), trigger, pt.getDistance(),
              ToHost((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f), ToHost(pt.m_normalWorldOnB)};
    if (c.b < c.a) {
      std::swap(c.a, c.b);
      c.normal = -c.normal;
    }
    contacts.push_back(c);
  };
  const int n = dispatcher.getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    const int points = m->getNumContacts();
    if (points == 0) continue;
    const btCollisionObject* o0 = m->getBody0();
    const btCollisionObject* o1 = m->getBody1();
    if (!BoundsMeet(*o0, *o1)) {
      // Moved apart along the contact normal in one jump, a pair keeps its old points until the
      // broadphase gets round to it; bounds that no longer meet end it now.
      m->clearManifold();
      continue;
    }
    const bool trigger = !o0->hasContactResponse() || !o1->hasContactResponse();
    if (o0->getCollisionShape()->isCompound() || o1->getCollisionShape()->isCompound()) {
      // Points of one manifold may belong to different colliders of a body.
      for (int j = 0; j < points; ++j) {
        const btManifoldPoint& pt = m->getContactPoint(j);
        add(o0, pt.m_index0, o1, pt.m_index1, pt, trigger);
      }
      continue;
    }
    int deepest = 0;
    for (int j = 1; j < points; ++j)
      if (m->getContactPoint(j).getDistance() < m->getContactPoint(deepest).getDistance()) deepest = j;
    add(o0, -1, o1, -1, m->getContactPoint(deepest), trigger);
  }
}

void WorldState::Diff() {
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
  events.clear();
  auto was = touching.begin();
  auto now = contacts.begin();
  while (was != touching.end() || now != contacts.end()) {
    if (now == contacts.end() || (was != touching.end() && PairLess{}(*was, *now))) {
      if (was->trigger) events.push_back({Event::Kind::TriggerExit, *was});
      ++was;
    } else if (was == touching.end() || PairLess{}(*now, *was)) {
      if (now->trigger)
        events.push_back({Event::Kind::TriggerEnter, *now});
      else
        events.push_back({Event::Kind::CollisionEnter, *now, velocity(now->b) - velocity(now->a)});
      ++now;
    } else {
      ++was;
      ++now;
    }
  }
  touching.swap(contacts);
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
  Sync(true);
  world.stepSimulation(dt, 0, dt);  // exactly one step of dt, no accumulation inside Bullet
  PullBodies();
  Gather();
  Diff();
  Deliver();
}

}  // namespace host::detail
