// A frame that hands out and returns pooled shots allocates nothing once the buffers have grown:
// each shot moves in Update, subscribes to a channel and joins the update dispatch while out,
// and carries a kinematic body with a trigger, so the frame loop's lists, the channel's index,
// the dispatch's sets and the physics world's lists all churn. (Bullet allocates through its
// own allocator, which this count does not see.) Counted with the global new of this program.
#include <gtest/gtest.h>

#include <vector>

#include "game/flow/signal.h"
#include "host/core/scene.h"
#include "host/core/time.h"
#include "host/physics/collider.h"
#include "host/physics/physics_world.h"
#include "host/physics/rigidbody.h"
#include "tests/support/counting_new.h"
#include "update_system/update_system.h"

namespace {

Signal<int> g_channel;

class Shot : public host::Component, public UpdateSys::IUpdatable {
 public:
  HOST_COMPONENT(Shot)
  int pings = 0, passes = 0;
  void OnEnable() override {
    g_channel.Subscribe<&Shot::OnPing>(*this);
    UpdateSys::UpdateSystem::StartUpdate(this);
  }
  void OnDisable() override {
    g_channel.Unsubscribe<&Shot::OnPing>(*this);
    UpdateSys::UpdateSystem::StopUpdate(this);
  }
  void Update() override { node().Translate({0.0f, 0.0f, 0.2f}); }
  void OnSystemUpdate(float) override { ++passes; }
  void OnPing(int v) { pings += v; }
};

TEST(PoolFrameAllocation, HandingOutAndReturningPooledShotsAllocatesNothingOnceGrown) {
  host::Scene scene;
  host::PhysicsWorld::Attach(scene);
  UpdateSys::UpdateSystem::Init();
  host::GameObject& ground = scene.CreateObject("ground");
  ground.node().SetPosition({0.0f, -0.5f, 0.0f});
  ground.AddComponent<host::BoxCollider>().SetSize({200.0f, 1.0f, 200.0f});
  host::GameObject& shotTemplate = scene.CreateTemplate("shot");
  shotTemplate.AddComponent<Shot>();
  shotTemplate.AddComponent<host::SphereCollider>().SetTrigger(true);
  shotTemplate.AddComponent<host::Rigidbody>().SetKinematic(true);
  shotTemplate.SetActive(false);
  host::GameObject& pool = scene.CreateObject("pool");
  std::vector<host::GameObject*> shots;
  for (int i = 0; i < 300; ++i) shots.push_back(&scene.Instantiate(shotTemplate, &pool.node()));

  std::size_t next = 0;
  auto frame = [&] {
    // Ten go back, ten come out, a shot stays out for about ten frames.
    for (int i = 0; i < 10; ++i) {
      shots[(next + 200) % shots.size()]->SetActive(false);
      host::GameObject& shot = *shots[next];
      shot.node().SetPosition({static_cast<float>(next % 20), 0.5f, 0.0f});
      shot.SetActive(true);
      next = (next + 1) % shots.size();
    }
    g_channel.Publish(1);
    scene.Step(1.0f / 60.0f);
  };
  for (int i = 0; i < 600; ++i) frame();  // every buffer grows to what the churn needs
  const long before = test_support::AllocationCount();
  for (int i = 0; i < 600; ++i) frame();
  EXPECT_EQ(test_support::AllocationCount() - before, 0);
  const Shot& out = *shots[(next + shots.size() - 1) % shots.size()]->GetComponent<Shot>();
  EXPECT_GT(out.pings, 0) << "the churn really ran";
  EXPECT_GT(out.passes, 0);
}

}  // namespace
