#include "host/platform/analytics.h"

#include "host/core/log.h"

namespace host {
namespace {
LocalAnalyticsSdk local;
AnalyticsSdk* current = nullptr;
}  // namespace

void LocalAnalyticsSdk::Init(const std::function<void()>& onInitComplete) {
  // Set first, so the callback already sees IsInitialized() return true.
  initialized_ = true;
  if (onInitComplete) onInitComplete();
}

void LocalAnalyticsSdk::ActivateApp() {
  ++activations_;
  Log::Info(kActivationLine);
}

AnalyticsSdk& Analytics::Sdk() { return current ? *current : local; }
void Analytics::SetSdk(AnalyticsSdk* sdk) { current = sdk; }
LocalAnalyticsSdk& Analytics::Local() { return local; }

}  // namespace host
