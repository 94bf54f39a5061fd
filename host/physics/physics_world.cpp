// The world of a scene: its registry, and how colliders and bodies join and leave Bullet.
#include "host/physics/physics_world.h"

#include <algorithm>

#include "host/physics/detail/bullet_impl.h"

namespace host {
namespace detail {
namespace {

std::vector<PhysicsWorld*> g_worlds;
// Components switched on in a scene that has no world yet; Attach takes them.
std::vector<Rigidbody*> g_orphanBodies;
std::vector<Collider*> g_orphanColliders;

template <class T>
void EraseValue(std::vector<T*>& v, T* x) {
  v.erase(std::remove(v.begin(), v.end(), x), v.end());
}

// Removes in constant time by moving the last element into the hole, so order is not kept. With
// [A, B, C] and slot 0 the result is [C, B] and C's stored slot becomes 0; without that update C's
// own removal would later hit the wrong place.
template <class T>
void SwapRemove(std::vector<T*>& v, std::size_t slot) {
  v[slot] = v.back();
  WorldState::Of(*v[slot]).slot = slot;
  v.pop_back();
}

// The owner of a Bullet object (its body, or its GameObject when it has none) sits in the
// object's two user indices.
void SetOwner(btCollisionObject& o, ObjectId owner) {
  o.setUserIndex(static_cast<int>(owner.index));
  o.setUserIndex2(static_cast<int>(owner.generation));
}
bool SameOwner(const btCollisionObject* a, const btCollisionObject* b) {
  return a->getUserIndex() == b->getUserIndex() && a->getUserIndex2() == b->getUserIndex2();
}

template <class S>
void Place(std::unique_ptr<btCollisionShape>& slot, const S& shape) {
  // Reused in place, so the objects and compounds holding the pointer keep it.
  if (slot)
    *static_cast<S*>(slot.get()) = shape;
  else
    slot = std::make_unique<S>(shape);
}

}  // namespace

Pose NodePose(const Node& n) { return {n.position(), n.rotation()}; }

// The centre is scaled in the node's own axes before it is turned: centre (1, 0, 0) at scale 2 on
// a node turned 90 degrees about y lands at (0, 0, -2) from the node.
Pose StandingPose(const Collider& c, const Vec3& scale) {
  const Node& n = c.node();
  const Quat r = n.rotation();
  return {n.position() + r * (c.center() * scale), r};
}

// Undoes the body's rotation (the conjugate is the inverse of a unit quaternion), then adds the
// scaled centre. Unrotated and at scale 1, a body at (5, 0, 0) and a collider node at (5, 2, 0)
// with centre (0, 1, 0) give (0, 3, 0).
Pose MemberPose(const Rigidbody& rb, const Collider& c) {
  const Node& bodyNode = rb.node();
  const Node& n = c.node();
  const Vec3 offset = c.center() * n.lossyScale();
  // The rotation is an exact identity with no rounding, which Rebuild's equality test against an
  // empty pose counts on.
  if (&n == &bodyNode) return {offset, Quat(1.0f, 0.0f, 0.0f, 0.0f)};
  const Quat inverse = glm::conjugate(bodyNode.rotation());
  const Quat relative = inverse * n.rotation();
  return {inverse * (n.position() - bodyNode.position()) + relative * offset, relative};
}

WorldState* FindWorld(const Scene& scene) {
  for (PhysicsWorld* w : g_worlds)
    if (w->state_->scene == &scene) return w->state_.get();
  return nullptr;
}

static int LayerOf(const btCollisionObject& o) {
  switch (TagOf(o)) {
    case Tag::Collider: return static_cast<const Collider*>(o.getUserPointer())->gameObject().layer();
    case Tag::Body: return static_cast<const BodyState*>(o.getUserPointer())->owner->gameObject().layer();
  }
  return 0;
}

NotingDispatcher::NotingDispatcher(btCollisionConfiguration* config) : btCollisionDispatcher(config) {}

void NotingDispatcher::Note(bool on) {
  setNearCallback(on ? &NoteAndCollide : &btCollisionDispatcher::defaultNearCallback);
}

// Makes the same needsCollision test as Bullet's default callback, so only pairs that one will
// work on are noted. The stored pointers lead into the pair cache's array and hold only until
// pairs are added or removed.
void NotingDispatcher::NoteAndCollide(btBroadphasePair& pair, btCollisionDispatcher& d, const btDispatcherInfo& info) {
  const auto* o0 = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  const auto* o1 = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  if (d.needsCollision(o0, o1)) static_cast<NotingDispatcher&>(d).looked.push_back(&pair);
  btCollisionDispatcher::defaultNearCallback(pair, d, info);
}

// Both directions must agree: a standing object (group 2, mask 1|4) fails against another standing
// one because 2 & 5 is 0. A body with group 0 fails against everything.
bool OwnerFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
  if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask)) return false;
  if (!(p1->m_collisionFilterGroup & p0->m_collisionFilterMask)) return false;
  const auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
  const auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
  return !SameOwner(o0, o1) && Physics::LayersMeet(LayerOf(*o0), LayerOf(*o1));
}

