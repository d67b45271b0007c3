/*
 * Moves its own object round TargetLookAt in three steps per frame, whose order matters: input
 * changes the angles and the goal distance, CalculateDesiredPosition turns them into a goal point,
 * and UpdatePosition eases towards it. The distance is smoothed first and the position after it.
 */
#include "src/vehicle/CameraDefault.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"

using namespace sw;

void CameraDefault::start() {
    Distance = mathf::clamp(Distance, DistanceMin, DistanceMax);
    startingDistance = Distance;
    desiredDistance = Distance;
    mouseX = 0.0f;
    mouseY = 10.0f;
}

void CameraDefault::lateUpdate() {
    if (!TargetLookAt) return;
    HandlePlayerInput();
    CalculateDesiredPosition();
    UpdatePosition();
}

void CameraDefault::Reset() {
    // Angles and distance jump to their starting values, but position is left alone, so the camera
    // glides back.
    mouseX = 0.0f;
    mouseY = 10.0f;
    Distance = startingDistance;
    desiredDistance = startingDistance;
}

float CameraDefault::ClampAngle(float angle, float min, float max) {
    // Whole turns are removed before the clamp: 725 becomes 365, then 5. An angle of 350 is within
    // range and is not read as -10, so a maximum of 80 gives 80.
    do {
        if (angle < -360.0f) angle += 360.0f;
        if (angle > 360.0f) angle -= 360.0f;
    } while (angle < -360.0f || angle > 360.0f);
    return mathf::clamp(angle, min, max);
}

Vec3 CameraDefault::CalculatePosition(float rotationX, float rotationY, float distance) const {
    Vec3 offset{0.0f, 0.0f, -distance};
    Quat rotation = Quat::euler(rotationX, rotationY, 0.0f);
    return TargetLookAt->position() + rotation * offset;
}

void CameraDefault::HandlePlayerInput() {
    Input& in = Input::get();
    mouseX += in.virtualAxis("Horizontal2") * X_MouseSensitivity;
    mouseY -= in.virtualAxis("Vertical2") * Y_MouseSensitivity;
    mouseY = ClampAngle(mouseY, Y_MinLimit, Y_MaxLimit);
    float scroll = in.getAxis("Mouse ScrollWheel");
    if (scroll < -0.01f || scroll > 0.01f)
        desiredDistance = mathf::clamp(Distance - scroll * MouseWheelSensitivity, DistanceMin, DistanceMax);
}

void CameraDefault::CalculateDesiredPosition() {
    Distance = mathf::smoothDamp(Distance, desiredDistance, velocityDistance, DistanceSmooth, Time::deltaTime());
    // The pitch goes first, as rotationX is the angle about the x axis; mouseX holds the yaw.
    desiredPosition = CalculatePosition(mouseY, mouseX, Distance);
}

void CameraDefault::UpdatePosition() {
    float dt = Time::deltaTime();
    position.x = mathf::smoothDamp(position.x, desiredPosition.x, velX, X_Smooth, dt);
    position.y = mathf::smoothDamp(position.y, desiredPosition.y, velY, Y_Smooth, dt);
    position.z = mathf::smoothDamp(position.z, desiredPosition.z, velZ, X_Smooth, dt);
    transform().setPosition(position);
    Vec3 look = TargetLookAt->position() - position;
    // Aiming from the smoothed position keeps the target in the middle during the glide; the
    // length test avoids normalising a zero vector.
    if (look.length() > 1e-6f) transform().setRotation(Quat::lookRotation(look.normalized(), Vec3::up()));
}
