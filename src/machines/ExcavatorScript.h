// ExcavatorScript: the excavator's travel. The whole machine turns about the world positions of
// two markers on its treads: one tread and then the other by the opposite angle moves it along
// its heading, one tread alone swings it about that tread. Also scrolls the tread textures,
// spins the tread wheels, and handles the door (F) and drive-mode (Tab) keys.
// A kinematic RigidBody on the machine follows the transform, so it still pushes and triggers.
#pragma once
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/render/Material.h"

class ExcavatorScript : public sw::Component {
public:
    sw::Ref<sw::Animator> anim;
    float rotSpeed = 30.0f;   ///< deg/s of turning; the wheels spin at 4x
    bool opened = false;      ///< door state (animator bool "DoorOpen")
    bool InDriveMode = true;  ///< travel runs only while true
    float scrollSpeed = 0.5f; ///< tread texture widths per second
    float offsetL = 0.0f, offsetR = 0.0f;
    bool U = false, V = true;     ///< scroll along u, along v, or both
    sw::Material* matL = nullptr; ///< the tread renderers' own materials, set on the first frame
    sw::Material* matR = nullptr;
    sw::Ref<sw::SceneObject> TreadsL, TreadsR;
    sw::Ref<sw::SceneObject> leftTread, rightTread;
    sw::Ref<sw::SceneObject> WheelFrontLeft, WheelFrontRight, WheelBackLeft, WheelBackRight;
    bool Drive = false, Reverse = false, leftTurn = false, rightTurn = false;

    void DriveTogle();
    void DriveForward(bool temp);
    void DriveReverse(bool temp);
    void LeftTurn(bool temp);  ///< sets rightTurn: swings about the left tread
    void RightTurn(bool temp); ///< sets leftTurn: swings about the right tread

    void start() override;
    void update() override;

private:
    void pivot(const sw::Ref<sw::SceneObject>& marker, sw::Vec3 axis, float deg);
    static void spin(const sw::Ref<sw::SceneObject>& wheel, float deg);
    void rightTreadForward(float a, float t); ///< pivot about the left tread, right tread moves
    void leftTreadForward(float a, float t);
};
