/*
 * Eases a stored heading and height towards those of the target, then derives the camera's
 * position and rotation from them each frame. The first update with a target skips the easing.
 */
#include "engine/render/FollowCamera.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace sw {

namespace {
float headingOf(const Transform& t) {
    Vec3 f = t.forward();
    // Degrees from +z towards +x: facing +z gives 0, facing +x gives 90.
    return std::atan2(f.x, f.z) * 180.0f / 3.14159265f;
}
} // namespace

void FollowCamera::snap() {
    Transform* t = target.get();
    if (!t) return;
    yaw_ = headingOf(*t);
    y_ = t->position().y + height;
    placed_ = true;
    // With yaw_ and y_ already at their goals, the easing has nothing left to change and this only
    // places the camera.
    lateUpdate();
}

void FollowCamera::lateUpdate() {
    Transform* t = target.get();
    if (!t) return;
    Vec3 goal = t->position();
    float wantYaw = headingOf(*t);
    float wantY = goal.y + height;
    if (!placed_) {
        yaw_ = wantYaw;
        y_ = wantY;
        placed_ = true;
    } else {
        float dt = Time::deltaTime();
        // The clamp stops a long frame from overshooting: damping 3 with dt 0.5 gives 1.5, cut to
        // 1.
        yaw_ += mathf::deltaAngle(yaw_, wantYaw) * mathf::clamp01(rotationDamping * dt);
        y_ = mathf::lerp(y_, wantY, heightDamping * dt);
    }
    float rad = yaw_ * 3.14159265f / 180.0f;
    Vec3 pos{goal.x - std::sin(rad) * distance, y_, goal.z - std::cos(rad) * distance};
    transform().setPosition(pos);
    Vec3 look = goal - pos;
    // With distance and height both 0 there is no direction to look along, so the old rotation
    // stays.
    if (look.length() > 1e-5f) transform().setRotation(Quat::lookRotation(look.normalized()));
}

} // namespace sw
