#include "host/core/time.h"

#include <algorithm>

namespace host {

void Time::BeginFrame(float unscaledFrameTime) {
  unscaledDelta_ = std::max(0.0f, unscaledFrameTime);
  frameDelta_ = std::min(unscaledDelta_, kMaxDeltaTime) * timeScale_;
  delta_ = frameDelta_;
  time_ += frameDelta_;
  unscaledTime_ += unscaledDelta_;
  ++frame_;
}

// The count of fixed steps already follows scaled time; each step is one fixed step long.
void Time::EnterFixedStep() { delta_ = fixedDelta_; }
void Time::LeaveFixedStep() { delta_ = frameDelta_; }

}  // namespace host
