// The real gameplay scene, each level set up and left to settle: the machines stand on the ground
// they drive on (the excavator's treads, the truck's tyres as drawn, the idle machine too) and
// loose stones rest on it, drawn where they collide.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/device/DeviceService.h"
#include "engine/device/Settings.h"
#include "engine/physics/Collider.h"
#include "engine/physics/WheelPhysics.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/terrain/Terrain.h"
#include "src/GameTypes.h"
#include "src/events/Event.h"
#include "src/GameState.h"

using namespace sw;

namespace {

constexpr float kTolerance = 0.05f; // m
constexpr float kDt = 1.0f / 60;

class RestOnGround : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        registerGameTypes();
        std::string dir = ::testing::TempDir() + "/sw_rest-" + std::to_string(::getpid());
        std::filesystem::create_directories(dir);
        std::filesystem::remove(dir + "/prefs.txt");
        PreferenceStore::setGlobal(std::make_unique<PreferenceStore>(dir + "/prefs.txt"));
        Settings::setGlobal(Settings::load(SW_TEST_DATA));
        DeviceService::resetAll();
        Log::setEcho(false);
        resetGameClassState();
        PreferenceStore::global().setInt("levelno", GetParam());
        world = std::make_unique<World>(WorldConfig{SW_TEST_DATA});
        World::setCurrent(world.get());
        ASSERT_EQ(world->loadBuildList(), "");
        ASSERT_EQ(world->loadSceneNow(3), "");
        world->tick(kDt);
        // The objective dialog holds time; settling needs it running (no control is touched).
        for (int i = 0; i < 240; ++i) {
            Time::setTimeScale(1);
            world->tick(kDt);
        }
        SceneObject* t = world->find("Terrain");
        ASSERT_NE(t, nullptr);
        terrain = t->getComponent<Terrain>();
        ASSERT_NE(terrain, nullptr);
    }
    void TearDown() override {
        world.reset();
        resetGameClassState();
    }
    /// Height of a point above the ground under it (negative: below the surface).
    float above(Vec3 p) const { return p.y - terrain->surfaceY(p); }

    std::unique_ptr<World> world;
    Terrain* terrain = nullptr;
};

class TruckRest : public RestOnGround {};
class ExcavatorRest : public RestOnGround {};
class StonesRest : public RestOnGround {};

TEST_P(TruckRest, TyresTouchTheGround) {
    SceneObject* truck = world->find("VehicleManager/DumperTruck");
    ASSERT_NE(truck, nullptr);
    ASSERT_TRUE(truck->activeInHierarchy());
    for (const char* name : {"WheelFL", "WheelFR", "WheelRL", "WheelRR"}) {
        SCOPED_TRACE(name);
        SceneObject* mount = world->find(std::string("VehicleManager/DumperTruck/") + name);
        SceneObject* tyre = world->find(std::string("VehicleManager/DumperTruck/") + name + "/Visual");
        ASSERT_TRUE(mount && tyre);
        auto* wheel = mount->getComponent<WheelPhysics>();
        ASSERT_NE(wheel, nullptr);
        // The drawn tyre's lowest point (its radius below its centre) against the ground there.
        Vec3 c = tyre->transform().position();
        EXPECT_NEAR(above(c - Vec3{0, wheel->radius, 0}), 0.0f, kTolerance);
    }
}

TEST_P(ExcavatorRest, TreadsTouchTheGround) {
    SceneObject* machines = world->find("VehicleManager");
    ASSERT_NE(machines, nullptr);
    SceneObject* excavator = machines->findChild("Excavator");
    ASSERT_NE(excavator, nullptr);
    ASSERT_TRUE(excavator->activeInHierarchy());
    for (const char* name : {"TreadsL", "TreadsR"}) {
        SCOPED_TRACE(name);
        SceneObject* tread = world->find(std::string("VehicleManager/Excavator/") + name);
        ASSERT_NE(tread, nullptr);
        Transform& tr = tread->transform();
        float half = tr.lossyScale().y / 2;
        // Both ends of the tread, so a machine tilted or hovering at one end shows.
        for (float along : {-0.5f, 0.5f}) {
            Vec3 bottom = tr.transformPoint({0, -0.5f, along});
            EXPECT_NEAR(above(bottom), 0.0f, kTolerance) << "half height " << half;
        }
    }
}

TEST_P(StonesRest, OnTheGroundWhereTheyAreDrawn) {
    SceneObject* lv = world->find("LevelManager/Level" + std::to_string(GetParam()));
    ASSERT_NE(lv, nullptr);
    int stones = 0;
    for (int i = 0; i < lv->transform().childCount(); ++i) {
        SceneObject& s = lv->transform().getChild(i)->gameObject();
        if (!s.compareTag("stone")) continue;
        ++stones;
        SCOPED_TRACE(s.name());
        auto* box = s.getComponent<BoxCollider>();
        SceneObject* model = world->find(s.path() + "/Model");
        ASSERT_TRUE(box && model);
        Transform& st = s.transform();
        Vec3 colliderBottom = st.transformPoint(box->center - Vec3{0, box->size.y / 2, 0});
        Vec3 drawnBottom = model->transform().transformPoint({0, -0.5f, 0});
        EXPECT_NEAR(above(colliderBottom), 0.0f, kTolerance);
        EXPECT_NEAR(above(drawnBottom), 0.0f, kTolerance);
    }
    EXPECT_GE(stones, 5);
}

std::string levelName(const ::testing::TestParamInfo<int>& i) { return "Level" + std::to_string(i.param); }

// The truck is in every level, idle in the excavator's; free mode has no level child and draws
// its machine at random (the truck with the test's seed).
INSTANTIATE_TEST_SUITE_P(Levels, TruckRest, ::testing::Values(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 31), levelName);
INSTANTIATE_TEST_SUITE_P(Levels, ExcavatorRest, ::testing::Values(2, 3, 6, 7, 10), levelName);
// The loose stones lie in level 7.
INSTANTIATE_TEST_SUITE_P(Levels, StonesRest, ::testing::Values(7), levelName);

} // namespace
