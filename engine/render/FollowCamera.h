// FollowCamera: trails a target transform from behind at a distance and a height, easing its
// heading and height so the view does not jerk with every bump; always looks at the target.
// Runs after the frame's work, so it sees where the target ended up.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sw {

class FollowCamera : public Component {
public:
    Ref<Transform> target;
    float distance = 10.0f;       ///< m behind the target
    float height = 5.0f;          ///< m above the target
    float heightDamping = 2.0f;   ///< 1/s, how fast the height catches up
    float rotationDamping = 3.0f; ///< 1/s, how fast the heading catches up

    void lateUpdate() override;
    /// Puts the camera at its resting place behind the target at once.
    void snap();

private:
    float yaw_ = 0.0f;
    float y_ = 0.0f;
    bool placed_ = false;
};

} // namespace sw
