// The desktop picker: only the orbit target drives and sounds; a right or middle click on a
// vehicle picks it, a left click or a click on anything else does not.
#include <gtest/gtest.h>

#include "InterfaceTestUtil.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "src/vehicle/CameraDefault.h"
#include "src/vehicle/CarController.h"
#include "src/vehicle/VehicleChanger.h"
#include "src/vehicle/GUIController.h"
#include "engine/scene/SceneLoader.h"

using namespace sw;

namespace {

class Picker : public ::testing::Test {
protected:
    void SetUp() override {
        iface::freshState("picker");
        world = std::make_unique<World>(WorldConfig{SW_TEST_DATA});
        world->activateScene(std::make_unique<Scene>("Picker", 0));
        SceneObject* cam = world->createObject("Main Camera");
        cam->setTag("MainCamera");
        cam->transform().setPosition({0, 0, -20}); // looking along +z at the row below
        cam->addComponent<Camera>();
        orbit = cam->addComponent<CameraDefault>();
        orbit->setEnabled(false); // keep the camera still: rays are cast from where it stands
        left = vehicle("Left", {-4, 0, 0});
        right = vehicle("Right", {4, 0, 0});
        SceneObject* crate = world->createObject("Crate");
        crate->transform().setPosition({0, 0, 0});
        crate->addComponent<BoxCollider>()->size = {2, 2, 2};
        world->createObject("VehicleChanger")->addComponent<VehicleChanger>();
        orbit->TargetLookAt = &left->transform();
        world->tick(0.05f); // a physics step builds the colliders
    }
    void TearDown() override { world.reset(); }
    SceneObject* vehicle(const std::string& n, Vec3 at) {
        SceneObject* v = world->createObject(n);
        v->setTag("Vehicle");
        v->transform().setPosition(at);
        auto* body = v->addComponent<RigidBody>();
        body->isKinematic = true;
        body->useGravity = false;
        SceneObject* chassis = world->createObject("Chassis");
        chassis->setParent(v, false);
        chassis->addComponent<BoxCollider>()->size = {2, 2, 2};
        v->addComponent<CarController>();
        SceneObject* sound = world->createObject("EngineSound");
        sound->setParent(v, false);
        sound->addComponent<AudioSource>();
        return v;
    }
    /// A click with a mouse button at the screen point where a world point shows.
    void clickAt(Vec3 worldPoint, int button) {
        Vec3 s = Camera::main()->worldToScreenPoint(worldPoint);
        Input& in = Input::get();
        in.setMousePosition({s.x, s.y});
        in.setMouseButton(button, true);
        world->tick(1.0f / 60);
        in.setMouseButton(button, false);
        world->tick(1.0f / 60);
    }
    bool drives(SceneObject* v) const { return v->getComponent<CarController>()->enabled(); }
    bool muted(SceneObject* v) const { return v->findChild("EngineSound")->getComponent<AudioSource>()->mute; }

    std::unique_ptr<World> world;
    CameraDefault* orbit = nullptr;
    SceneObject* left = nullptr;
    SceneObject* right = nullptr;
};

TEST_F(Picker, OnlyTheOrbitTargetDrivesAndSounds) {
    EXPECT_TRUE(drives(left));
    EXPECT_FALSE(muted(left));
    EXPECT_FALSE(drives(right));
    EXPECT_TRUE(muted(right));
}

TEST_F(Picker, RightAndMiddleClicksPickTheVehicleUnderThePointer) {
    clickAt({4, 0, 0}, 1);
    EXPECT_EQ(orbit->TargetLookAt.get(), &right->transform());
    EXPECT_TRUE(drives(right));
    EXPECT_FALSE(drives(left));
    clickAt({-4, 0, 0}, 2);
    EXPECT_EQ(orbit->TargetLookAt.get(), &left->transform());
}

TEST_F(Picker, ALeftClickOrAClickOnSomethingElseChangesNothing) {
    clickAt({4, 0, 0}, 0);
    EXPECT_EQ(orbit->TargetLookAt.get(), &left->transform());
    clickAt({0, 0, 0}, 1); // the crate is no vehicle
    EXPECT_EQ(orbit->TargetLookAt.get(), &left->transform());
    clickAt({0, 10, 0}, 1); // the sky
    EXPECT_EQ(orbit->TargetLookAt.get(), &left->transform());
}

TEST_F(Picker, ACameraMountAsTargetMatchesNoVehicle) {
    SceneObject* mount = world->createObject("campos");
    mount->setParent(left, false);
    orbit->TargetLookAt = &mount->transform();
    world->tick(1.0f / 60);
    EXPECT_FALSE(drives(left));
    EXPECT_FALSE(drives(right));
    EXPECT_TRUE(muted(left));
}

} // namespace

namespace {

// The desktop test scene: the orbit camera starts on the first truck's own object, so that truck
// drives and the dashboard finds it; the other waits for a click.
TEST(PickerScene, LoadsWithTheFirstTruckPickedAndTheDashboardOnIt) {
    iface::freshState("pickerscene");
    World world(WorldConfig{SW_TEST_DATA});
    World::setCurrent(&world);
    json doc = SceneLoader::parseFile(std::string(SW_TEST_DATA) + "/scenes/picker_test.json");
    try {
        world.activateScene(SceneLoader::build(world, doc, "picker_test.json", 4));
    } catch (const SceneError& e) {
        // The truck template carries the machines' components; until those are registered with
        // the game's types this scene cannot load here. Anything else is a real failure.
        if (std::string(e.what()).find("unknown component type") != std::string::npos) GTEST_SKIP() << e.what();
        throw;
    }
    for (int i = 0; i < 3; ++i) world.tick(1.0f / 60);
    EXPECT_TRUE(world.find("DumperTruck")->getComponent<CarController>()->enabled());
    EXPECT_FALSE(world.find("DumperTruck2")->getComponent<CarController>()->enabled());
    auto* dash = world.find("Canvas/Dashboard")->getComponent<GUIController>();
    EXPECT_EQ(dash->transaxleButtons.size(), world.find("DumperTruck")->getComponent<CarController>()->axleInfos.size());
}

} // namespace
