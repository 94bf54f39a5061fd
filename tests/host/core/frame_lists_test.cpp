// The frame loop calls only the callbacks a class overrides, of components in play, in creation
// order, even when they leave and rejoin the play in the middle of a pass.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/core/component.h"
#include "host/core/log.h"
#include "host/core/scene.h"
#include "host/core/time.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
std::vector<std::string> g_calls;

class Named : public host::Component {
 public:
  HOST_COMPONENT(Named)
  explicit Named(std::string tag = "n") : tag(std::move(tag)) {}
  void Update() override { g_calls.push_back(tag + ".Update"); }
  std::string tag;
};

// Overrides only LateUpdate, one class up: it must still be called, and only there.
class LateBase : public host::Component {
 public:
  void LateUpdate() override { g_calls.push_back("late.LateUpdate"); }
};
class LateOnly : public LateBase {
 public:
  HOST_COMPONENT(LateOnly)
};

// Overrides FixedUpdate privately: the frame loop cannot see it and calls it to be safe.
class HiddenFixed : public host::Component {
 public:
  HOST_COMPONENT(HiddenFixed)
 private:
  void FixedUpdate() override { g_calls.push_back("hidden.FixedUpdate"); }
};

// In its Update, switches the others off and on again.
class Switcher : public host::Component {
 public:
  HOST_COMPONENT(Switcher)
  std::vector<host::GameObject*> off, on;
  void Update() override {
    g_calls.push_back("switcher.Update");
    for (host::GameObject* o : off) o->SetActive(false);
    for (host::GameObject* o : on) o->SetActive(true);
  }
};

TEST(FrameLists, OnlyOverriddenCallbacksRunAndCopiesKeepWhatTheirClassOverrides) {
  host::Scene scene;
  scene.CreateObject("late").AddComponent<LateOnly>();
  scene.CreateObject("hidden").AddComponent<HiddenFixed>();
  host::GameObject& shape = scene.CreateTemplate("shape");
  shape.AddComponent<Named>("copy");
  scene.Instantiate(shape);
  scene.Step(kFrame);  // starts: fixed steps come before them
  g_calls.clear();
  scene.Step(host::Time::fixedDeltaTime());
  EXPECT_EQ(g_calls, (std::vector<std::string>{"hidden.FixedUpdate", "copy.Update", "late.LateUpdate"}));
}

// a, switcher, b, c in creation order. In the switcher's Update: b leaves, a and c (switched off
// earlier, so started already) rejoin. a is before the switcher: its turn has passed this frame.
// c is after: it is called this frame, b is not; next frame every one runs in creation order.
TEST(FrameLists, ComponentsLeavingAndRejoiningMidPassKeepCreationOrder) {
  host::Scene scene;
  host::GameObject& a = scene.CreateObject("a");
  a.AddComponent<Named>("a");
  Switcher& switcher = scene.CreateObject("switcher").AddComponent<Switcher>();
  host::GameObject& b = scene.CreateObject("b");
  b.AddComponent<Named>("b");
  host::GameObject& c = scene.CreateObject("c");
  c.AddComponent<Named>("c");
  scene.Step(kFrame);
  a.SetActive(false);
  c.SetActive(false);
  scene.Step(kFrame);  // the lists are pruned of a and c here

  g_calls.clear();
  switcher.off = {&b};
  switcher.on = {&c, &a};
  scene.Step(kFrame);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"switcher.Update", "c.Update"}));

  g_calls.clear();
  switcher.off.clear();
  switcher.on = {&b};
  scene.Step(kFrame);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Update", "switcher.Update", "b.Update", "c.Update"}));
}

// Ten components, each started and pruned on its own, so the list never held them together;
// the switcher, fifth in creation order, brings them all back in one Update. The list grows
// past what it ever held while its pass walks it (those before the switcher push it on): the
// five after it are called this frame, in order, and the next frame calls all in order.
TEST(FrameLists, ManyRejoiningAroundTheCallerWhileTheListGrowsKeepCreationOrder) {
  host::Scene scene;
  std::vector<host::GameObject*> named;
  Switcher* switcher = nullptr;
  for (int i = 0; i < 10; ++i) {
    if (i == 5) switcher = &scene.CreateObject("switcher").AddComponent<Switcher>();
    named.push_back(&scene.CreateObject("o"));
    named.back()->AddComponent<Named>(std::to_string(i));
    scene.Step(kFrame);  // starts it
    named.back()->SetActive(false);
    scene.Step(kFrame);  // prunes it
  }
  switcher->on = named;
  g_calls.clear();
  scene.Step(kFrame);
  EXPECT_EQ(g_calls,
            (std::vector<std::string>{"switcher.Update", "5.Update", "6.Update", "7.Update", "8.Update", "9.Update"}));
  switcher->on.clear();
  g_calls.clear();
  scene.Step(kFrame);
  std::vector<std::string> expected;
  for (int i = 0; i < 10; ++i) {
    if (i == 5) expected.push_back("switcher.Update");
    expected.push_back(std::to_string(i) + ".Update");
  }
  EXPECT_EQ(g_calls, expected);
}

