/*
 * Activates the app directly or hands the SDK a callback that does.
 */
#include "game/analytics/facebook_analytics.h"

#include <functional>

#include "host/platform/analytics.h"

namespace {

void InitCallback() { host::Analytics::Sdk().ActivateApp(); }

const std::function<void()>& Callback() {
  // Static storage keeps the returned reference valid after Initialize has returned.
  static const std::function<void()> callback = &InitCallback;
  return callback;
}

}  // namespace

void FacebookAnalytics::Initialize() {
  host::AnalyticsSdk& sdk = host::Analytics::Sdk();
  if (sdk.IsInitialized())
    sdk.ActivateApp();
  else
    sdk.Init(Callback());
}
