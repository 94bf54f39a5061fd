/*
 * Checks two services used through static calls: the registry that turns an object's id back into
 * the live object, and the seeded random generator. The registry cases let an object's scope end
 * and then look at what its id, a listener and a Ref still yield. The random cases seed first, so
 * their draws repeat.
 */
#include <gtest/gtest.h>

#include <set>

#include "host/core/object.h"
#include "host/core/random.h"
#include "host/core/ref.h"

namespace {

struct Thing : host::Object {};

TEST(Registry, StaleIdNeverFindsTheSlotsNextTenant) {
  host::ObjectId oldId;
  {
    Thing a;
    oldId = a.Id();
    EXPECT_EQ(host::ObjectRegistry::Find(oldId), &a);
  }
  Thing b;  // reuses the freed slot
  EXPECT_EQ(b.Id().index, oldId.index);
  EXPECT_NE(b.Id().generation, oldId.generation);
  EXPECT_EQ(host::ObjectRegistry::Find(oldId), nullptr);
  EXPECT_EQ(host::ObjectRegistry::Find(host::ObjectId{}), nullptr);
}

host::ObjectId g_heard;
void Heard(host::ObjectId id) { g_heard = id; }

TEST(Registry, DestroyListenersHearEachIdAndRefsGoNull) {
  host::ObjectRegistry::AddDestroyListener(&Heard);
  host::Ref<Thing> ref;
  host::ObjectId id;
  {
    Thing t;
    ref = host::Ref<Thing>(t);
    id = t.Id();
    EXPECT_TRUE(ref);
  }
  // The listener ran while t was being destroyed at the brace above.
  EXPECT_EQ(g_heard, id);
  EXPECT_FALSE(ref);
}

TEST(Random, IntegerRangesExcludeTheMaximumAndFloatRangesIncludeBothEnds) {
  host::Random::Seed(42);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    int v = host::Random::Range(0, 4);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 4);
    seen.insert(v);
  }
  // A value missing after 2000 draws from four would mean it cannot be drawn.
  EXPECT_EQ(seen.size(), 4u);
  EXPECT_EQ(host::Random::Range(3, 3), 3);
  // From -5 up to but excluding -4 leaves just -5.
  EXPECT_EQ(host::Random::Range(-5, -4), -5);
  for (int i = 0; i < 2000; ++i) {
    float f = host::Random::Range(-0.02f, 0.02f);
    ASSERT_GE(f, -0.02f);
    ASSERT_LE(f, 0.02f);
  }
}

TEST(Random, SameSeedSameSequenceAndSpherePointsAreUnitLength) {
  host::Random::Seed(7);
  int a = host::Random::Range(0, 1000000);
  host::Vec3 p = host::Random::OnUnitSphere();
  host::Random::Seed(7);
  EXPECT_EQ(host::Random::Range(0, 1000000), a);
  EXPECT_EQ(host::Random::OnUnitSphere(), p);
  host::Vec3 mean(0.0f);
  for (int i = 0; i < 4000; ++i) {
    host::Vec3 q = host::Random::OnUnitSphere();
    ASSERT_NEAR(glm::length(q), 1.0f, 1e-5f);
    mean += q;
  }
  // The mean of 4000 independent unit vectors has a length near 1/sqrt(4000), about 0.016, so 0.05
  // leaves a threefold margin.
  EXPECT_LT(glm::length(mean / 4000.0f), 0.05f) << "points cover the sphere evenly";
}

}  // namespace