// ---- joining and leaving ------------------------------------------------------------------

WorldState::WorldState(Scene& s) : scene(&s) {
  world.setGravity(kGravity);
  pairs.broadphase = &broadphase;
  world.getPairCache()->setOverlapFilterCallback(&filter);
}

WorldState::~WorldState() {
  // The components outlive this world only when the scene's hook was replaced: they wait as
  // orphans for the next world.
  for (Rigidbody* rb : bodies) pendingBodies.push_back(rb);
  for (Collider* c : colliders) pendingColliders.push_back(c);
  for (Rigidbody* rb : bodies) rb->node().RemoveWatch();
  for (Collider* c : colliders) c->node().RemoveWatch();
  // The live ones were added to the pending lists above, so one pass turns both kinds into
  // orphans. Bullet's pointers to them must go now, as the objects belong to components that live
  // on.
  for (Rigidbody* rb : pendingBodies) {
    BodyState& b = Of(*rb);
    if (b.inBullet) world.removeRigidBody(&b.body);
    b.inBullet = false;
    b.attached.clear();
    b.members.clear();
    b.body.setCollisionShape(&b.empty);
    b.stage = Stage::Orphan;
    b.world = nullptr;
    g_orphanBodies.push_back(rb);
  }
  for (Collider* c : pendingColliders) {
    ColliderState& s = Of(*c);
    if (s.inBullet) world.removeCollisionObject(&s.object);
    s.inBullet = false;
    s.body = nullptr;
    s.member = false;
    s.stage = Stage::Orphan;
    s.world = nullptr;
    g_orphanColliders.push_back(c);
  }
}

// Does nothing unless the component is off, so a second call cannot list it twice. Nothing enters
// Bullet here: a pending one joins at a later Sync, an orphan waits for Adopt.
void WorldState::Enlist(Rigidbody& rb) {
  BodyState& b = Of(rb);
  if (b.stage != Stage::Off) return;
  b.world = FindWorld(rb.gameObject().scene());
  b.stage = b.world ? Stage::Pending : Stage::Orphan;
  (b.world ? b.world->pendingBodies : g_orphanBodies).push_back(&rb);
}

void WorldState::Enlist(Collider& c) {
  ColliderState& s = Of(c);
  if (s.stage != Stage::Off) return;
  s.world = FindWorld(c.gameObject().scene());
  s.stage = s.world ? Stage::Pending : Stage::Orphan;
  (s.world ? s.world->pendingColliders : g_orphanColliders).push_back(&c);
}

