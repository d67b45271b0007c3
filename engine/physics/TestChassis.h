// A four-wheel 1500 kg test chassis: the reference vehicle of the physics tests and benchmarks,
// and a starting point for vehicle scene data. The same object as scene JSON:
//
//   {"name": "TestChassis", "tag": "Vehicle",
//    "components": [
//      {"type": "RigidBody", "mass": 1500, "drag": 0.05, "angularDrag": 0.5, "centerOfMass": [0, -0.3, 0]},
//      {"type": "BoxCollider", "size": [2.0, 1.0, 4.2]}],
//    "children": [
//      {"name": "WheelFL", "transform": {"position": [-0.95, -0.35, 1.4]},
//       "components": [{"type": "WheelPhysics", "mass": 20, "radius": 0.45, "suspensionDistance": 0.3,
//                       "forceAppPointDistance": 0.5,
//                       "suspensionSpring": {"spring": 35000, "damper": 4500, "targetPosition": 0.5}}]},
//      ... "WheelFR" [0.95, -0.35, 1.4], "WheelRL" [-0.95, -0.35, -1.4], "WheelRR" [0.95, -0.35, -1.4]]}
//
// The wheel objects sit at their mount points (WheelPhysics.center is zero); at rest each wheel
// centre hangs half its travel below, 0.95 m above the ground under the body's centre.
#pragma once
#include <string>

#include "engine/core/Math.h"
#include "engine/physics/WheelPhysics.h"

namespace sw {

class World;
class SceneObject;

struct TestChassisSettings {
    float mass = 1500.0f;               ///< kg
    Vec3 bodySize{2.0f, 1.0f, 4.2f};    ///< m, the box collider
    Vec3 centerOfMass{0, -0.3f, 0};     ///< m, low for stability
    float track = 1.9f;                 ///< m between left and right mounts
    float wheelBase = 2.8f;             ///< m between front and rear mounts
    float mountHeight = -0.35f;         ///< m, mount y in the body frame
    float wheelRadius = 0.45f;          ///< m
    float wheelMass = 20.0f;            ///< kg
    float suspensionDistance = 0.3f;    ///< m
    float forceAppPointDistance = 0.5f; ///< m above the contact, near the centre of mass height
    JointSpring spring{};
    WheelFrictionCurve forwardFriction = WheelFrictionCurve::forwardDefault();
    WheelFrictionCurve sidewaysFriction = WheelFrictionCurve::sidewaysDefault();
    float drag = 0.05f;
    float angularDrag = 0.5f;
};

/// Builds the chassis as a new root object of the active scene ("TestChassis", tag "Vehicle")
/// with children "WheelFL", "WheelFR", "WheelRL", "WheelRR" (in that order).
SceneObject* buildTestChassis(World& world, Vec3 position, float yawDegrees = 0.0f, const TestChassisSettings& settings = {});

/// Height of the body's origin above flat ground when the chassis rests at its target point.
float testChassisRestHeight(const TestChassisSettings& settings = {});

} // namespace sw
