// Private to host/physics: the Bullet side of colliders, bodies and the world. Only this
// folder's .cpp files include it; no public header does.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "host/core/object_id.h"
#include "host/core/scene.h"
#include "host/math/types.h"
#include "host/physics/collider.h"
#include "host/physics/physics.h"
#include "host/physics/physics_world.h"
#include "host/physics/rigidbody.h"

namespace host::detail {

inline btVector3 ToBt(const Vec3& v) { return {v.x, v.y, v.z}; }
inline btQuaternion ToBt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
inline Vec3 ToHost(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline Quat ToHost(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }

inline const btVector3 kGravity(0.0f, -9.81f, 0.0f);

// Collision groups. Standing solids (static and kinematic) never meet each other, as in
// Bullet's default filter; unlike it, triggers meet everything, standing things included.
enum Group : int { kDynamic = 1, kStanding = 2, kTrigger = 4 };
// What a btCollisionObject's user pointer points at, told by the low bits of its user index 3;
// kAwakeBit there says it was active when the step began, so its pairs were looked at.
enum class Tag : int { Collider = 1, Body = 2 };
constexpr int kTagBits = 0xff;
constexpr int kAwakeBit = 0x100;
inline Tag TagOf(const btCollisionObject& o) { return static_cast<Tag>(o.getUserIndex3() & kTagBits); }
inline bool WasAwake(const btCollisionObject& o) { return (o.getUserIndex3() & kAwakeBit) != 0; }
inline void SetAwake(btCollisionObject& o, bool awake) {
  o.setUserIndex3((o.getUserIndex3() & kTagBits) | (awake ? kAwakeBit : 0));
}
// Where a component is with respect to a world.
enum class Stage { Off, Orphan, Pending, Live };

struct Pose {
  Vec3 position{0.0f};
  Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  bool operator==(const Pose& o) const { return position == o.position && rotation == o.rotation; }
};
inline btTransform ToBt(const Pose& p) { return btTransform(ToBt(p.rotation), ToBt(p.position)); }

Pose NodePose(const Node& n);
/// Where a standing collider's own Bullet object goes.
Pose StandingPose(const Collider& c, const Vec3& lossyScale);
/// A member's place in its body's frame, in world units (Bullet bodies have no scale).
Pose MemberPose(const Rigidbody& rb, const Collider& c);

struct WorldState;

struct ColliderState {
  WorldState* world = nullptr;
  Stage stage = Stage::Off;
  std::size_t slot = 0;       // index in world->colliders while live
  Rigidbody* body = nullptr;  // the body it moves with, while live
  bool member = false;        // a part of body's shape (solid and attached)
  bool trigger = false;       // the flag it joined with
  std::unique_ptr<btCollisionShape> shape;
  Vec3 dimensions{-1.0f};    // what shape was built for
  btCollisionObject object;  // its own, when it is not a member
  bool inBullet = false;
  bool fresh = false;               // joined since the last step
  bool touched = false;             // on the world's list of colliders to look at in the next step
  bool reset = false;               // its settings changed since the last step
  std::uint32_t touchingPairs = 0;  // its entries in the world's touching list
  int bulletPairs = 0;              // pairs of its own object in Bullet's pair cache
  btDbvtNode* solidLeaf = nullptr;  // its own object's leaf in the broadphase's tree for rays
  Pose pushed;
};

// Bullet calls it for every body that moved in a step, and only for those.
struct BodyMotion : btMotionState {
  BodyState* owner = nullptr;
  void getWorldTransform(btTransform& t) const override;  // the body's own: Bullet keeps the pose
  void setWorldTransform(const btTransform&) override;    // notes the body as moved
};

struct BodyState {
  explicit BodyState(Rigidbody& owner);
  Rigidbody* owner;
  BodyMotion motion;
  WorldState* world = nullptr;
  Stage stage = Stage::Off;
  std::size_t slot = 0;
  btEmptyShape empty;                  // a body with no solid collider still falls, meeting nothing
  btCompoundShape compound{false, 0};  // few children: no tree to allocate on rebuilds
  btRigidBody body;
  std::vector<Collider*> attached;  // every live collider moving with it
  std::vector<Collider*> members;   // the solid ones, in compound child order
  bool usesCompound = false;
  bool inBullet = false;
  bool dirty = false;        // shape or group to rebuild before the next step
  bool listedDirty = false;  // on the world's list of dirty bodies
  bool fresh = false;
  bool touched = false;  // on the world's list of bodies to look at in the next step
  bool pulling = false;
  bool wasActive = false;
  int bulletPairs = 0;              // pairs of its body in Bullet's pair cache
  btDbvtNode* solidLeaf = nullptr;  // its body's leaf in the broadphase's tree for rays
  Pose synced;                      // the node pose last pushed or pulled
  Vec3 stepVelocity{0.0f};

  /// Mass, inertia, factors and gravity from the component's settings.
  void ApplySettings();
  /// Code woke it: the next step looks at it.
  void Woken();
};

/// One step's contact between two colliders, a < b; normal from b towards a. The Bullet
/// objects are the colliders' own or their bodies', valid while both colliders are in the world.
struct Contact {
  ObjectId a, b;
  bool trigger = false;
  float distance = 0.0f;
  Vec3 point{0.0f}, normal{0.0f};
  const btCollisionObject* objectA = nullptr;
  const btCollisionObject* objectB = nullptr;
  std::uint32_t order = 0;  // gathered as the how-manieth this step
  bool SamePair(const Contact& o) const { return a == o.a && b == o.b; }
  /// Its manifold was looked at in the last step: neither side was asleep.
  bool Seen() const { return WasAwake(*objectA) || WasAwake(*objectB); }
  bool operator<(const Contact& o) const {
    if (a != o.a) return a < o.a;
    if (b != o.b) return b < o.b;
    if (distance != o.distance) return distance < o.distance;
    return order < o.order;  // equal depths: the first as Bullet lists them
  }
};

struct Event {
  enum class Kind : std::uint8_t { TriggerEnter, TriggerExit, CollisionEnter };
  Kind kind;
  Contact contact;
  Vec3 relativeVelocity{0.0f};  // of b relative to a
};

// Pairs of objects with the same owner (one body, or one GameObject without a body) never meet.
struct OwnerFilter : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

// Bullet's pair cache, counting the pairs each of our objects is in. A leaving object's pairs
// are then found through the broadphase, among what its bounds meet, instead of by a scan of
// every pair, and are cleaned and removed in the order such a scan takes them, so the world
// goes on exactly as it would. When the count says a pair was not found (bounds that have
// moved apart since, whose pair the broadphase has yet to drop), or the object has many pairs,
// it scans as Bullet does.
struct CountingPairCache : btHashedOverlappingPairCache {
  btBroadphasePair* addOverlappingPair(btBroadphaseProxy* p0, btBroadphaseProxy* p1) override;
  void* removeOverlappingPair(btBroadphaseProxy* p0, btBroadphaseProxy* p1, btDispatcher* dispatcher) override;
  void cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
  void removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;

  /// Finds the partners of proxy, which must still be in the broadphase, into `found`, in
  /// the order of their pairs in the cache; false if some were not found or there are many.
  bool FindPairsOf(btBroadphaseProxy* proxy);
  int PlaceOf(btBroadphaseProxy* proxy, btBroadphaseProxy* partner);

  btDbvtBroadphase* broadphase = nullptr;
  btBroadphaseProxy* foundFor = nullptr;
  btAlignedObjectArray<btBroadphaseProxy*> found;
};

// Notes the pairs Bullet's narrowphase looks at in a step (one side awake): only their
// manifolds can have changed.
struct NotingDispatcher : btCollisionDispatcher {
  explicit NotingDispatcher(btCollisionConfiguration* config);
  /// Off when nothing is awake: Bullet then looks at no pair, and the plain callback is cheaper.
  void Note(bool on);
  static void NoteAndCollide(btBroadphasePair& pair, btCollisionDispatcher& d, const btDispatcherInfo& info);
  std::vector<btBroadphasePair*> looked;
};

// Bullet's broadphase keeping, beside its own trees, one of the objects a ray can hit (solids
// with a shape): rays walk that one, so volumes and shots in flight cost them nothing (a ray
// that looks for volumes walks Bullet's trees). Bullet's own trees, pairs and step are untouched.
struct SolidsBroadphase : btDbvtBroadphase {
  explicit SolidsBroadphase(btOverlappingPairCache* cache) : btDbvtBroadphase(cache) {}
  btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType, void* userPtr,
                                 int group, int mask, btDispatcher* dispatcher) override;
  void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
  void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
               btDispatcher* dispatcher) override;
  void calculateOverlappingPairs(btDispatcher* dispatcher) override;
  void rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& callback,
               const btVector3& aabbMin, const btVector3& aabbMax) override;

  btDbvt solids;
  bool raySolidsOnly = true;  // off: a ray that looks for volumes too walks Bullet's own trees
  btAlignedObjectArray<const btDbvtNode*> rayStack;
};