void WorldState::Withdraw(Rigidbody& rb) {
  BodyState& b = Of(rb);
  switch (b.stage) {
    case Stage::Off: break;
    case Stage::Orphan: EraseValue(g_orphanBodies, &rb); break;
    case Stage::Pending: EraseValue(b.world->pendingBodies, &rb); break;
    case Stage::Live: b.world->Leave(rb); break;
  }
  b.stage = Stage::Off;
  b.world = nullptr;
}

void WorldState::Withdraw(Collider& c) {
  ColliderState& s = Of(c);
  switch (s.stage) {
    case Stage::Off: break;
    case Stage::Orphan: EraseValue(g_orphanColliders, &c); break;
    case Stage::Pending: EraseValue(s.world->pendingColliders, &c); break;
    case Stage::Live: s.world->Leave(c); break;
  }
  s.stage = Stage::Off;
  s.world = nullptr;
}

void WorldState::Adopt() {
  auto take = [this](auto& orphans, auto& pending) {
    // After an erase the index stays put, because the next orphan has slid into its place.
    for (std::size_t i = 0; i < orphans.size();) {
      auto* component = orphans[i];
      if (&component->gameObject().scene() != scene) {
        ++i;
        continue;
      }
      Of(*component).stage = Stage::Pending;
      Of(*component).world = this;
      pending.push_back(component);
      orphans.erase(orphans.begin() + static_cast<std::ptrdiff_t>(i));
    }
  };
  take(g_orphanBodies, pendingBodies);
  take(g_orphanColliders, pendingColliders);
}

// The nearest body wins, starting at the collider's own node. One that is still pending is passed
// over; when it joins, Join requeues the colliders that should be moving with it.
Rigidbody* WorldState::Resolve(Collider& c) {
  for (Node* n = &c.node(); n; n = n->parent()) {
    Rigidbody* rb = n->gameObject().GetComponent<Rigidbody>();
    if (rb && Of(*rb).stage == Stage::Live && Of(*rb).world == this) return rb;
  }
  return nullptr;
}

void WorldState::Join(Rigidbody& rb) {
  BodyState& b = Of(rb);
  b.stage = Stage::Live;
  b.slot = bodies.size();
  bodies.push_back(&rb);
  rb.node().AddWatch();
  MarkDirty(b);
  // Colliders already in the world below it now move with it.
  scratch.clear();
  rb.gameObject().GetComponentsInChildren<Collider>(scratch);
  for (Collider* c : scratch)
    if (Of(*c).stage == Stage::Live && Of(*c).world == this && Resolve(*c) != Of(*c).body) Requeue(*c);
}

// A solid under a body becomes a member: it gets no Bullet object of its own and enters with the
// body's next rebuild. A trigger under a body is attached but keeps its own object, as does a
// solid with no body. The shape is built first because AddStanding hands it to Bullet.
void WorldState::Join(Collider& c) {
  ColliderState& s = Of(c);
  s.stage = Stage::Live;
  s.slot = colliders.size();
  colliders.push_back(&c);
  c.node().AddWatch();
  Touch(c);
  s.body = Resolve(c);
  s.trigger = c.isTrigger();
  s.member = s.body && !s.trigger;
  BuildShape(c, c.Dimensions(c.node().lossyScale()));
  if (s.body) {
    BodyState& b = Of(*s.body);
    b.attached.push_back(&c);
    if (s.member) {
      b.members.push_back(&c);
      MarkDirty(b);
    }
  }
  if (!s.member) AddStanding(c);
}

