// CameraDefault: the free orbit camera. It circles TargetLookAt under the on-screen camera
// joystick ("Horizontal2" / "Vertical2") and zooms with the mouse wheel, gliding to its goal.
// Axis values add once per frame, unscaled by the frame time, as the controls were tuned that way.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

class CameraDefault : public sw::Component {
public:
    sw::Ref<sw::Transform> TargetLookAt; ///< orbited and looked at; nothing happens while empty
    float Distance = 0.0f;               ///< m, clamped on the first frame
    float DistanceMin = 3.0f;
    float DistanceMax = 10.0f;
    float X_MouseSensitivity = 5.0f; ///< degrees of yaw per unit of axis per frame
    float Y_MouseSensitivity = 5.0f;
    float MouseWheelSensitivity = 5.0f; ///< m per unit of scroll
    float Y_MinLimit = -40.0f;
    float Y_MaxLimit = 80.0f;
    float DistanceSmooth = 0.05f; ///< s
    sw::Vec3 desiredPosition{};
    float X_Smooth = 0.05f; ///< s, x and z
    float Y_Smooth = 0.1f;  ///< s

    void start() override;
    void lateUpdate() override;

    void Reset();
    static float ClampAngle(float angle, float min, float max);
    sw::Vec3 CalculatePosition(float rotationX, float rotationY, float distance) const;
    void HandlePlayerInput();
    void CalculateDesiredPosition();
    void UpdatePosition();

    // Read by tests and scripts.
    float yaw() const { return mouseX; }
    float pitch() const { return mouseY; }
    float goalDistance() const { return desiredDistance; }
    sw::Vec3 smoothedPosition() const { return position; }

private:
    float mouseX = 0.0f;
    float mouseY = 0.0f;
    float startingDistance = 0.0f;
    float desiredDistance = 0.0f;
    float velocityDistance = 0.0f;
    float velX = 0.0f, velY = 0.0f, velZ = 0.0f;
    sw::Vec3 position{};
};
