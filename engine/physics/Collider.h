// Colliders: the shapes of bodies and of the static world. A collider belongs to the RigidBody on
// its own object or on its nearest ancestor; one without any body is static. A trigger collider
// does not collide: it reports onTriggerEnter/Stay/Exit to the components of both objects.
//
// Shape fields (size, radius, center, isTrigger ...) may be changed at run time; the physics
// world notices before the next step and rebuilds what changed.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class btCollisionShape;

namespace sw {

class RigidBody;

namespace physics_detail {
struct ColliderState;
}

class Collider : public Component {
public:
    bool isTrigger = false;
    Vec3 center{};           ///< shape centre in the object's local space, m
    float friction = 0.6f;   ///< material, 0..1 and up
    float bounciness = 0.0f; ///< restitution, 0..1
    int layer = 0;           ///< 0..31, for ray cast layer masks

    void setIsTrigger(bool t) { isTrigger = t; }
    bool getIsTrigger() const { return isTrigger; }

    /// The body this collider moves with (nullptr for static colliders).
    RigidBody* attachedRigidbody() const;

    void onEnable() override;
    void onDisable() override;

    /// Engine use.
    physics_detail::ColliderState* physicsState() const { return state_; }
    /// Shape parameters that, when changed, need a new shape (compared before every step).
    virtual std::vector<float> shapeSignature() const = 0;
    /// Colliders with a shape of their own kind (the terrain) build it here; the caller owns it.
    virtual btCollisionShape* createCustomShape(Vec3 /*worldScale*/) { return nullptr; }
    /// Never part of a body, even under one (the terrain).
    virtual bool staticOnly() const { return false; }
    /// Offset of a custom shape's origin from the object's origin, in the object's frame.
    virtual Vec3 customShapeOffset() const { return center; }

private:
    friend class PhysicsWorld;
    physics_detail::ColliderState* state_ = nullptr;
};

class BoxCollider : public Collider {
public:
    Vec3 size{1, 1, 1}; ///< full extents, m
    std::vector<float> shapeSignature() const override;
};

class SphereCollider : public Collider {
public:
    float radius = 0.5f; ///< m
    std::vector<float> shapeSignature() const override;
};

class CapsuleCollider : public Collider {
public:
    float radius = 0.5f; ///< m
    float height = 2.0f; ///< m, end to end including the caps
    int direction = 1;   ///< axis: 0 x, 1 y, 2 z
    std::vector<float> shapeSignature() const override;
};

/// A triangle mesh from data: `vertices` and `triangles` (three indices each), or a primitive
/// ("cube" 1 m, "plane" 10 x 10 m facing up, "quad" 1 x 1 m facing -z). On a moving body the
/// mesh collides as its convex hull (Bullet cannot collide two concave meshes).
class MeshCollider : public Collider {
public:
    std::vector<Vec3> vertices;
    std::vector<int> triangles;
    std::string primitive; ///< "" to use vertices/triangles
    bool convex = false;   ///< collide as the convex hull even when static
    std::vector<float> shapeSignature() const override;
    /// The mesh in use: the primitive's or the data's. Throws std::invalid_argument on bad data.
    void resolvedMesh(std::vector<Vec3>& verts, std::vector<int>& tris) const;
};

} // namespace sw
