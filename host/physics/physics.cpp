/*
 * Casts rays against the current scene's physics world and keeps the table of layers that ignore
 * each other. A public cast finds the scene's world and hands over to WorldState::Raycast, which
 * joins pending components first, bounds the ray and lets Bullet walk it through RayCallback. The
 * callback filters twice, by object before any shape test and by collider on each hit, and
 * remembers the collider behind the closest one. The layer table is static, so all scenes share
 * it.
 */
#include "host/physics/physics.h"

#include <cmath>

#include "host/physics/detail/bullet_impl.h"

namespace host {
namespace detail {
namespace {

struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
  RayCallback(const btVector3& from, const btVector3& to, int mask, bool withTriggers)
      : ClosestRayResultCallback(from, to), layerMask(mask), triggers(withTriggers) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if ((!o->hasContactResponse() && !triggers) || proxy->m_collisionFilterGroup == 0)
      return false;  // no triggers unless asked, no shapeless bodies
    // Layers before Bullet's narrow phase: an object none of whose colliders is on a wanted
    // layer costs no shape test.
    switch (TagOf(*o)) {
      case Tag::Collider:
        return (layerMask &
                Physics::LayerBit(static_cast<const Collider*>(o->getUserPointer())->gameObject().layer())) != 0;
      case Tag::Body:
        for (const Collider* c : static_cast<const BodyState*>(o->getUserPointer())->members)
          if (layerMask & Physics::LayerBit(c->gameObject().layer())) return true;
        return false;
    }
    return true;
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    // A body's children may sit on different layers: filter per collider, not per object.
    const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    Collider* c = WorldState::ColliderAt(r.m_collisionObject, child);
    // Handing back the current closest fraction leaves the ray as long as it was, so a child on an
    // unwanted layer does not hide what lies behind it.
    if (!c || !(layerMask & Physics::LayerBit(c->gameObject().layer()))) return m_closestHitFraction;
    collider = c;
    return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
  }

  int layerMask;
  bool triggers;
  Collider* collider = nullptr;
};

}  // namespace

std::optional<RaycastHit> WorldState::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                              int layerMask, bool triggers) {
  Sync(false);
  const float length = glm::length(direction);
  // Written as negated comparisons so that NaN lengths and distances are turned away too.
  if (!(length > 1e-6f) || !(maxDistance > 0.0f)) return std::nullopt;
  const Vec3 dir = direction / length;
  float reach = maxDistance;
  if (!std::isfinite(reach)) {
    // An endless ray ends where the world does; a shorter ray keeps Bullet's fraction precise.
    btVector3 lo, hi;
    broadphase.getBroadphaseAabb(lo, hi);
    // The farthest the world's box reaches from the origin on each axis: with bounds -10 to 10 and
    // an origin of (20, 0, 0) that is (30, 10, 10), so reach is about 33.2 + 1.
    reach = glm::length(glm::max(glm::abs(ToHost(lo) - origin), glm::abs(ToHost(hi) - origin))) + 1.0f;
  }
  const btVector3 from = ToBt(origin);
  const btVector3 to = ToBt(origin + dir * reach);
  RayCallback callback(from, to, layerMask, triggers);
  broadphase.raySolidsOnly = !triggers;  // volumes are only in Bullet's own trees
  world.rayTest(from, to, callback);
  broadphase.raySolidsOnly = true;
  if (!callback.hasHit() || !callback.collider) return std::nullopt;
  RaycastHit hit;
  // The fraction counts along reach, which may differ from maxDistance: 0.25 of a reach of 40 is
  // 10 units.
  hit.distance = callback.m_closestHitFraction * reach;
  hit.point = origin + dir * hit.distance;
  hit.normal = glm::normalize(ToHost(callback.m_hitNormalWorld));
  hit.collider = callback.collider;
  return hit;
}

}  // namespace detail

// Writes both rows, since a lookup reads only the row of its first layer: ignoring 2 and 5 sets
// bit 5 in row 2 and bit 2 in row 5. Layers wrap to 0..31, so 33 means layer 1.
void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
  a &= 31;
  b &= 31;
  if (ignore) {
    ignored_[a] |= 1u << b;
    ignored_[b] |= 1u << a;
  } else {
    ignored_[a] &= ~(1u << b);
    ignored_[b] &= ~(1u << a);
  }
}

std::optional<RaycastHit> Physics::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                           int layerMask) {
  if (!Scene::HasCurrent()) return std::nullopt;
  detail::WorldState* world = detail::FindWorld(Scene::Current());
  return world ? world->Raycast(origin, direction, maxDistance, layerMask) : std::nullopt;
}

std::optional<RaycastHit> Physics::RaycastVolumes(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                  int layerMask) {
  if (!Scene::HasCurrent()) return std::nullopt;
  detail::WorldState* world = detail::FindWorld(Scene::Current());
  return world ? world->Raycast(origin, direction, maxDistance, layerMask, true) : std::nullopt;
}

}  // namespace host
