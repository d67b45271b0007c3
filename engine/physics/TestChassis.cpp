#include "engine/physics/TestChassis.h"

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"

namespace sw {

SceneObject* buildTestChassis(World& world, Vec3 position, float yawDegrees, const TestChassisSpec& spec) {
    SceneObject* root = world.createObject("TestChassis");
    root->setTag("Vehicle");
    root->transform().setPosition(position);
    root->transform().setRotation(Quat::euler(0, yawDegrees, 0));
    const char* names[4] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
    const float xs[4] = {-0.5f, 0.5f, -0.5f, 0.5f};
    const float zs[4] = {0.5f, 0.5f, -0.5f, -0.5f};
    auto* rb = root->addComponent<RigidBody>();
    rb->mass = spec.mass;
    rb->drag = spec.drag;
    rb->angularDrag = spec.angularDrag;
    rb->centerOfMass = spec.centerOfMass;
    auto* box = root->addComponent<BoxCollider>();
    box->size = spec.bodySize;
    for (int i = 0; i < 4; ++i) {
        SceneObject* w = world.createObject(names[i]);
        w->setParent(root, false);
        w->transform().setLocalPosition({xs[i] * spec.track, spec.mountHeight, zs[i] * spec.wheelBase});
        auto* wp = w->addComponent<WheelPhysics>();
        wp->mass = spec.wheelMass;
        wp->radius = spec.wheelRadius;
        wp->suspensionDistance = spec.suspensionDistance;
        wp->forceAppPointDistance = spec.forceAppPointDistance;
        wp->suspensionSpring = spec.spring;
        wp->forwardFriction = spec.forwardFriction;
        wp->sidewaysFriction = spec.sidewaysFriction;
    }
    return root;
}

float testChassisRestHeight(const TestChassisSpec& spec) {
    float rest = (1.0f - spec.spring.targetPosition) * spec.suspensionDistance; // compression at rest
    return -spec.mountHeight + (spec.suspensionDistance - rest) + spec.wheelRadius;
}

} // namespace sw
