/*
 * Builds a four-wheeled vehicle from one settings struct and works out how high its root sits at
 * rest. The root carries the body and its box, and each wheel is a child object without a body of
 * its own. Both functions must be given the same settings for the height to match the vehicle.
 */
#include "engine/physics/TestChassis.h"

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"

namespace sw {

SceneObject* buildTestChassis(World& world, Vec3 position, float yawDegrees, const TestChassisSettings& settings) {
    SceneObject* root = world.createObject("TestChassis");
    root->setTag("Vehicle");
    root->transform().setPosition(position);
    root->transform().setRotation(Quat::euler(0, yawDegrees, 0));
    const char* names[4] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
    const float xs[4] = {-0.5f, 0.5f, -0.5f, 0.5f};
    const float zs[4] = {0.5f, 0.5f, -0.5f, -0.5f};
    auto* rb = root->addComponent<RigidBody>();
    rb->mass = settings.mass;
    rb->drag = settings.drag;
    rb->angularDrag = settings.angularDrag;
    rb->centerOfMass = settings.centerOfMass;
    auto* box = root->addComponent<BoxCollider>();
    box->size = settings.bodySize;
    for (int i = 0; i < 4; ++i) {
        SceneObject* w = world.createObject(names[i]);
        w->setParent(root, false);
        // Local to the root, so the wheels follow its position and yaw. The factors of 0.5 centre
        // them: a track of 1.6 puts them at x = -0.8 and 0.8.
        w->transform().setLocalPosition({xs[i] * settings.track, settings.mountHeight, zs[i] * settings.wheelBase});
        auto* wp = w->addComponent<WheelPhysics>();
        wp->mass = settings.wheelMass;
        wp->radius = settings.wheelRadius;
        wp->suspensionDistance = settings.suspensionDistance;
        wp->forceAppPointDistance = settings.forceAppPointDistance;
        wp->suspensionSpring = settings.spring;
        wp->forwardFriction = settings.forwardFriction;
        wp->sidewaysFriction = settings.sidewaysFriction;
    }
    return root;
}

float testChassisRestHeight(const TestChassisSettings& settings) {
    float rest = (1.0f - settings.spring.targetPosition) * settings.suspensionDistance; // compression at rest
    // Height of the root's origin above flat ground. With mountHeight -0.1, distance 0.3,
    // targetPosition 0.5 and radius 0.35, this is 0.1 + 0.15 + 0.35 = 0.6.
    return -settings.mountHeight + (settings.suspensionDistance - rest) + settings.wheelRadius;
}

} // namespace sw
