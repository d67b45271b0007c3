/*
 * Moves the four joints from named axes each frame, then publishes the bucket's state. That state
 * is one static flag for the whole class, so an untagged machine returns before it can overwrite
 * the tagged one's value.
 */
#include "src/machines/ExcavatorToolsWorking.h"

#include "engine/app/Application.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"

using namespace sw;

float ExcavatorToolsWorking::axis(const std::string& name) const {
    Input& in = world().service<Input>();
    float v = in.virtualAxis(name);
    // A centred stick reads 0 and also falls through to the input axis.
    if (v != 0.0f || !in.hasAxis(name)) return v;
    return in.getAxis(name);
}

void ExcavatorToolsWorking::hinge(const Ref<SceneObject>& joint, const char* axisName, float rate, float limit) {
    if (!deflected(axis(axisName)) || !joint) return;
    Transform& t = joint->transform();
    // At 54.8 degrees, full deflection for 0.02 s adds 0.5, and 55.3 is clamped to the boom's 55.
    float angle = mathf::clamp(t.localEulerAngles().z + rate * Time::deltaTime() * axis(axisName), 0.0f, limit);
    t.setLocalEulerAngles({0, 0, angle});
}

void ExcavatorToolsWorking::update() {
    if (!compareTag("Vehicle")) return;
    // On Android the joints hold still while no finger is down.
    bool gate = !Application::isAndroid() || world().service<Input>().touchCount() > 0;
    if (gate) {
        hinge(bigArm, "Vertical1", bigArmSpeed, bigArmLimit);
        float v = axis("Horizontal1");
        if (deflected(v) && baseRotate) baseRotate->transform().rotate({0, 0, baseArmSpeed * Time::deltaTime() * axis("Horizontal1")});
        hinge(smallArm, "Vertical", smallArmSpeed, smallArmLimit);
        hinge(scoopTool, "Horizontal", scoopToolSpeed, scoopToolLimit);
    }
    // Read after the hinges, so the flag matches this frame's angle.
    if (scoopTool) {
        float z = scoopTool->transform().localEulerAngles().z;
        isShovelUp = z >= 0.0f && z <= shovelUpLimit;
    }
}
