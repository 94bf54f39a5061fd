// Fixture for the dispatch tests: a live scene with both dispatchers started, a probe that
// implements every phase and records what it was called with, and the error lines logged.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/core/component.h"
#include "host/core/log.h"
#include "host/core/object.h"
#include "host/core/scene.h"
#include "host/core/time.h"
#include "update_system/tick_update_system.h"
#include "update_system/update_system.h"
#include "update_system/update_system_ext.h"

namespace UpdateSys::testing {

enum class Phase { Update, Second, Fixed, Late, Tick };
constexpr Phase kAllPhases[] = {Phase::Update, Phase::Second, Phase::Fixed, Phase::Late, Phase::Tick};

inline const char* PhaseName(Phase p) {
  switch (p) {
    case Phase::Update: return "update";
    case Phase::Second: return "second";
    case Phase::Fixed: return "fixed";
    case Phase::Late: return "late";
    case Phase::Tick: return "tick";
  }
  return "?";
}

/// Implements every phase; appends "name.phase" to a shared journal on each call.
class ProbeCore : public IUpdatable,
                  public ISecondUpdatable,
                  public IFixedUpdatable,
                  public ILateUpdatable,
                  public ITickUpdatable {
 public:
  ProbeCore(std::string name, std::vector<std::string>* journal) : name_(std::move(name)), journal_(journal) {}

  std::string name_;
  std::vector<std::string>* journal_;
  std::function<void(Phase)> onCall;  // runs inside the callback, before any throw
  int throwIn = -1;                   // the Phase (as int) whose callback throws, -1 for none
  int calls[5] = {};
  float lastDelta[5] = {-1, -1, -1, -1, -1};
  float tickRate = 0.0f;
  bool tickRateThrows = false;

  int Calls(Phase p) const { return calls[static_cast<int>(p)]; }
  float LastDelta(Phase p) const { return lastDelta[static_cast<int>(p)]; }

  void OnSystemUpdate(float d) override { Hit(Phase::Update, d); }
  void OnSystemSecondUpdate(float d) override { Hit(Phase::Second, d); }
  void OnSystemFixedUpdate(float d) override { Hit(Phase::Fixed, d); }
  void OnSystemLateUpdate(float d) override { Hit(Phase::Late, d); }
  void OnSystemTickUpdate(float d) override { Hit(Phase::Tick, d); }
  float UpdateTickRate() const override {
    if (tickRateThrows) throw std::runtime_error("rate broken");
    return tickRate;
  }

 private:
  void Hit(Phase p, float d) {
    ++calls[static_cast<int>(p)];
    lastDelta[static_cast<int>(p)] = d;
    if (journal_) journal_->push_back(name_ + "." + PhaseName(p));
    if (onCall) onCall(p);
    if (throwIn == static_cast<int>(p)) throw std::runtime_error(std::string("boom ") + PhaseName(p));
  }
};

/// A probe the host does not know: whoever owns it stops it before it goes.
class Probe final : public ProbeCore {
 public:
  using ProbeCore::ProbeCore;
  ~Probe() override { UpdateSystemExt::StopAllUpdates(static_cast<IAnyUpdatable&>(*this)); }
};

/// A probe that is a host object (no scene needed): deleting it is a host destruction.
class HostProbe final : public host::Object, public ProbeCore {
 public:
  using ProbeCore::ProbeCore;
};

/// A probe component, for the component overloads and scene destruction.
class ProbeComponent final : public host::Component, public ProbeCore {
 public:
  ProbeComponent() : ProbeCore("component", nullptr) {}
  HOST_COMPONENT(ProbeComponent)
};

inline void StartIn(ProbeCore& p, Phase phase) {
  switch (phase) {
    case Phase::Update: UpdateSystemExt::StartUpdate(p); break;
    case Phase::Second: UpdateSystemExt::StartSecondUpdate(p); break;
    case Phase::Fixed: UpdateSystemExt::StartFixedUpdate(p); break;
    case Phase::Late: UpdateSystemExt::StartLateUpdate(p); break;
    case Phase::Tick: UpdateSystemExt::StartTickUpdate(p); break;
  }
}

inline void StopIn(ProbeCore& p, Phase phase) {
  switch (phase) {
    case Phase::Update: UpdateSystemExt::StopUpdate(p); break;
    case Phase::Second: UpdateSystemExt::StopSecondUpdate(p); break;
    case Phase::Fixed: UpdateSystemExt::StopFixedUpdate(p); break;
    case Phase::Late: UpdateSystemExt::StopLateUpdate(p); break;
    case Phase::Tick: UpdateSystemExt::StopTickUpdate(p); break;
  }
}

class UpdateSysTest : public ::testing::Test {
 protected:
  // A frame as long as one fixed step gives exactly one fixed pass per frame.
  static constexpr float kStepFrame = 0.02f;
  static constexpr float kFrame = 1.0f / 60.0f;

  void SetUp() override {
    host::Log::SetEnabled(true);
    host::Log::SetSink([this](host::LogLevel level, std::string_view line) {
      if (level == host::LogLevel::Error) errors.emplace_back(line);
    });
  }
  void TearDown() override { host::Log::SetSink({}); }

  void Init() {
    UpdateSystem::Init();
    TickUpdateSystem::Init();
  }
  void Step(int frames = 1, float seconds = kStepFrame) {
    for (int i = 0; i < frames; ++i) scene.Step(seconds);
  }
  /// The journal of one frame.
  std::vector<std::string> Frame(float seconds = kStepFrame) {
    journal.clear();
    scene.Step(seconds);
    return journal;
  }

  host::Scene scene;
  std::vector<std::string> journal;
  std::vector<std::string> errors;
};

}  // namespace UpdateSys::testing
