// A small scene with a physics world for the host/physics tests: objects with a Recorder that
// logs every physics callback as "self.kind(other)", and frame stepping.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "host/core/scene.h"
#include "host/core/time.h"
#include "host/physics/collider.h"
#include "host/physics/physics.h"
#include "host/physics/physics_world.h"
#include "host/physics/rigidbody.h"

namespace physics_test {

inline std::vector<std::string> g_log;

class Recorder : public host::Component {
 public:
  HOST_COMPONENT(Recorder)
  void OnTriggerEnter(host::Collider& other) override { Note("enter", other); }
  void OnTriggerExit(host::Collider& other) override { Note("exit", other); }
  void OnCollisionEnter(host::Collision& c) override {
    hits.push_back({c.gameObject->name(), c});
    Note("hit", *c.collider);
  }
  /// The other object's name and what the collision said (its pointers are stale after the call).
  std::vector<std::pair<std::string, host::Collision>> hits;
  float xAtLastCall = 0.0f;

 private:
  void Note(const char* kind, host::Collider& other) {
    xAtLastCall = node().position().x;
    g_log.push_back(gameObject().name() + "." + kind + "(" + other.gameObject().name() + ")");
  }
};

class PhysicsTest : public ::testing::Test {
 protected:
  PhysicsTest() { g_log.clear(); }

  host::GameObject& Make(const std::string& name, host::Vec3 position, host::Node* parent = nullptr) {
    host::GameObject& go = scene.CreateObject(name, parent);
    go.node().SetPosition(position);
    go.AddComponent<Recorder>();
    return go;
  }
  host::BoxCollider& Box(host::GameObject& go, host::Vec3 size = host::Vec3(1.0f), bool trigger = false) {
    auto& box = go.AddComponent<host::BoxCollider>();
    box.SetSize(size);
    box.SetTrigger(trigger);
    return box;
  }
  host::Rigidbody& Body(host::GameObject& go, bool kinematic = false, bool gravity = true) {
    auto& rb = go.AddComponent<host::Rigidbody>();
    rb.SetKinematic(kinematic);
    rb.SetUseGravity(gravity);
    return rb;
  }
  /// A static floor whose top is at y = 0.
  host::GameObject& Ground() {
    host::GameObject& g = Make("ground", {0.0f, -0.5f, 0.0f});
    Box(g, {40.0f, 1.0f, 40.0f});
    return g;
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) scene.Step(1.0f / 60.0f);
  }
  /// Frames of exactly one fixed step each.
  void FixedSteps(int n) {
    for (int i = 0; i < n; ++i) scene.Step(host::Time::fixedDeltaTime());
  }
  static int Count(const std::string& entry) { return static_cast<int>(std::count(g_log.begin(), g_log.end(), entry)); }
  static int CountWith(const std::string& part) {
    return static_cast<int>(std::count_if(g_log.begin(), g_log.end(),
                                          [&](const std::string& e) { return e.find(part) != std::string::npos; }));
  }

  host::Scene scene;
  host::PhysicsWorld& world = host::PhysicsWorld::Attach(scene);
};

}  // namespace physics_test
