// Shared set-up of the physics tests: a world with the physics and terrain types, ground
// builders and a step helper (one physics step per tick of 0.02 s).
#pragma once
#include <memory>

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/TestChassis.h"
#include "engine/physics/WheelPhysics.h"
#include "engine/terrain/Terrain.h"
#include "engine/terrain/TerrainCollider.h"

namespace sw::test {

/// A terrain tagged "terrain" with its corner at `corner`, heights from a generator description.
inline SceneObject* addTerrain(World& world, const json& desc, Vec3 corner) {
    SceneObject* t = world.createObject("Terrain");
    t->setTag("terrain");
    t->transform().setPosition(corner);
    auto* tc = t->addComponent<Terrain>();
    tc->terrainData = TerrainData::fromJson(desc, ".");
    t->addComponent<TerrainCollider>();
    return t;
}

inline void registerPhysicsTestTypes() {
    registerPhysicsTypes();
    registerTerrainTypes();
}

class PhysicsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        registerPhysicsTestTypes();
        world = std::make_unique<World>(WorldConfig{"."});
    }
    void TearDown() override { world.reset(); }

    PhysicsWorld& physics() { return world->service<PhysicsWorld>(); }
    void step(int n = 1) {
        for (int i = 0; i < n; ++i) world->tick(0.02f);
    }
    void seconds(float s) { step(static_cast<int>(s / 0.02f + 0.5f)); }

    /// A static box whose top face is at y = top.
    SceneObject* ground(float top = 0.0f, Vec3 size = {200, 1, 200}) {
        SceneObject* g = world->createObject("Ground");
        g->transform().setPosition({0, top - size.y * 0.5f, 0});
        g->addComponent<BoxCollider>()->size = size;
        return g;
    }

    /// A terrain with its corner at `corner`, heights from a generator description.
    SceneObject* terrain(const json& desc, Vec3 corner = {-100, 0, -100}) { return addTerrain(*world, desc, corner); }

    SceneObject* box(const char* name, Vec3 pos, Vec3 size, float mass) {
        SceneObject* o = world->createObject(name);
        o->transform().setPosition(pos);
        o->addComponent<BoxCollider>()->size = size;
        o->addComponent<RigidBody>()->mass = mass;
        return o;
    }

    std::unique_ptr<World> world;
};

/// Records every contact and trigger callback its object receives.
class Recorder : public Component {
public:
    int collisions = 0, enters = 0, stays = 0, exits = 0;
    int staysAfterExit = 0, staysBeforeEnter = 0;
    Collision lastCollision{};
    Collider* lastOther = nullptr;
    void onCollisionEnter(const Collision& c) override {
        ++collisions;
        lastCollision = c;
    }
    void onTriggerEnter(Collider& o) override {
        ++enters;
        lastOther = &o;
    }
    void onTriggerStay(Collider& o) override {
        if (enters == 0) ++staysBeforeEnter;
        if (exits > 0) ++staysAfterExit;
        ++stays;
        lastOther = &o;
    }
    void onTriggerExit(Collider& o) override {
        ++exits;
        lastOther = &o;
    }
};

} // namespace sw::test
