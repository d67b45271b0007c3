/*
 * Registers collision shapes with the physics world, tells which body a shape moves with, and
 * supplies the shape data the world builds from. Enabling and disabling add and remove the
 * collider's record in PhysicsWorld. Before each step the world compares shapeSignature with the
 * stored one and rebuilds the shape when they differ; for a mesh it then asks resolvedMesh for the
 * triangles.
 */
#include "engine/physics/Collider.h"

#include <stdexcept>

#include "engine/core/World.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace sw {

void Collider::onEnable() { world().service<PhysicsWorld>().addCollider(*this); }

void Collider::onDisable() {
    // The service is looked up without being required, as the physics world may already be gone
    // when components are disabled during teardown.
    if (auto* pw = world().findService<PhysicsWorld>()) pw->removeCollider(*this);
}

RigidBody* Collider::attachedRigidbody() const {
    // Once attached, the record's owner is the answer. Before that, the ancestors are searched for
    // the nearest body that has a physics record, so a body not registered is passed over.
    if (state_ && state_->mode != physics_detail::ColliderState::Mode::None)
        return state_->owner ? state_->owner->rb : nullptr;
    if (staticOnly()) return nullptr;
    for (const SceneObject* o = &gameObject(); o; o = o->parent())
        for (RigidBody* rb : o->getComponents<RigidBody>())
            if (rb->physicsState()) return rb;
    return nullptr;
}

std::vector<float> BoxCollider::shapeSignature() const { return {size.x, size.y, size.z}; }
std::vector<float> SphereCollider::shapeSignature() const { return {radius}; }
std::vector<float> CapsuleCollider::shapeSignature() const {
    return {radius, height, static_cast<float>(direction)};
}

std::vector<float> MeshCollider::shapeSignature() const {
    // Size plus a cheap checksum of the data: edits of a mesh are rare, a full copy per step is not worth it.
    float sum = 0, weighted = 0;
    for (size_t i = 0; i < vertices.size(); ++i) {
        const Vec3& v = vertices[i];
        sum += v.x + v.y + v.z;
        // The position weight notices edits that keep the plain sum: moving x by +1 on vertex 0
        // and -1 on vertex 1 leaves `sum` alone but changes `weighted` by 3 - 6 = -3.
        weighted += (v.x * 3.0f + v.y * 5.0f + v.z * 7.0f) * static_cast<float>(i % 97 + 1);
    }
    float tsum = 0;
    // Order counts here too: {0, 2, 1} gives 0 + 4 + 3 = 7 and {0, 1, 2} gives 0 + 2 + 6 = 8, so a
    // flipped triangle is seen.
    for (size_t i = 0; i < triangles.size(); ++i) tsum += static_cast<float>(triangles[i]) * static_cast<float>(i % 13 + 1);
    float prim = 0;
    for (char ch : primitive) prim = prim * 31.0f + static_cast<float>(ch);
    return {static_cast<float>(vertices.size()), static_cast<float>(triangles.size()), sum, weighted, tsum, prim,
            convex ? 1.0f : 0.0f};
}

void MeshCollider::resolvedMesh(std::vector<Vec3>& verts, std::vector<int>& tris) const {
    if (primitive == "cube") {
        verts = {{-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, -0.5f}, {-0.5f, 0.5f, -0.5f}, {-0.5f, -0.5f, 0.5f}, {0.5f, -0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}, {-0.5f, 0.5f, 0.5f}};
        // Twelve triangles, two per face, wound counter-clockwise when seen from outside.
        tris = {0, 2, 1, 0, 3, 2, 4, 5, 6, 4, 6, 7, 0, 1, 5, 0, 5, 4, 3, 7, 6, 3, 6, 2, 0, 4, 7, 0, 7, 3, 1, 2, 6, 1, 6, 5};
        return;
    }
    if (primitive == "plane") {
        verts = {{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}};
        tris = {0, 2, 1, 0, 3, 2};
        return;
    }
    if (primitive == "quad") {
        verts = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}};
        tris = {0, 1, 2, 0, 2, 3};
        return;
    }
    if (!primitive.empty())
        throw std::invalid_argument("unknown mesh primitive '" + primitive + "' (expected cube, plane or quad)");
    if (vertices.empty()) throw std::invalid_argument("mesh has no vertices");
    if (triangles.empty() || triangles.size() % 3 != 0)
        throw std::invalid_argument("mesh triangle list must hold a multiple of 3 indices, has " +
                                    std::to_string(triangles.size()));
    // Bullet reads the vertex array through these indices, so one out of range would read foreign
    // memory.
    for (size_t i = 0; i < triangles.size(); ++i)
        if (triangles[i] < 0 || triangles[i] >= static_cast<int>(vertices.size()))
            throw std::invalid_argument("mesh triangle index " + std::to_string(triangles[i]) + " at " + std::to_string(i) +
                                        " is outside the " + std::to_string(vertices.size()) + " vertices");
    verts = vertices;
    tris = triangles;
}

} // namespace sw
