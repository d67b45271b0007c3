// ExcavatorToolsWorking: the boom, turntable, arm and bucket joints, moved by the four named
// joystick axes of the on-screen controls while this machine is the tagged "Vehicle"; publishes
// whether the bucket is held up (0..80 degrees), which the digging reads.
#pragma once
#include <string>

#include "engine/core/Component.h"

class ExcavatorToolsWorking : public sw::Component {
public:
    sw::Ref<sw::SceneObject> bigArm, smallArm, scoopTool, baseRotate;
    float bigArmSpeed = 25.0f; ///< deg/s at full deflection
    float smallArmSpeed = 25.0f;
    float baseArmSpeed = 25.0f;
    float scoopToolSpeed = 25.0f;
    static inline bool isShovelUp = false;

    static constexpr float bigArmLimit = 55.0f;     ///< deg
    static constexpr float smallArmLimit = 118.0f;  ///< deg
    static constexpr float scoopToolLimit = 125.0f; ///< deg
    static constexpr float shovelUpLimit = 80.0f;   ///< deg; tipped beyond it the bucket pours

    /// The on-screen joystick of that name when one is held, else the input axis of that name.
    float axis(const std::string& name) const;

    void update() override;

private:
    static bool deflected(float v) { return (v >= 0.5f && v <= 1.0f) || (v >= -1.0f && v <= -0.5f); }
    void hinge(const sw::Ref<sw::SceneObject>& joint, const char* axisName, float rate, float limit);
};
