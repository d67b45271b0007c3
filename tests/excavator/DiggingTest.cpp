// The bucket: the upward ray that finds the terrain, the load taken while held up and poured
// when tipped, one excavator task per load poured in the truck's volume, the tool colliders
// that let the bucket sink in, and the whole chain: a crater in the height map that a wheel
// drops into.
#include <cmath>

#include "ExcavatorTestUtil.h"
#include "engine/physics/TestChassis.h"
#include "engine/physics/WheelPhysics.h"
#include "src/events/EventManager.h"
#include "src/game/LevelManager.h"

namespace sw::test {
namespace {

class Bucket : public ExcavatorFixture {
protected:
    void SetUp() override {
        ExcavatorFixture::SetUp();
        LevelManager::totalTasks = 3;
    }
    // 65 x 65 heights over 64 x 64 m, ground at 5 m.
    Terrain* ground() {
        return terrain({{"resolution", 65}, {"size", {64, 10, 64}}, {"alphamapResolution", 32}, {"alphamapLayers", 2}, {"generator", {{"type", "flat"}, {"height", 5}}}});
    }
    /// The excavator's kinematic body with the bucket under it: effect, tool colliders, sand.
    ExcavatorDiging* bucket(Vec3 pos) {
        SceneObject* machine = world->createObject("Excavator");
        machine->transform().setPosition(pos + Vec3{0, 3, 0});
        auto* rb = machine->addComponent<RigidBody>();
        rb->isKinematic = true;
        SceneObject* b = child(machine, "scoopTool", {0, -3, 0});
        auto* trig = b->addComponent<BoxCollider>();
        trig->isTrigger = true;
        trig->size = {1, 1, 1};
        child(b, "particles", {})->setActive(false);
        SceneObject* holder = child(b, "toolColliders", {});
        for (int k = 0; k < 2; ++k) child(holder, "tooth", {0.3f * static_cast<float>(k), -0.4f, 0})->addComponent<BoxCollider>()->size = {0.2f, 0.2f, 0.2f};
        child(b, "sand", {})->setActive(false);
        return b->addComponent<ExcavatorDiging>();
    }
    /// A trigger volume around `pos`; the truck's bed carries one tagged "dumpertrigger".
    void volume(const std::string& tag, Vec3 pos) {
        SceneObject* vol = world->createObject("Volume");
        vol->setTag(tag);
        vol->transform().setPosition(pos);
        auto* vc = vol->addComponent<BoxCollider>();
        vc->isTrigger = true;
        vc->size = {3, 2, 3};
    }
    int fills() const { return static_cast<int>(EventManager::fillUpDumperSandEvent.raiseCount()); }
    int completes() const { return static_cast<int>(EventManager::GameCompleteEvent.raiseCount()); }
};

TEST_F(Bucket, UpwardRayUnderTheGroundFindsTheTerrainAndTakesALoadWhenHeldUp) {
    ground();
    ExcavatorDiging* d = bucket({20, 4.5f, 30});
    ExcavatorToolsWorking::isShovelUp = true;
    frames(2);
    EXPECT_TRUE(ExcavatorDiging::isdigg);
    EXPECT_NEAR(ExcavatorDiging::hitPoint.x, 20.0f, 1e-3f);
    EXPECT_NEAR(ExcavatorDiging::hitPoint.y, 5.0f, 1e-3f);
    EXPECT_NEAR(ExcavatorDiging::hitPoint.z, 30.0f, 1e-3f);
    ASSERT_TRUE(d->sand);
    EXPECT_TRUE(d->sand->activeSelf());
    EXPECT_EQ(d->particles->name(), "particles");
    EXPECT_EQ(d->toolColliders->name(), "toolColliders");
}

TEST_F(Bucket, AnythingButTheTerrainAboveMeansNoDig) {
    ground();
    ExcavatorDiging* d = bucket({20, 4.5f, 30});
    SceneObject* slab = world->createObject("Slab");
    slab->transform().setPosition({20, 4.8f, 30});
    slab->addComponent<BoxCollider>()->size = {2, 0.1f, 2};
    ExcavatorDiging::isdigg = true;
    frames(2);
    EXPECT_FALSE(ExcavatorDiging::isdigg) << "the slab is hit first, not the terrain";
    EXPECT_FALSE(d->sand->activeSelf());
}

TEST_F(Bucket, TippedLoadPoursAndIsGoneTwoSecondsLater) {
    ground();
    ExcavatorDiging* d = bucket({20, 8, 30}); // above the ground: nothing to dig
    d->sand.reset();
    frames(1);
    ASSERT_TRUE(d->sand);
    d->sand->setActive(true);
    ExcavatorToolsWorking::isShovelUp = false;
    frames(1);
    EXPECT_TRUE(d->particles->activeSelf());
    frames(60);
    EXPECT_TRUE(d->sand->activeSelf());
    frames(62);
    EXPECT_FALSE(d->sand->activeSelf());
    EXPECT_FALSE(d->particles->activeSelf());
    EXPECT_EQ(LevelManager::excavatorTasks, 0) << "poured outside the truck: nothing counted";
}

TEST_F(Bucket, OneTaskPerLoadPouredInsideTheTrucksVolume) {
    ground();
    ExcavatorDiging* d = bucket({20, 8, 30});
    volume("dumpertrigger", {20, 8, 30});
    int fills0 = fills();
    frames(1);
    d->sand->setActive(true);
    ExcavatorToolsWorking::isShovelUp = false;
    frames(30); // many physics steps of overlap
    EXPECT_EQ(LevelManager::excavatorTasks, 1);
    EXPECT_EQ(fills() - fills0, 1);
    EXPECT_EQ(countLog("LevelManager.excavatorTasks : 1"), 1);
    EXPECT_TRUE(d->fillingSand);
    frames(100); // StopParticles empties the bucket
    EXPECT_FALSE(d->fillingSand);
    EXPECT_FALSE(d->sand->activeSelf());
    // A new load poured again counts again.
    d->sand->setActive(true);
    frames(10);
    EXPECT_EQ(LevelManager::excavatorTasks, 2);
    EXPECT_EQ(fills() - fills0, 2);
}

// Only the truck's volume takes a load: a bucket tipped inside any other trigger (the parking
// marking, water, an untagged volume) pours onto the ground and counts nothing.
struct PourCase {
    const char* tag;
    int counted;
};
class PourInto : public Bucket, public ::testing::WithParamInterface<PourCase> {};
TEST_P(PourInto, OnlyTheTrucksVolumeCountsTheLoad) {
    ground();
    ExcavatorDiging* d = bucket({20, 8, 30});
    volume(GetParam().tag, {20, 8, 30});
    int fills0 = fills();
    frames(1);
    d->sand->setActive(true);
    ExcavatorToolsWorking::isShovelUp = false;
    frames(30);
    EXPECT_EQ(LevelManager::excavatorTasks, GetParam().counted);
    EXPECT_EQ(fills() - fills0, GetParam().counted);
}
INSTANTIATE_TEST_SUITE_P(Tags, PourInto,
                         ::testing::Values(PourCase{"dumpertrigger", 1}, PourCase{"parking", 0}, PourCase{"water", 0},
                                           PourCase{"Untagged", 0}),
                         [](const auto& p) { return std::string(p.param.tag); });

TEST_F(Bucket, ThePourThatReachesTheTotalCompletesTheLevelThreeSecondsLater) {
    ground();
    ExcavatorDiging* d = bucket({20, 8, 30});
    volume("dumpertrigger", {20, 8, 30});
    LevelManager::dumperTasks = 2;
    int c0 = completes();
    frames(1);
    d->sand->setActive(true);
    ExcavatorToolsWorking::isShovelUp = false;
    frames(170);
    EXPECT_EQ(LevelManager::excavatorTasks, 1);
    EXPECT_EQ(completes(), c0) << "not before 3 s";
    frames(20);
    EXPECT_EQ(completes(), c0 + 1);
}

TEST_F(Bucket, ToolCollidersTurnToTriggersWhileTheBucketIsInTheTerrain) {
    ground();
    ExcavatorDiging* d = bucket({20, 7, 30});
    frames(2);
    auto teeth = d->toolColliders->getComponentsInChildren<BoxCollider>();
    ASSERT_EQ(teeth.size(), 2u);
    for (auto* t : teeth) EXPECT_FALSE(t->isTrigger);
    // Lower the machine until the bucket's trigger meets the ground.
    d->transform().parent()->gameObject().transform().setPosition({20, 8.3f, 30});
    frames(3);
    for (auto* t : teeth) EXPECT_TRUE(t->isTrigger);
    EXPECT_GE(countLog("Excavator trigger with : terrain"), 1);
    d->transform().parent()->gameObject().transform().setPosition({20, 12, 30});
    frames(3);
    for (auto* t : teeth) EXPECT_FALSE(t->isTrigger);
}

TEST_F(Bucket, CraterDugUnderAWheelAndTheWheelDropsIntoIt) {
    Terrain* t = ground();
    auto* dg = world->createObject("Digg")->addComponent<Digg>();
    dg->DiggTexture = Texture::load(SW_DATA_DIR, "crater.pgm");
    dg->DepthofDigg = 0.0015f;
    SceneObject* car = buildTestChassis(*world, {30, 5 + testChassisRestHeight() + 0.05f, 30});
    auto wheels = car->getComponentsInChildren<WheelPhysics>();
    frames(120); // settle
    Vec3 wheelPos;
    Quat wheelRot;
    wheels[0]->getWorldPose(wheelPos, wheelRot);
    const float restY = wheelPos.y;
    // The bucket goes in under the front-left wheel.
    // Deep enough to keep meeting the ground above it as the crater grows.
    ExcavatorDiging* d = bucket({wheelPos.x, 2.5f, wheelPos.z});
    ExcavatorToolsWorking::isShovelUp = true;
    frames(90);
    EXPECT_TRUE(ExcavatorDiging::isdigg);
    float surface = t->sampleHeight(wheelPos);
    EXPECT_LT(surface, 4.0f) << "a crater under the wheel";
    EXPECT_NEAR(t->sampleHeight(wheelPos + Vec3{10, 0, 10}), 5.0f, 1e-4f) << "nothing dug away from it";
    d->gameObject().transform().parent()->gameObject().setActive(false); // bucket out
    frames(60);
    wheels[0]->getWorldPose(wheelPos, wheelRot);
    EXPECT_LT(wheelPos.y, restY - 0.2f) << "the wheel hangs into the crater";
    EXPECT_TRUE(wheels[3]->isGrounded());
}

} // namespace
} // namespace sw::test