// A frame asked for from inside a frame is refused with an error, and the outer frame and the
// ones after it run whole.
class Stepper : public host::Component {
 public:
  HOST_COMPONENT(Stepper)
  void Update() override {
    g_calls.push_back("stepper.Update");
    if (stepped) return;
    stepped = true;
    gameObject().scene().Step(kFrame);
  }
  bool stepped = false;
};

TEST(FrameLists, AFrameStepsNoFrameInsideIt) {
  host::Scene scene;
  scene.CreateObject("stepper").AddComponent<Stepper>();
  scene.CreateObject("after").AddComponent<Named>("after");
  std::vector<std::string> errors;
  host::Log::SetSink([&errors](host::LogLevel level, std::string_view line) {
    if (level == host::LogLevel::Error) errors.emplace_back(line);
  });
  const bool logWas = host::Log::Enabled();
  host::Log::SetEnabled(true);
  g_calls.clear();
  scene.Step(kFrame);
  scene.Step(kFrame);
  host::Log::SetEnabled(logWas);
  host::Log::SetSink({});
  EXPECT_EQ(g_calls, (std::vector<std::string>{"stepper.Update", "after.Update", "stepper.Update", "after.Update"}));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("Scene::Step called during a frame"), std::string::npos) << errors[0];
}

// Switched off and on again before the list is pruned: still called once a frame, in order.
TEST(FrameLists, OffAndOnWithinAFrameIsCalledOnce) {
  host::Scene scene;
  host::GameObject& a = scene.CreateObject("a");
  a.AddComponent<Named>("a");
  scene.CreateObject("b").AddComponent<Named>("b");
  scene.Step(kFrame);
  for (int i = 0; i < 3; ++i) {
    a.SetActive(false);
    a.SetActive(true);
  }
  g_calls.clear();
  scene.Step(kFrame);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Update", "b.Update"}));
}

// Made and destroyed after this frame's starts: it waits in the start queue when it goes.
class Spawner : public host::Component {
 public:
  HOST_COMPONENT(Spawner)
  bool done = false;
  void LateUpdate() override {
    if (done) return;
    done = true;
    host::GameObject& doomed = gameObject().scene().CreateObject("doomed");
    doomed.AddComponent<Named>("doomed");
    host::Destroy(doomed);
    gameObject().scene().CreateObject("kept").AddComponent<Named>("kept");
  }
};

TEST(FrameLists, DestroyedWhileWaitingForItsStartLeavesTheOthersQueued) {
  host::Scene scene;
  scene.CreateObject("spawner").AddComponent<Spawner>();
  g_calls.clear();
  scene.Step(kFrame);
  scene.Step(kFrame);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"kept.Update"}));
}

// The flush only blanks a destroyed component's place; the list read afterwards has none.
TEST(FrameLists, LiveComponentsKeepCreationOrderAndLoseTheDestroyedAtTheFlush) {
  host::Scene scene;
  std::vector<host::GameObject*> objects;
  for (int i = 0; i < 200; ++i) {
    objects.push_back(&scene.CreateObject("o"));
    objects.back()->AddComponent<Named>(std::to_string(i));
  }
  for (int i = 0; i < 200; i += 3) scene.Destroy(*objects[static_cast<std::size_t>(i)]);
  EXPECT_EQ(scene.liveComponents().size(), 200u) << "they go at the end of the frame";
  scene.Step(kFrame);
  host::GameObject& shape = scene.CreateTemplate("shape");
  shape.AddComponent<Named>("copy");
  scene.Instantiate(shape);
  std::vector<std::string> tags;
  for (const host::Component* c : scene.liveComponents()) tags.push_back(static_cast<const Named*>(c)->tag);
  std::vector<std::string> expected;
  for (int i = 0; i < 200; ++i)
    if (i % 3 != 0) expected.push_back(std::to_string(i));
  expected.push_back("copy");
  EXPECT_EQ(tags, expected);
}

// Says when it wakes and starts, besides its updates.
class Counted : public Named {
 public:
  HOST_COMPONENT(Counted)
  using Named::Named;
  void Awake() override { g_calls.push_back(tag + ".Awake"); }
  void Start() override { g_calls.push_back(tag + ".Start"); }
};

// The scene reuses a destroyed component's record for the next new one: the newcomer wakes
// and starts as new, and runs once a frame in its own place at the end, never in the place
// the destroyed one held.
TEST(FrameLists, ANewComponentInAFreedRecordStartsAfreshAndRunsInCreationOrder) {
  host::Scene scene;
  scene.CreateObject("a").AddComponent<Counted>("a");
  host::GameObject& b = scene.CreateObject("b");
  b.AddComponent<Counted>("b");
  scene.CreateObject("c").AddComponent<Counted>("c");
  scene.Step(kFrame);
  scene.Destroy(b);
  scene.Step(kFrame);
  g_calls.clear();
  host::GameObject& d = scene.CreateObject("d");
  d.AddComponent<Counted>("d");
  scene.Step(kFrame);
  scene.Step(kFrame);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"d.Awake", "d.Start", "a.Update", "c.Update", "d.Update", "a.Update",
                                               "c.Update", "d.Update"}));
  EXPECT_TRUE(d.GetComponent<Counted>()->isActiveAndEnabled());
}

}  // namespace
