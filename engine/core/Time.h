// Time of the running world: scaled and unscaled, with the global time scale.
#pragma once
#include <cstdint>

namespace sw {

struct TimeState {
    float timeScale = 1.0f;
    float deltaTime = 0.0f; ///< scaled; inside a physics step, the step length
    float unscaledDeltaTime = 0.0f;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f; ///< longest scaled time one frame may simulate
    double time = 0.0;                    ///< scaled seconds since start
    double unscaledTime = 0.0;
    double fixedTime = 0.0;
    uint64_t frameCount = 0;
    bool inFixedStep = false;
};

/// Static view of the current world's time.
class Time {
public:
    static float timeScale();
    static void setTimeScale(float s);
    static float deltaTime();
    static float unscaledDeltaTime();
    static float fixedDeltaTime();
    static double time();
    static double unscaledTime();
    static uint64_t frameCount();
};

} // namespace sw
