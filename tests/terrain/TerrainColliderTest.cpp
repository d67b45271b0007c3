// The terrain collider: rays meet the same triangles as sampleHeight, a height write is seen by
// the very next ray and wakes bodies resting over it, bounds grow when a write leaves them.
#include <cmath>

#include "../physics/PhysicsTestUtil.h"

namespace sw::test {
namespace {

class TerrainCollision : public PhysicsFixture {
protected:
    // One metre per sample (64 m over 64 intervals), centred on the world origin. The transform's
    // y of 1 lifts the whole surface, so a world height is the sampled height plus 1.
    SceneObject* noisy() {
        return terrain({{"resolution", 65}, {"size", {64, 10, 64}}, {"generator", {{"type", "noise"}, {"base", 2}, {"amplitude", 4}, {"scale", 6}, {"seed", 3}}}},
                       {-32, 1, -32});
    }
    // Returns the world y of the first hit below (x, z). The ray starts at y 100 and ends at y
    // -100, so a surface outside that span is missed. A miss gives NAN, which fails an
    // EXPECT_NEAR, as no comparison with NAN holds.
    float rayDown(float x, float z) {
        RaycastHit hit;
        if (!physics().raycast({x, 100, z}, {0, -1, 0}, 200, hit)) return NAN;
        return hit.point.y;
    }
};

TEST_F(TerrainCollision, RaysMeetTheSurfaceThatSampleHeightDescribes) {
    SceneObject* t = noisy();
    Terrain* terr = t->getComponent<Terrain>();
    // The uneven steps put the probes between samples (the first is x -30.3, z -29.1), so the
    // heights compared are interpolated across triangles and not just read at vertices. The ends
    // stay inside the edges at -32 and 32.
    for (float x = -30.3f; x < 30.0f; x += 7.37f)
        for (float z = -29.1f; z < 30.0f; z += 5.93f) {
            EXPECT_NEAR(rayDown(x, z), terr->surfaceY({x, 0, z}), 2e-3f) << "at " << x << ", " << z;
            // surfaceY is a world height and sampleHeight is measured from the terrain's own base,
            // so the two differ by the transform's y of 1.
            EXPECT_NEAR(terr->sampleHeight({x, 0, z}), terr->surfaceY({x, 0, z}) - 1.0f, 1e-5f);
        }
    RaycastHit hit;
    ASSERT_TRUE(physics().raycast({0, 100, 0}, {0, -1, 0}, 200, hit));
    EXPECT_EQ(hit.collider->gameObject().tag(), "terrain");
    EXPECT_EQ(hit.collider, t->getComponent<TerrainCollider>());
    EXPECT_EQ(hit.collider->attachedRigidbody(), nullptr);
}

TEST_F(TerrainCollision, AWriteIsSeenByTheNextRay) {
    SceneObject* t = terrain({{"resolution", 33}, {"size", {32, 10, 32}}, {"generator", {{"type", "flat"}, {"height", 2}}}}, {0, 0, 0});
    TerrainData* d = t->getComponent<Terrain>()->data();
    step();
    // 33 samples over 32 m from the origin: a sample's index equals its world coordinate in
    // metres, which the tests with literal sample positions below rely on.
    EXPECT_NEAR(rayDown(10, 10), 2.0f, 1e-4f);
    // Dig: a 3 x 3 patch around sample (10, 10) down by 1 m.
    d->setHeights(9, 9, Heights2D(3, std::vector<float>(3, 0.1f)));
    // A stored height is a fraction of the size's y: 0.1 of 10 m is 1 m. No step runs between the
    // write and this ray, so the collider has to be current as soon as setHeights returns.
    EXPECT_NEAR(rayDown(10, 10), 1.0f, 1e-4f);
    // A slanted ray sees it too.
    RaycastHit hit;
    // The ray falls 1 m for each metre of x. It would meet the old surface at x 9, y 2; the
    // lowered samples 9 to 11 let it go on to x 10, y 1.
    ASSERT_TRUE(physics().raycast({5, 6, 10}, Vec3{5, -5, 0}, 20, hit));
    EXPECT_NEAR(hit.point.x, 10.0f, 0.05f) << "passes the old surface at 2 m, meets the crater floor";
    EXPECT_NEAR(hit.point.y, 1.0f, 0.05f);
}

TEST_F(TerrainCollision, SleepingBodyOverAnEditedPatchWakesAndFollows) {
    SceneObject* t = terrain({{"resolution", 33}, {"size", {32, 10, 32}}, {"generator", {{"type", "flat"}, {"height", 2}}}}, {0, 0, 0});
    TerrainData* d = t->getComponent<Terrain>()->data();
    // Dropped from 0.1 m above its resting place: the surface at 2 m plus half of the 1 m crate
    // puts its centre at 2.5.
    SceneObject* crate = box("Crate", {10, 2.6f, 10}, {1, 1, 1}, 20.0f);
    auto* rb = crate->getComponent<RigidBody>();
    seconds(5.0f);
    ASSERT_TRUE(rb->isSleeping());
    EXPECT_NEAR(crate->transform().position().y, 2.5f, 0.02f);
    // Samples 7 to 13 go down, well past the crate's footprint of 9.5 to 10.5, so it lands on flat
    // ground and not on the sloping rim.
    d->setHeights(7, 7, Heights2D(7, std::vector<float>(7, 0.1f))); // 1 m lower under the crate
    // Checked before any step: the waking has to happen inside setHeights itself.
    EXPECT_FALSE(rb->isSleeping()) << "woken by the write";
    seconds(2.0f);
    EXPECT_NEAR(crate->transform().position().y, 1.5f, 0.03f);
    // Raised again in small steps, the crate rides up.
    for (int k = 1; k <= 20; ++k) {
        // Each pass adds 0.005 of 10 m, that is 5 cm, and 20 passes bring the ground back to 2 m.
        // A single 1 m write would put the surface above the centre of the crate, which rests at
        // 1.5.
        d->setHeights(7, 7, Heights2D(7, std::vector<float>(7, 0.1f + 0.005f * static_cast<float>(k))));
        step(2);
    }
    seconds(1.0f);
    EXPECT_NEAR(crate->transform().position().y, 2.5f, 0.03f);
}

TEST_F(TerrainCollision, WriteBeyondTheBoundsRebuildsWithRoom) {
    SceneObject* t = terrain({{"resolution", 17}, {"size", {16, 10, 16}}, {"generator", {{"type", "flat"}, {"height", 5}}}}, {0, 0, 0});
    auto* tc = t->getComponent<TerrainCollider>();
    TerrainData* d = t->getComponent<Terrain>()->data();
    step();
    // Bounds are in stored fractions, not metres. The flat 5 m is 0.5 here, so the collider must
    // start with at least 1.0 (10 m) of room on either side, which lets smaller writes stay
    // inside.
    EXPECT_LE(tc->boundsMin(), -0.5f);
    EXPECT_GE(tc->boundsMax(), 1.5f);
    d->setHeights(8, 8, {{3.0f}}); // a 30 m spike: beyond the bounds
    EXPECT_GE(tc->boundsMax(), 3.0f);
    // The ray comes down on the very vertex that was raised, so it reads the peak of 3.0 x 10 m
    // and not a point on its flank.
    EXPECT_NEAR(rayDown(8, 8), 30.0f, 1e-3f);
    d->setHeights(2, 2, {{-2.0f}}); // a 20 m hole
    EXPECT_LE(tc->boundsMin(), -2.0f);
    EXPECT_NEAR(rayDown(2, 2), -20.0f, 1e-3f);
}

TEST_F(TerrainCollision, TruckDrivesOverGeneratedRamps) {
    // The rect is x0, z0, x1, z1 in metres from the terrain's corner. With the corner at (-64,
    // -64) the ramp covers world x -20 to 20 and z 6 to 26, ahead of the truck, which starts at z
    // -10.
    terrain({{"resolution", 129}, {"size", {128, 20, 128}}, {"generator", {{"type", "ramps"}, {"base", 0}, {"ramps", {{{"rect", {44, 70, 84, 90}}, {"rise", 2}, {"axis", "z"}}}}}}},
            {-64, 0, -64});
    SceneObject* car = buildTestChassis(*world, {0, testChassisRestHeight() + 0.05f, -10});
    auto wheels = car->getComponentsInChildren<WheelPhysics>();
    seconds(0.5f);
    for (auto* w : wheels) w->motorTorque = 500.0f;
    float highest = 0;
    // The time limit ends the loop when the truck stalls or slides back, and the check on z then
    // fails instead of the test hanging.
    while (car->transform().position().z < 25.0f && world->time().time < 20.0) {
        step();
        highest = std::max(highest, car->transform().position().y);
    }
    EXPECT_GE(car->transform().position().z, 25.0f);
    // The goal at z 25 lies 1 m before the ramp's upper end, where the ground is at 19 / 20 x 2 =
    // 1.9 m. That leaves 0.4 m for the suspension and the pitch of the truck.
    EXPECT_GT(highest, testChassisRestHeight() + 1.5f) << "climbed the ramp";
    EXPECT_GT(car->transform().up().y, 0.9f);
}

// Sets the field the way scene data does, on a component that belongs to no object, so the block
// has to be parsed without an owner.
TEST_F(TerrainCollision, TerrainFromSceneDataLoadsThroughTheRegistry) {
    json block = {{"resolution", 9}, {"size", {8, 4, 8}}, {"generator", {{"type", "flat"}, {"height", 1}}}};
    const TypeInfo* info = TypeRegistry::instance().find("Terrain");
    ASSERT_NE(info, nullptr);
    auto comp = TypeRegistry::instance().create("Terrain");
    LoadContext ctx;
    ctx.world = world.get();
    info->field("terrainData")->set(comp.get(), block, ctx);
    auto* terr = static_cast<Terrain*>(comp.get());
    ASSERT_NE(terr->data(), nullptr);
    EXPECT_EQ(terr->data()->heightmapResolution(), 9);
    // 1 m is stored as 0.25 of the 4 m height, and the product turns it back into metres.
    EXPECT_NEAR(terr->data()->getHeight(3, 3) * 4.0f, 1.0f, 1e-5f);
    try {
        info->field("terrainData")->set(comp.get(), json{{"generator", {{"type", "cliff"}}}}, ctx);
        FAIL();
    } catch (const FieldError& e) {
        // The path is relative to the block handed to set, not to a whole scene file.
        EXPECT_EQ(e.where, "/generator/type");
    }
}

} // namespace
} // namespace sw::test
