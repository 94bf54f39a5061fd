// Bullet's broadphase with a second tree of what a ray can hit. Shots and volumes, however
// many and wherever they fly, are left out of it, so they cost a ray nothing: a crowd of guns
// looking down lines full of their own shots would otherwise test every shot's bounds.
#include "host/physics/detail/bullet_impl.h"

namespace host::detail {
namespace {

// Bullet's own margin for moving bounds: a leaf is moved only when its object leaves it.
constexpr btScalar kLeafMargin = 0.05f;

btDbvtNode*& SolidLeaf(const btBroadphaseProxy* proxy) {
  auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
  if (TagOf(*o) == Tag::Body) return static_cast<BodyState*>(o->getUserPointer())->solidLeaf;
  return WorldState::Of(*static_cast<Collider*>(o->getUserPointer())).solidLeaf;
}

// What a ray may hit: an object that pushes back and has a shape (a shapeless body joins with
// no group). Both are fixed while the object is in Bullet: a change re-adds it.
bool RayCanHit(const btCollisionObject& o, int group) { return o.hasContactResponse() && group != 0; }

// A volume (a shot in flight, most of what moves) has no leaf, and its proxy says so: no look
// at its object and owner, which lie elsewhere in memory.
bool MayHaveLeaf(const btBroadphaseProxy* proxy) {
  return proxy->m_collisionFilterGroup != kTrigger && proxy->m_collisionFilterGroup != 0;
}

}  // namespace

btBroadphaseProxy* SolidsBroadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType,
                                                 void* userPtr, int group, int mask, btDispatcher* dispatcher) {
  btBroadphaseProxy* proxy =
      btDbvtBroadphase::createProxy(aabbMin, aabbMax, shapeType, userPtr, group, mask, dispatcher);
  if (RayCanHit(*static_cast<const btCollisionObject*>(userPtr), group))
    SolidLeaf(proxy) = solids.insert(btDbvtVolume::FromMM(aabbMin, aabbMax), proxy);
  return proxy;
}

void SolidsBroadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
  if (MayHaveLeaf(proxy)) {
    btDbvtNode*& leaf = SolidLeaf(proxy);
    if (leaf) solids.remove(leaf);
    leaf = nullptr;
  }
  btDbvtBroadphase::destroyProxy(proxy, dispatcher);
}

void SolidsBroadphase::setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                               btDispatcher* dispatcher) {
  btDbvtBroadphase::setAabb(proxy, aabbMin, aabbMax, dispatcher);
  if (!MayHaveLeaf(proxy)) return;
  if (btDbvtNode* leaf = SolidLeaf(proxy)) {
    btDbvtVolume bounds = btDbvtVolume::FromMM(aabbMin, aabbMax);
    solids.update(leaf, bounds, kLeafMargin);
  }
}

void SolidsBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
  btDbvtBroadphase::calculateOverlappingPairs(dispatcher);
  solids.optimizeIncremental(1);  // as Bullet keeps its own trees in shape, a little each step
}

void SolidsBroadphase::rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& callback,
                               const btVector3& aabbMin, const btVector3& aabbMax) {
  if (!raySolidsOnly) {
    btDbvtBroadphase::rayTest(rayFrom, rayTo, callback, aabbMin, aabbMax);
    return;
  }
  struct Visit : btDbvt::ICollide {
    explicit Visit(btBroadphaseRayCallback& c) : callback(c) {}
    void Process(const btDbvtNode* leaf) override { callback.process(static_cast<btBroadphaseProxy*>(leaf->data)); }
    btBroadphaseRayCallback& callback;
  } visit(callback);
  solids.rayTestInternal(solids.m_root, rayFrom, rayTo, callback.m_rayDirectionInverse, callback.m_signs,
                         callback.m_lambda_max, aabbMin, aabbMax, rayStack, visit);
}

}  // namespace host::detail