struct WorldState {
  explicit WorldState(Scene& scene);
  ~WorldState();

  static void Enlist(Collider& c);
  static void Enlist(Rigidbody& rb);
  static void Withdraw(Collider& c);
  static void Withdraw(Rigidbody& rb);
  /// Takes the orphans of its scene.
  void Adopt();

  /// Joins what is pending; with poses, also refreshes shapes and pushes node poses.
  void Sync(bool poses);
  void Step(float dt);
  std::optional<RaycastHit> Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, int layerMask,
                                    bool triggers = false);

  static ColliderState& Of(Collider& c) { return *c.state_; }
  static BodyState& Of(Rigidbody& rb) { return *rb.state_; }
  /// The collider a contact or ray hit on a Bullet object stands for.
  static Collider* ColliderAt(const btCollisionObject* object, int childIndex);

  Scene* scene;
  OwnerFilter filter;
  btDefaultCollisionConfiguration config;
  NotingDispatcher dispatcher{&config};
  CountingPairCache pairs;
  SolidsBroadphase broadphase{&pairs};
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};

  std::vector<Collider*> colliders;
  std::vector<Rigidbody*> bodies;
  std::vector<Collider*> pendingColliders;
  std::vector<Rigidbody*> pendingBodies;
  std::vector<Contact> contacts;  // gathered this step
  std::vector<Contact> touching;  // pairs touching after the last step, sorted
  std::vector<Contact> merged;    // the next touching, while it is worked out
  std::vector<Event> events;
  std::vector<Collider*> scratch;
  // What the next step looks at: colliders and bodies whose nodes moved, that joined, changed
  // or were left awake. By id, as they may be destroyed before.
  std::vector<ObjectId> touchedColliders;
  std::vector<ObjectId> touchedBodies;
  std::vector<ObjectId> dirtyBodies;  // those of touchedBodies marked dirty, for rays between steps
  std::vector<Node*> moved;
  std::vector<std::pair<std::size_t, Collider*>> colliderWork;
  std::vector<std::pair<std::size_t, BodyState*>> bodyWork;
  std::vector<BodyState*> awakeBodies;  // awake as this step began
  std::vector<BodyState*> notified;     // moved by Bullet in this step
  btManifoldArray manifolds;
  btManifoldArray ownManifolds;  // of an object leaving the world
  std::size_t awakeObjects = 0;  // bodies and standing colliders awake as this step began
  std::size_t dozed = 0;         // bodies awake at the last step's start and asleep at this one's
  std::vector<Contact> dropped;  // pairs of sleepers whose points were cleared this step, sorted

  void Touch(Collider& c);
  void Touch(BodyState& b);
  static void SettingsChanged(Collider& c);
  static void MarkDirty(BodyState& b);

 private:
  void Join(Rigidbody& rb);
  void Join(Collider& c);
  void Leave(Rigidbody& rb);
  void Leave(Collider& c);
  void Requeue(Collider& c);
  void Rebuild(BodyState& b);
  static void BuildShape(Collider& c, const Vec3& dimensions);
  void AddStanding(Collider& c);
  void Remove(btCollisionObject& object);
  void Forget(Collider& c);
  void CountPair(const Contact& t, int change);
  Rigidbody* Resolve(Collider& c);
  void TakeMoved();
  void JoinPending();
  void RebuildDirty();
  void ForgetDirtyList();
  void PushColliders();
  void PushBodies();
  void GatherManifold(btPersistentManifold& m);
  void SweepDozed();
  void PullBodies();
  void Gather();
  void Diff();
  void Deliver();
};

}  // namespace host::detail
