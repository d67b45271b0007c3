// RigidBody: a body the physics world simulates. The constraint bits freeze position and
// rotation axes (126 freezes all).
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace sw {

enum RigidbodyConstraints : int {
    FreezeNone = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};

class RigidBody : public Component {
public:
    float mass = 1.0f;        ///< kg
    float drag = 0.0f;        ///< linear damping, 1/s
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    int constraints = FreezeNone; ///< RigidbodyConstraints bits
    Vec3 centerOfMass{};          ///< local offset, m
    Vec3 velocity{};
    Vec3 angularVelocity{};

    int getConstraints() const { return constraints; }
    void setConstraints(int c) { constraints = c & FreezeAll; }
    bool getIsKinematic() const { return isKinematic; }
    void setIsKinematic(bool k) { isKinematic = k; }
};

void registerPhysicsTypes();

} // namespace sw
