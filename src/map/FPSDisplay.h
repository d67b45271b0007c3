// FPSDisplay: the smoothed frame time and rate in the top-left corner.
#pragma once
#include "engine/core/Component.h"

class FPSDisplay : public sw::Component {
public:
    void update() override;
    void onGUI() override;
    float smoothedDeltaTime() const { return deltaTime; }

private:
    static constexpr float kShortestFrame = 5e-5f; ///< s, below this no rate is shown
    float deltaTime = 0.0f;
};
