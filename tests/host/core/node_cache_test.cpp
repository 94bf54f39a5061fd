// Cached world poses against the same values composed afresh from the local ones, through
// random edits, re-parenting and partial reads; and the moved list physics follows.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "host/core/component.h"
#include "host/core/scene.h"

namespace {

using host::Mat4;
using host::Node;
using host::Quat;
using host::Vec3;

// Composed exactly as an uncached walk up the tree composes it.
Mat4 FreshMatrix(const Node& n) {
  // Scale is applied first, then rotation, then translation. The tests compare floats exactly, so
  // even a regrouping of these products that is equal on paper could make them fail.
  const Mat4 local = glm::translate(Mat4(1.0f), n.localPosition()) * glm::mat4_cast(n.localRotation()) *
                     glm::scale(Mat4(1.0f), n.localScale());
  return n.parent() ? FreshMatrix(*n.parent()) * local : local;
}
Quat FreshRotation(const Node& n) {
  return n.parent() ? FreshRotation(*n.parent()) * n.localRotation() : n.localRotation();
}
// A product per axis that leaves rotation out, so it need not match the scale within the full
// matrix when a parent is turned and scaled unevenly.
Vec3 FreshScale(const Node& n) { return n.parent() ? FreshScale(*n.parent()) * n.localScale() : n.localScale(); }
// Takes the local position as a point (w = 1) through the parent's matrix. A root returns its
// local position as it is.
Vec3 FreshPosition(const Node& n) {
  return n.parent() ? Vec3(FreshMatrix(*n.parent()) * host::Vec4(n.localPosition(), 1.0f)) : n.localPosition();
}

// Small generator with a fixed seed: each run makes the same edits, so a reported op number can be
// reached again. The state wraps at 32 bits by design.
struct Lcg {
  std::uint32_t state = 12345;
  std::uint32_t Next(std::uint32_t n) {
    state = state * 1664525u + 1013904223u;
    // The lowest bits of such a generator repeat after few steps, so the low 8 are dropped. n must
    // not be 0.
    return (state >> 8) % n;
  }
  // Next(2001) gives 0 to 2000, which maps to -1 to 1 in steps of 0.001.
  float Unit() { return static_cast<float>(Next(2001)) / 1000.0f - 1.0f; }
};

TEST(NodeCache, EveryReadMatchesAFreshWalkThroughEditsReparentingAndPartialReads) {
  host::Scene scene;
  std::vector<Node*> nodes;
  for (int i = 0; i < 12; ++i) {
    // Lays the nodes out as a binary tree: node 11 hangs under 5, 5 under 2 and 2 under the root,
    // so edits high up must reach several levels down.
    Node* parent = i == 0 ? nullptr : nodes[static_cast<std::size_t>(i - 1) / 2];
    nodes.push_back(&scene.CreateObject("n", parent).node());
  }
  Lcg rng;
  for (int op = 0; op < 4000; ++op) {
    Node& n = *nodes[rng.Next(static_cast<std::uint32_t>(nodes.size()))];
    Node& other = *nodes[rng.Next(static_cast<std::uint32_t>(nodes.size()))];
    const Vec3 v(rng.Unit() * 4.0f, rng.Unit() * 4.0f, rng.Unit() * 4.0f);
    switch (rng.Next(9)) {
      case 0: n.SetLocalPosition(v); break;
      case 1: n.SetLocalEulerAngles(v * 40.0f); break;
      // Each factor lies between 0.5 and 4.5. A zero would leave the matrix without an inverse,
      // which case 8 and the final check need.
      case 2: n.SetLocalScale(glm::abs(v) + Vec3(0.5f)); break;
      case 3: n.SetPosition(v); break;
      case 4: n.SetRotation(host::EulerToQuat(v * 30.0f)); break;
      case 5:
        // A node may not go under itself or its own descendant, as that would close a loop. The
        // random flag exercises both ways of re-parenting.
        if (&other != &n && !other.IsChildOf(n)) n.SetParent(&other, rng.Next(2) == 0);
        break;
      case 6: n.SetParent(nullptr, rng.Next(2) == 0); break;
      case 7: (void)n.position(); break;  // reads only part of the cache
      // Fills the cache of the inverse matrix, so later edits have to invalidate that as well.
      case 8: (void)n.worldToLocalMatrix(); break;
    }
    // Check one node a step, so most reads find caches in every state of staleness.
    const Node& probe = *nodes[rng.Next(static_cast<std::uint32_t>(nodes.size()))];
    // Just one kind of value is read, leaving the others possibly stale for a later step to find.
    switch (rng.Next(4)) {
      case 0: ASSERT_EQ(probe.position(), FreshPosition(probe)) << "op " << op; break;
      case 1: ASSERT_EQ(probe.rotation(), FreshRotation(probe)) << "op " << op; break;
      case 2: ASSERT_EQ(probe.lossyScale(), FreshScale(probe)) << "op " << op; break;
      case 3: ASSERT_EQ(probe.localToWorldMatrix(), FreshMatrix(probe)) << "op " << op; break;
    }
  }
  // Visits all nodes, including those the random probes passed over, and checks the inverse, which
  // the loop reads but never compares.
  for (const Node* n : nodes) {
    EXPECT_EQ(n->position(), FreshPosition(*n));
    EXPECT_EQ(n->worldToLocalMatrix(), glm::inverse(FreshMatrix(*n)));
  }
}

// A callback that moves a parent while the frame reads its child.
class MovesParent : public host::Component {
 public:
  HOST_COMPONENT(MovesParent)
  void Update() override { node().parent()->SetLocalPosition(node().parent()->localPosition() + Vec3(1, 0, 0)); }
};

TEST(NodeCache, AChildSeesItsParentMovedByACallback) {
  host::Scene scene;
  host::GameObject& parent = scene.CreateObject("parent");
  host::GameObject& child = scene.CreateObject("child", &parent.node());
  // The offset along Y stays apart from the parent's movement along X: after frame 2 the child is
  // at (2, 1, 0).
  child.node().SetLocalPosition({0, 1, 0});
  child.AddComponent<MovesParent>();
  for (int frame = 1; frame <= 3; ++frame) {
    scene.Step(1.0f / 60.0f);
    EXPECT_EQ(child.node().position(), Vec3(static_cast<float>(frame), 1, 0));
  }
  host::GameObject& copy = scene.Instantiate(parent);  // a copy under no parent keeps its local pose
  EXPECT_EQ(copy.node().children()[0]->position(), Vec3(3, 1, 0));
}

// Members are built in the order they are declared, so the scene must come first and each parent
// before its child.
struct Watched : ::testing::Test {
  host::Scene scene;
  host::GameObject& root = scene.CreateObject("root");
  host::GameObject& mid = scene.CreateObject("mid", &root.node());
  host::GameObject& leaf = scene.CreateObject("leaf", &mid.node());
  std::vector<Node*> moved;
  // Empties the list first, so the result holds just what was reported since the previous call.
  std::vector<Node*> Take() {
    moved.clear();
    scene.TakeMovedNodes(moved);
    return moved;
  }
};

TEST_F(Watched, AWatchedNodeIsReportedOnceForAnyChangeAboveItAndNotWhenStill) {
  leaf.node().AddWatch();
  EXPECT_EQ(Take(), std::vector<Node*>{&leaf.node()}) << "a newly watched node counts as moved";
  EXPECT_TRUE(Take().empty());
  root.node().SetLocalPosition({1, 0, 0});
  root.node().SetLocalPosition({2, 0, 0});
  mid.node().SetLocalScale({2, 2, 2});
  // Three changes on two different ancestors, one entry.
  EXPECT_EQ(Take(), std::vector<Node*>{&leaf.node()});
  // Nobody read the leaf in between: the next change above it must still reach it.
  root.node().SetLocalPosition({3, 0, 0});
  EXPECT_EQ(Take(), std::vector<Node*>{&leaf.node()});
  // Taking an ancestor out from under its parent counts as a change as well.
  mid.node().SetParent(nullptr);
  EXPECT_EQ(Take(), std::vector<Node*>{&leaf.node()});
  leaf.node().RemoveWatch();
  mid.node().SetLocalPosition({0, 5, 0});
  EXPECT_TRUE(Take().empty());
}

TEST_F(Watched, ADestroyedNodeIsNeverReported) {
  leaf.node().AddWatch();
  mid.node().AddWatch();
  (void)Take();
  // Puts both watched nodes on the moved list before they are destroyed. The flush has to take
  // them off again, or the list would hand out pointers to freed nodes.
  root.node().SetLocalPosition({1, 0, 0});
  scene.Destroy(mid);
  scene.Step(1.0f / 60.0f);
  EXPECT_TRUE(Take().empty());
}

}  // namespace
