// Bullet's pair cache with a pair count for each of our objects, so that an object leaving the
// world finds its own pairs instead of scanning them all.
#include <climits>

#include "host/physics/detail/bullet_impl.h"

namespace host::detail {
namespace {

// Past this many pairs (a floor under a whole level), ordering them costs more than Bullet's scan.
constexpr int kMostPairsToFind = 16;

int& PairCount(const btBroadphaseProxy* proxy) {
  auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
  if (TagOf(*o) == Tag::Body) return static_cast<BodyState*>(o->getUserPointer())->bulletPairs;
  return WorldState::Of(*static_cast<Collider*>(o->getUserPointer())).bulletPairs;
}

}  // namespace

btBroadphasePair* CountingPairCache::addOverlappingPair(btBroadphaseProxy* p0, btBroadphaseProxy* p1) {
  const int before = getNumOverlappingPairs();
  btBroadphasePair* pair = btHashedOverlappingPairCache::addOverlappingPair(p0, p1);
  if (getNumOverlappingPairs() != before) {
    ++PairCount(p0);
    ++PairCount(p1);
  }
  return pair;
}

void* CountingPairCache::removeOverlappingPair(btBroadphaseProxy* p0, btBroadphaseProxy* p1, btDispatcher* dispatcher) {
  const int before = getNumOverlappingPairs();
  void* info = btHashedOverlappingPairCache::removeOverlappingPair(p0, p1, dispatcher);
  if (getNumOverlappingPairs() != before) {
    --PairCount(p0);
    --PairCount(p1);
  }
  return info;
}

int CountingPairCache::PlaceOf(btBroadphaseProxy* proxy, btBroadphaseProxy* partner) {
  return static_cast<int>(findPair(proxy, partner) - getOverlappingPairArrayPtr());
}

bool CountingPairCache::FindPairsOf(btBroadphaseProxy* proxy) {
  found.resize(0);
  foundFor = nullptr;
  const int expected = PairCount(proxy);
  if (expected > kMostPairsToFind) return false;
  if (expected > 0) {
    // A pair is made when two leaves of the broadphase meet and dropped some time after they
    // part, so the leaves that meet this one's hold every partner that has not parted.
    struct Meeting : btBroadphaseAabbCallback {
      CountingPairCache* cache;
      btBroadphaseProxy* self;
      bool process(const btBroadphaseProxy* other) override {
        auto* partner = const_cast<btBroadphaseProxy*>(other);
        if (partner != self && cache->findPair(self, partner)) cache->found.push_back(partner);
        return true;
      }
    } meeting;
    meeting.cache = this;
    meeting.self = proxy;
    const btDbvtVolume& volume = static_cast<btDbvtProxy*>(proxy)->leaf->volume;
    broadphase->aabbTest(volume.Mins(), volume.Maxs(), meeting);
    if (found.size() != expected) return false;
    // Insertion sort by place: an object has few pairs.
    for (int i = 1; i < found.size(); ++i) {
      btBroadphaseProxy* partner = found[i];
      const int place = PlaceOf(proxy, partner);
      int j = i;
      for (; j > 0 && PlaceOf(proxy, found[j - 1]) > place; --j) found[j] = found[j - 1];
      found[j] = partner;
    }
  }
  foundFor = proxy;
  return true;
}

void CountingPairCache::cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
  if (!FindPairsOf(proxy)) {
    btHashedOverlappingPairCache::cleanProxyFromPairs(proxy, dispatcher);
    return;
  }
  // Cleaning moves no pair, so the order found is the order a front-to-back scan cleans in.
  for (int i = 0; i < found.size(); ++i) cleanOverlappingPair(*findPair(proxy, found[i]), dispatcher);
}

void CountingPairCache::removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
  // Called once the proxy has left the broadphase, so only what cleanProxyFromPairs found for
  // it can be used, and only if it still names all of its pairs.
  bool known = foundFor == proxy && found.size() == PairCount(proxy);
  for (int i = 0; known && i < found.size(); ++i) known = findPair(proxy, found[i]) != nullptr;
  foundFor = nullptr;
  if (!known) {
    btHashedOverlappingPairCache::removeOverlappingPairsContainingProxy(proxy, dispatcher);
    return;
  }
  // A scan from the front removes the first pair it meets and moves the last pair into its
  // place; removing the lowest-placed pair each time takes them in that same order.
  while (found.size() > 0) {
    int first = 0, lowest = INT_MAX;
    for (int i = 0; i < found.size(); ++i) {
      const int place = PlaceOf(proxy, found[i]);
      if (place < lowest) {
        lowest = place;
        first = i;
      }
    }
    btBroadphaseProxy* partner = found[first];
    found[first] = found[found.size() - 1];
    found.pop_back();
    removeOverlappingPair(proxy, partner, dispatcher);
  }
}

}  // namespace host::detail
