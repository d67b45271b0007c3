/*
 * Turns the drive and turn flags, which outside callers set and which hold until the next call,
 * into motion each frame. The four tread cases rotate the machine about a tread marker, spin that
 * side's wheels and compute a texture offset. The door and mode keys come next, and the offsets
 * are copied into the tread materials last.
 */
#include "src/machines/ExcavatorScript.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"

using namespace sw;

void ExcavatorScript::DriveTogle() { InDriveMode = !InDriveMode; }
void ExcavatorScript::DriveForward(bool temp) { Drive = temp; }
void ExcavatorScript::DriveReverse(bool temp) { Reverse = temp; }
void ExcavatorScript::LeftTurn(bool temp) { rightTurn = temp; }
void ExcavatorScript::RightTurn(bool temp) { leftTurn = temp; }

void ExcavatorScript::start() {
    if (TreadsL)
        if (auto* r = TreadsL->getComponent<Renderer>()) matL = &r->material;
    // These point into the renderers' own materials, so writes through them change only these
    // treads; a tread without a renderer leaves its pointer null and update() skips it.
    if (TreadsR)
        if (auto* r = TreadsR->getComponent<Renderer>()) matR = &r->material;
    if (anim) {
        anim->SetFloat("BigArmSpeed", 10.0f);
        anim->Play("BigOpen", 0, 0.0f);
    }
}

void ExcavatorScript::pivot(const Ref<SceneObject>& marker, Vec3 axis, float deg) {
    if (!marker) return;
    transform().rotateAround(marker->transform().position(), axis, deg);
}

void ExcavatorScript::spin(const Ref<SceneObject>& wheel, float deg) {
    if (wheel) wheel->transform().rotate({0, 0, deg});
}

void ExcavatorScript::rightTreadForward(float a, float t) {
    pivot(leftTread, Vec3{0, -1, 0}, a);
    // The offset comes from total time, not from a running sum: at scroll speed 0.5 and t = 3 s,
    // 1.5 wraps to 0.5.
    offsetR = mathf::fmod(t * scrollSpeed, 1.0f);
    spin(WheelFrontRight, 4 * a);
    spin(WheelBackRight, 4 * a);
}

void ExcavatorScript::leftTreadForward(float a, float t) {
    pivot(rightTread, Vec3::up(), a);
    offsetL = mathf::fmod(t * scrollSpeed, 1.0f);
    spin(WheelFrontLeft, -4 * a);
    spin(WheelBackLeft, -4 * a);
}

void ExcavatorScript::update() {
    if (InDriveMode) {
        // At 30 deg/s, a 0.02 s frame gives a = 0.6 degrees, and the wheels turn 2.4.
        float a = Time::deltaTime() * rotSpeed;
        float t = static_cast<float>(Time::time());
        if (Drive) rightTreadForward(a, t);
        if (Reverse) {
            pivot(leftTread, Vec3::up(), a);
            offsetR = mathf::fmod(-(t * scrollSpeed), 1.0f);
            spin(WheelFrontRight, -4 * a);
            spin(WheelBackRight, -4 * a);
        }
        // Undoes the heading change of the first pivot; the two opposite rotations about different
        // points leave a shift.
        if (Drive) leftTreadForward(a, t);
        if (Reverse) {
            pivot(rightTread, Vec3{0, -1, 0}, a);
            offsetL = mathf::fmod(-(t * scrollSpeed), 1.0f);
            spin(WheelFrontLeft, 4 * a);
            spin(WheelBackLeft, 4 * a);
        }
        // Turns add to driving: with Drive held as well, this side pivots twice, so the frame's
        // net turn is a.
        if (rightTurn) rightTreadForward(a, t);
        if (leftTurn) leftTreadForward(a, t);
    }
    // Keys are read outside the drive-mode test, or Tab could not switch travel back on.
    Input& in = world().service<Input>();
    if (in.getKeyDown("f")) {
        opened = !opened;
        if (anim) anim->SetBool("DoorOpen", opened);
    }
    if (in.getKeyDown("tab")) InDriveMode = !InDriveMode;

    if (U && V) {
        if (matL) matL->textureOffset = {offsetL, offsetL};
        if (matR) matR->textureOffset = {offsetR, offsetR};
    } else if (U) {
        if (matL) matL->textureOffset = {offsetL, 0};
        if (matR) matR->textureOffset = {offsetR, 0};
    } else if (V) {
        if (matL) matL->textureOffset = {0, offsetL};
        if (matR) matR->textureOffset = {0, offsetR};
    }
}
