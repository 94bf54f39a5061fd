// Time: the frame clock the scene advances. deltaTime is scaled by the time scale and capped
// at 1/3 s; unscaledDeltaTime is the raw frame time; fixedDeltaTime is the physics step.
#pragma once

namespace host {

class Time {
 public:
  static float deltaTime() { return delta_; }
  static float unscaledDeltaTime() { return unscaledDelta_; }
  static float fixedDeltaTime() { return fixedDelta_; }
  /// Seconds of scaled game time since the run began.
  static double time() { return time_; }
  static double unscaledTime() { return unscaledTime_; }
  static long long frameCount() { return frame_; }

  static float timeScale() { return timeScale_; }
  static void SetTimeScale(float scale) { timeScale_ = scale < 0.0f ? 0.0f : scale; }

  /// The frame rate the window frontend paces itself to; headless runs ignore it.
  static int targetFrameRate() { return targetFrameRate_; }
  static void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }

  static constexpr float kMaxDeltaTime = 1.0f / 3.0f;

  /// Called by the scene at the start of each frame with the real frame time.
  static void BeginFrame(float unscaledFrameTime);
  /// Inside fixed steps deltaTime reads as the fixed step, as components expect.
  static void EnterFixedStep();
  static void LeaveFixedStep();

 private:
  static inline float delta_ = 0.0f;
  static inline float frameDelta_ = 0.0f;
  static inline float unscaledDelta_ = 0.0f;
  static inline float fixedDelta_ = 0.02f;
  static inline float timeScale_ = 1.0f;
  static inline double time_ = 0.0;
  static inline double unscaledTime_ = 0.0;
  static inline long long frame_ = 0;
  static inline int targetFrameRate_ = -1;
};

}  // namespace host
