// Analytics: the social network's analytics SDK as the game sees it, three operations: is it
// initialised, initialise it (with a callback for when it has finished), report that the app
// was activated. A phone port supplies a real backend; the default is a local stand-in that
// is ready after its initialisation and writes each activation to the host log. Static,
// run-long state; main thread only.
#pragma once

#include <functional>

namespace host {

/// A device's analytics SDK.
class AnalyticsSdk {
 public:
  virtual ~AnalyticsSdk() = default;
  virtual bool IsInitialized() const = 0;
  /// Starts initialising; onInitComplete runs when done (perhaps at once, perhaps never).
  virtual void Init(const std::function<void()>& onInitComplete) = 0;
  virtual void ActivateApp() = 0;
};

/// The desktop stand-in: initialisation completes at once; an activation is a log line.
class LocalAnalyticsSdk final : public AnalyticsSdk {
 public:
  static constexpr const char* kActivationLine = "[Analytics] app activated";

  bool IsInitialized() const override { return initialized_; }
  void Init(const std::function<void()>& onInitComplete) override;
  void ActivateApp() override;

  int activations() const { return activations_; }

 private:
  bool initialized_ = false;
  int activations_ = 0;
};

class Analytics {
 public:
  Analytics() = delete;
  /// The SDK in use: the one set, else the run's local stand-in.
  static AnalyticsSdk& Sdk();
  /// Uses sdk from now on (not owned; it must outlive its use); null restores the stand-in.
  static void SetSdk(AnalyticsSdk* sdk);
  static LocalAnalyticsSdk& Local();
};

}  // namespace host
