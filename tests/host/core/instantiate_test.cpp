/*
 * Copies object trees and checks that references held by components are redirected into the copy
 * when they point inside the source tree and kept when they point outside. A fixture builds a
 * template of a root and one child, each with a component full of references, and the tests copy
 * it and follow those references. The components also log their wake-ups in a list shared by the
 * tests, which shows when callbacks run relative to the building of the tree. A second component,
 * with a copy constructor written by hand, checks that references made along the way are
 * redirected as well.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/core/component.h"
#include "host/core/scene.h"

namespace {

std::vector<std::string> g_calls;

// Holds references inside and outside its tree, singly and in a list.
class Linker : public host::Component {
 public:
  HOST_COMPONENT(Linker)
  host::Ref<host::GameObject> sibling;
  host::Ref<host::Node> childNode;
  host::Ref<host::GameObject> outside;
  std::vector<host::Ref<Linker>> peers;
  // Plain data, to show that ordinary fields are copied along with the references.
  int value = 0;

  void Awake() override { g_calls.push_back(gameObject().name() + ".Awake"); }
  void OnEnable() override { g_calls.push_back(gameObject().name() + ".OnEnable"); }
};

// Plain pointers are enough here: the scene owns the objects and lives as long as the fixture.
struct InstantiateTest : ::testing::Test {
  host::Scene scene;
  host::GameObject* outsider = nullptr;
  host::GameObject* tmpl = nullptr;
  host::GameObject* tmplChild = nullptr;

  void SetUp() override {
    // The log is global, so entries from an earlier test would otherwise remain in it.
    g_calls.clear();
    outsider = &scene.CreateObject("outsider");
    tmpl = &scene.CreateTemplate("root");
    // Made with CreateObject, yet part of the template because its parent is: it does not wake
    // either.
    tmplChild = &scene.CreateObject("child", &tmpl->node());
    Linker& rootLink = tmpl->AddComponent<Linker>();
    Linker& childLink = tmplChild->AddComponent<Linker>();
    rootLink.sibling = host::Ref<host::GameObject>(*tmplChild);
    rootLink.childNode = host::Ref<host::Node>(tmplChild->node());
    rootLink.outside = host::Ref<host::GameObject>(*outsider);
    // The second entry refers to the very component that holds it, so a copy must end up pointing
    // at itself.
    rootLink.peers = {host::Ref<Linker>(childLink), host::Ref<Linker>(rootLink)};
    rootLink.value = 7;
    tmpl->node().SetLocalPosition({1, 2, 3});
  }
};

// Covers SetUp too: the log is cleared before the components are added, so an Awake from
// AddComponent would show up here.
TEST_F(InstantiateTest, TemplatesNeverRun) {
  scene.Step(1.0f / 60);
  EXPECT_TRUE(g_calls.empty());
  EXPECT_FALSE(tmpl->activeInHierarchy());
}

TEST_F(InstantiateTest, RefsInsideTheTreeFollowTheCopyAndOutsideRefsStay) {
  host::GameObject& copy = scene.Instantiate(*tmpl);
  // The copy's child is found through the copy's own node, independently of the references under
  // test.
  host::GameObject& copyChild = copy.node().GetChild(0)->gameObject();
  auto* link = copy.GetComponent<Linker>();
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(link->value, 7);
  EXPECT_EQ(link->sibling.Get(), &copyChild);
  EXPECT_EQ(link->childNode.Get(), &copyChild.node());
  EXPECT_EQ(link->outside.Get(), outsider);
  ASSERT_EQ(link->peers.size(), 2u);
  EXPECT_EQ(link->peers[0].Get(), copyChild.GetComponent<Linker>());
  EXPECT_EQ(link->peers[1].Get(), link);
  EXPECT_FALSE(copy.isTemplate());
  EXPECT_EQ(copy.node().position(), host::Vec3(1, 2, 3));
  // The template itself is untouched.
  EXPECT_EQ(tmpl->GetComponent<Linker>()->sibling.Get(), tmplChild);
}

TEST_F(InstantiateTest, AwakeAndEnableRunInTreeOrderAfterTheWholeTreeIsBuilt) {
  scene.Instantiate(*tmpl);
  // Each object finishes Awake and OnEnable before the next one begins, parent first.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"root.Awake", "root.OnEnable", "child.Awake", "child.OnEnable"}));
}

TEST_F(InstantiateTest, InactiveChildAwakesWithoutEnabling) {
  // The child's own active flag travels with the copy, while the root copy is in play as usual.
  tmplChild->SetActive(false);
  scene.Instantiate(*tmpl);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"root.Awake", "root.OnEnable", "child.Awake"}));
}

TEST_F(InstantiateTest, LiveObjectCopiesPointIntoTheirOwnTree) {
  host::GameObject& first = scene.Instantiate(*tmpl);
  host::GameObject& parent = scene.CreateObject("pool");
  // The source is now a live copy and not the template, so its references already point into its
  // own tree and must be redirected a second time.
  host::GameObject& second = scene.Instantiate(first, &parent.node());
  EXPECT_EQ(second.node().parent(), &parent.node());
  EXPECT_EQ(second.GetComponent<Linker>()->sibling.Get(), &second.node().GetChild(0)->gameObject());
  EXPECT_NE(second.Id(), first.Id());
}

}  // namespace

namespace {

// Builds its list by hand in its copy constructor: temporaries and a growing vector.
class HandCopied : public host::Component {
 public:
  HOST_COMPONENT(HandCopied)
  HandCopied() = default;
  // The local reference dies on each turn and push_back moves earlier elements whenever the vector
  // grows, so a reference's address at construction is not where it ends up. Redirecting must
  // therefore cope with references that were copied, moved or destroyed while the constructor ran.
  HandCopied(const HandCopied& other) : host::Component(other) {
    for (const host::Ref<host::GameObject>& r : other.targets) {
      host::Ref<host::GameObject> temporary = r;
      targets.push_back(temporary);
    }
    single = other.single;
  }
  std::vector<host::Ref<host::GameObject>> targets;
  host::Ref<host::GameObject> single;
};

TEST(InstantiateHandCopied, RefsMadeInACustomCopyConstructorStillFollowTheCopy) {
  host::Scene scene;
  host::GameObject& tmpl = scene.CreateTemplate("root");
  std::vector<host::GameObject*> children;
  // Nine children make the target vector reallocate several times while it is filled one by one.
  for (int i = 0; i < 9; ++i) children.push_back(&scene.CreateObject("c" + std::to_string(i), &tmpl.node()));
  HandCopied& source = tmpl.AddComponent<HandCopied>();
  for (host::GameObject* c : children) source.targets.emplace_back(c);
  // Child 4 is in the list as well, so two references to one object must both reach the same
  // copied child.
  source.single = host::Ref<host::GameObject>(children[4]);

  host::GameObject& copy = scene.Instantiate(tmpl);
  const HandCopied* copied = copy.GetComponent<HandCopied>();
  ASSERT_EQ(copied->targets.size(), 9u);
  for (int i = 0; i < 9; ++i) EXPECT_EQ(copied->targets[i].Get(), &copy.node().GetChild(i)->gameObject()) << i;
  EXPECT_EQ(copied->single.Get(), &copy.node().GetChild(4)->gameObject());
}

}  // namespace
