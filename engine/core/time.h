#pragma once

#include <cstdint>

namespace engine {

// Frame time. Clock values are doubles; deltas read as floats, as game code uses them.
class Time {
public:
    // Scaled frame time (the fixed step inside a fixed step).
    static float deltaTime();
    static float unscaledDeltaTime();
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    // Scaled time at the start of this frame.
    static double time();
    static double unscaledTime();
    // Scaled time of the current (or last) fixed step.
    static double fixedTime();
    // Counts the frame clock's unscaled time, so headless runs stay exact.
    static double realtimeSinceStartup();
    // 1 during the first frame, 0 before it.
    static int64_t frameCount();
    static float timeScale();
    // Reads back at once; applies from the next frame's time step.
    static void SetTimeScale(float scale);
    // The longest unscaled frame time a frame counts (1/3 s); a longer frame is cut to it.
    static float maximumDeltaTime();
    // Refuses, with an error line, a value below 0 (or not a number).
    static void SetMaximumDeltaTime(float seconds);
    static bool inFixedTimeStep();
};

}  // namespace engine
