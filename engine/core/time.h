#pragma once
// The clocks of a run. Game time is scaled by timeScale (0 stops it: physics, delayed calls and game-time waits
// pause); real time is not. A change of timeScale applies from the next frame's deltaTime and the next physics step.
#include <cstdint>

namespace engine {

// Clock readings are sums of frame times, so two of them that should be equal may differ in the last bits:
// instants closer than kTimeEpsilon are the same instant. kDelayTolerance, far below a frame, also covers delays
// given as floats (0.1f is not 0.1).
inline constexpr double kTimeEpsilon = 1e-6;
inline constexpr double kDelayTolerance = 1e-5;

struct Time {
  static constexpr double kFixedDeltaTime = 1.0 / 60.0;
  static constexpr int kMaxFixedStepsPerFrame = 5;

  double time = 0;                  // game seconds since start-up
  double realtimeSinceStartup = 0;  // real seconds since start-up
  float deltaTime = 0;              // game seconds of this frame
  float unscaledDeltaTime = 0;      // real seconds of this frame
  float timeScale = 1;
  uint64_t frameCount = 0;      // frames begun so far; the first frame is 1
  double fixedAccumulator = 0;  // game time not yet stepped by physics

  // Starts a frame that took realSeconds of real time; returns how many fixed steps it owes.
  int BeginFrame(double realSeconds) {
    ++frameCount;
    unscaledDeltaTime = static_cast<float>(realSeconds);
    realtimeSinceStartup += realSeconds;
    double scaled = realSeconds * static_cast<double>(timeScale);
    deltaTime = static_cast<float>(scaled);
    time += scaled;
    fixedAccumulator += scaled;
    int steps = 0;
    // The small tolerance keeps a 1/60 s frame at exactly one step despite rounding.
    while (fixedAccumulator + 1e-9 >= kFixedDeltaTime && steps < kMaxFixedStepsPerFrame) {
      fixedAccumulator -= kFixedDeltaTime;
      ++steps;
    }
    // A long hitch is dropped, not replayed in the frames after it.
    if (steps == kMaxFixedStepsPerFrame && fixedAccumulator >= kFixedDeltaTime) fixedAccumulator = 0;
    if (fixedAccumulator < 0) fixedAccumulator = 0;
    return steps;
  }
  // Starts the first frame of a newly loaded scene: it counts as one frame period whatever the load took, and the
  // time the old scene had not stepped yet goes with it.
  int BeginFrameAfterLoad() {
    fixedAccumulator = 0;
    return BeginFrame(kFixedDeltaTime);
  }
};

}  // namespace engine
