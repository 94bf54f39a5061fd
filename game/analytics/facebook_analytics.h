// FacebookAnalytics: the analytics start-up. Initialize, the host's third start-up entry,
// reports the app's activation to the analytics SDK once: at once if the SDK is ready,
// otherwise from the completion callback of its initialisation (a failed initialisation that
// never calls back leaves it unreported). Static; the callback is made on first use and kept
// for the run.
#pragma once

class FacebookAnalytics {
 public:
  FacebookAnalytics() = delete;
  static void Initialize();
};