void WorldState::AddStanding(Collider& c) {
  ColliderState& s = Of(c);
  s.object.setCollisionShape(s.shape.get());
  int flags = btCollisionObject::CF_KINEMATIC_OBJECT;
  if (s.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  s.object.setCollisionFlags(flags);
  // Pointer, tag and owner are set before addCollisionObject, because the pair filter and the pair
  // counts read them as soon as pairs form.
  s.object.setUserPointer(&c);
  s.object.setUserIndex3(static_cast<int>(Tag::Collider) | kAwakeBit);
  // Owned by the body it moves with, so a trigger does not overlap that body or another trigger
  // attached to it.
  SetOwner(s.object, s.body ? s.body->Id() : c.gameObject().Id());
  s.pushed = StandingPose(c, c.node().lossyScale());
  s.object.setWorldTransform(ToBt(s.pushed));
  s.object.forceActivationState(ACTIVE_TAG);
  const int group = s.trigger ? kTrigger : kStanding;
  const int mask = s.trigger ? (kDynamic | kStanding | kTrigger) : (kDynamic | kTrigger);
  world.addCollisionObject(&s.object, group, mask);
  s.inBullet = true;
  s.fresh = true;
}

void WorldState::Leave(Collider& c) {
  ColliderState& s = Of(c);
  if (s.inBullet) Remove(s.object);
  s.inBullet = false;
  if (s.body) {
    BodyState& b = Of(*s.body);
    EraseValue(b.attached, &c);
    if (s.member) {
      // The body's shape holds this collider's: it stays out of Bullet until rebuilt.
      EraseValue(b.members, &c);
      if (b.inBullet) Remove(b.body);
      b.inBullet = false;
      // A lone member's shape may be the body's own shape, so the pointer is swapped for the empty
      // one before the collider can go away with it.
      b.body.setCollisionShape(&b.empty);
      while (b.compound.getNumChildShapes() > 0) b.compound.removeChildShapeByIndex(b.compound.getNumChildShapes() - 1);
      MarkDirty(b);
    }
  }
  s.body = nullptr;
  s.member = false;
  c.node().RemoveWatch();
  SwapRemove(colliders, s.slot);
  Forget(c);
  s.stage = Stage::Off;
}

void WorldState::Leave(Rigidbody& rb) {
  BodyState& b = Of(rb);
  if (b.inBullet) Remove(b.body);
  b.inBullet = false;
  // Off before the loop: requeuing a member calls MarkDirty, which then only sets the flag and
  // does not list a body that is leaving. The loop ends because Leave takes each collider out of
  // attached.
  b.stage = Stage::Off;
  // Its colliders stay in the world, standing or with a body further up.
  while (!b.attached.empty()) Requeue(*b.attached.back());
  rb.node().RemoveWatch();
  SwapRemove(bodies, b.slot);
}

void WorldState::Touch(Collider& c) {
  ColliderState& s = Of(c);
  if (s.touched) return;
  s.touched = true;
  touchedColliders.push_back(c.Id());
}

void WorldState::Touch(BodyState& b) {
  if (b.touched) return;
  b.touched = true;
  touchedBodies.push_back(b.owner->Id());
}

void WorldState::SettingsChanged(Collider& c) {
  ColliderState& s = Of(c);
  s.reset = true;
  if (s.stage == Stage::Live) s.world->Touch(c);
}

// The flag is kept even when the body is not live, and Join marks it again once it is. listedDirty
// stops several changes from listing the same body twice.
void WorldState::MarkDirty(BodyState& b) {
  b.dirty = true;
  if (b.stage != Stage::Live) return;
  b.world->Touch(b);
  if (!b.listedDirty) {
    b.listedDirty = true;
    b.world->dirtyBodies.push_back(b.owner->Id());
  }
}

// Leave does not clear world, so the collider is pending with its world still set, as Withdraw
// expects.
void WorldState::Requeue(Collider& c) {
  Leave(c);
  Of(c).stage = Stage::Pending;
  pendingColliders.push_back(&c);
}

void WorldState::Remove(btCollisionObject& object) {
  // Whatever rests on a solid leaving the world must not hang there asleep. Its manifolds are
  // those of its own pairs, woken in the dispatcher's order as a scan of all would wake them.
  if (object.hasContactResponse()) {
    auto wake = [this, &object](const btPersistentManifold* m) {
      // Bounds can overlap without contact; such a neighbour was not resting on this object and is
      // not woken.
      if (m->getNumContacts() == 0) return;
      const btCollisionObject* other = m->getBody0() == &object   ? m->getBody1()
                                       : m->getBody1() == &object ? m->getBody0()
                                                                  : nullptr;
      if (!other) return;
      other->activate();
      if (TagOf(*other) == Tag::Body) Touch(*static_cast<BodyState*>(other->getUserPointer()));
    };
    btBroadphaseProxy* proxy = object.getBroadphaseHandle();
    if (proxy && pairs.FindPairsOf(proxy)) {
      ownManifolds.resize(0);
      for (int i = 0; i < pairs.found.size(); ++i) {
        const btBroadphasePair* pair = pairs.findPair(proxy, pairs.found[i]);
        if (pair->m_algorithm) pair->m_algorithm->getAllContactManifolds(ownManifolds);
      }
      // m_index1a is the manifold's place in the dispatcher's array, so sorting by it gives the
      // order of the full scan below.
      ownManifolds.quickSort(
          [](const btPersistentManifold* a, const btPersistentManifold* b) { return a->m_index1a < b->m_index1a; });
      for (int i = 0; i < ownManifolds.size(); ++i) wake(ownManifolds[i]);
    } else {
      const int n = dispatcher.getNumManifolds();
      for (int i = 0; i < n; ++i) wake(dispatcher.getManifoldByIndexInternal(i));
    }
  }
  // Comes last, since removal frees the pairs and manifolds read above. For a rigid body Bullet's
  // dynamics world passes this on to removeRigidBody.
  world.removeCollisionObject(&object);
}

void WorldState::Forget(Collider& c) {
  ColliderState& s = Of(c);
  if (s.touchingPairs == 0) return;  // most leave touching nothing: no search
  const ObjectId id = c.Id();
  // Each erased pair also lowers the partner's count, so the partner's own early return stays
  // right. The lookup is used unchecked: it relies on a collider dropping its pairs as it leaves.
  std::erase_if(touching, [id](const Contact& t) {
    if (t.a != id && t.b != id) return false;
    Of(*static_cast<Collider*>(ObjectRegistry::Find(t.a == id ? t.b : t.a))).touchingPairs--;
    return true;
  });
  s.touchingPairs = 0;
}

void WorldState::CountPair(const Contact& t, int change) {
  for (const ObjectId id : {t.a, t.b}) {
    ColliderState& s = Of(*static_cast<Collider*>(ObjectRegistry::Find(id)));
    s.touchingPairs = static_cast<std::uint32_t>(static_cast<int>(s.touchingPairs) + change);
  }
}

void WorldState::BuildShape(Collider& c, const Vec3& d) {
  ColliderState& s = Of(c);
  s.dimensions = d;
  constexpr float kMin = 1e-4f;
  switch (c.shape_) {
    case Collider::Shape::Box: Place(s.shape, btBoxShape(ToBt(glm::max(d, Vec3(kMin))))); break;
    case Collider::Shape::Sphere: Place(s.shape, btSphereShape(std::max(d.x, kMin))); break;
    case Collider::Shape::Capsule: {
      const float radius = std::max(d.x, kMin);
      // Bullet's capsule height runs between the centres of its caps, so both radii come off:
      // height 2 with radius 0.5 gives 1. Height 0.6 would give -0.4 and is held at 0, which is a
      // sphere.
      Place(s.shape, btCapsuleShape(radius, std::max(d.y - 2.0f * radius, 0.0f)));
      break;
    }
  }
}

// Takes the body out of Bullet, gives it a shape made from its present members and puts it back at
// its node's pose. Children are added in member order, which is how ColliderAt turns a child index
// into a collider.
void WorldState::Rebuild(BodyState& b) {
  Rigidbody& rb = *b.owner;
  if (b.inBullet) Remove(b.body);
  while (b.compound.getNumChildShapes() > 0) b.compound.removeChildShapeByIndex(b.compound.getNumChildShapes() - 1);
  btCollisionShape* shape = &b.empty;
  b.usesCompound = false;
  // A lone member exactly at the body's origin is used directly, sparing the compound; an offset
  // of 0.5 or a turn takes the compound instead.
  if (b.members.size() == 1 && MemberPose(rb, *b.members[0]) == Pose{}) {
    shape = Of(*b.members[0]).shape.get();
  } else if (!b.members.empty()) {
    for (Collider* m : b.members) b.compound.addChildShape(ToBt(MemberPose(rb, *m)), Of(*m).shape.get());
    shape = &b.compound;
    b.usesCompound = true;
  }
  b.body.setCollisionShape(shape);
  b.ApplySettings();
  b.synced = NodePose(rb.node());
  b.body.setCenterOfMassTransform(ToBt(b.synced));  // also turns the inertia tensor with it
  // For a kinematic body the call above leaves the interpolation pose at the old place, and Bullet
  // would read the difference as velocity.
  b.body.setInterpolationWorldTransform(ToBt(b.synced));
  b.body.setUserPointer(&b);
  b.body.setUserIndex3(static_cast<int>(Tag::Body));
  SetOwner(b.body, rb.Id());
  int group = 0, mask = 0;  // shapeless: it falls, meeting nothing
  if (!b.members.empty()) {
    group = rb.isKinematic() ? kStanding : kDynamic;
    mask = rb.isKinematic() ? (kDynamic | kTrigger) : (kDynamic | kStanding | kTrigger);
  }
  world.addRigidBody(&b.body, group, mask);
  if (!rb.isKinematic()) b.body.activate(true);
  b.inBullet = true;
  b.dirty = false;
  b.fresh = true;
}

Collider* WorldState::ColliderAt(const btCollisionObject* o, int childIndex) {
  switch (TagOf(*o)) {
    case Tag::Collider: return static_cast<Collider*>(o->getUserPointer());
    case Tag::Body: {
      const BodyState& b = *static_cast<const BodyState*>(o->getUserPointer());
      if (b.members.empty()) return nullptr;
      // Members added since the last rebuild sit at the end, so older child indices still fit. A
      // body whose shape is a lone member's answers with the first, also for the -1 a ray passes
      // when it has no child.
      if (b.usesCompound && childIndex >= 0 && static_cast<std::size_t>(childIndex) < b.members.size())
        return b.members[static_cast<std::size_t>(childIndex)];
      return b.members.front();
    }
  }
  return nullptr;
}

}  // namespace detail

// ---- the world ------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(Scene& scene) : state_(std::make_unique<detail::WorldState>(scene)) {
  detail::g_worlds.push_back(this);
}

// Leaves the registry before state_ is destroyed, so FindWorld cannot return this world while its
// components become orphans.
PhysicsWorld::~PhysicsWorld() { detail::EraseValue(detail::g_worlds, this); }

// The hook's lambda keeps the shared_ptr, so the world lives as long as scene.physicsStep holds
// it, and the returned reference is good no longer than that. A second call returns the existing
// world and leaves the hook alone.
PhysicsWorld& PhysicsWorld::Attach(Scene& scene) {
  if (PhysicsWorld* existing = Of(scene)) return *existing;
  std::shared_ptr<PhysicsWorld> world(new PhysicsWorld(scene));
  world->state_->Adopt();
  scene.physicsStep = [world](float dt) { world->Step(dt); };
  return *world;
}

PhysicsWorld* PhysicsWorld::Of(const Scene& scene) {
  for (PhysicsWorld* w : detail::g_worlds)
    if (w->state_->scene == &scene) return w;
  return nullptr;
}

void PhysicsWorld::Step(float fixedDeltaTime) { state_->Step(fixedDeltaTime); }

}  // namespace host
