// Every view shows its machine, on the real gameplay scene: for the dumper truck and the
// excavator, in the chase, close and orbit views, once the camera has settled it stands outside
// every part of the machine and the machine's middle is on the screen in front of it.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "InterfaceTestUtil.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "src/vehicle/CameraControler.h"
#include "src/vehicle/VehicleManager.h"

using namespace sw;

namespace {

struct Case {
    int level;
    const char* machine;
};

class MachineViews : public ::testing::TestWithParam<Case> {};

/// The part of `machine` whose drawn box holds `p`, or "".
std::string partAround(SceneObject& machine, Vec3 p) {
    std::string found;
    std::function<void(SceneObject&)> walk = [&](SceneObject& o) {
        if (!o.activeInHierarchy()) return;
        if (const Renderer* r = o.getComponent<Renderer>(); r && r->enabled() && found.empty()) {
            Vec3 l = o.transform().inverseTransformPoint(p); // the box mesh is a unit cube in local space
            if (std::fabs(l.x) <= 0.5f && std::fabs(l.y) <= 0.5f && std::fabs(l.z) <= 0.5f) found = o.path();
        }
        for (auto& c : o.children()) walk(*c);
    };
    walk(machine);
    return found;
}

TEST_P(MachineViews, EachViewShowsTheMachineFromOutside) {
    iface::freshState("views");
    PreferenceStore::global().setInt("levelno", GetParam().level);
    World world(WorldConfig{SW_TEST_DATA});
    World::setCurrent(&world);
    ASSERT_EQ(world.loadBuildList(), "");
    ASSERT_EQ(world.loadSceneNow(3), "");
    for (int i = 0; i < 5; ++i) world.tick(1.0f / 60);
    SceneObject* machine = world.find(std::string("VehicleManager/") + GetParam().machine);
    ASSERT_NE(machine, nullptr);
    ASSERT_TRUE(machine->activeInHierarchy());
    SceneObject* camObj = world.find("Main Camera");
    auto* views = camObj->getComponent<CameraControler>();
    auto* cam = camObj->getComponent<Camera>();
    Time::setTimeScale(1.0f); // the objective dialog holds time; the cameras are what is looked at
    for (int view : {0, 1, 2}) {
        SCOPED_TRACE("view " + std::to_string(view));
        views->CameraPos(view);
        for (int i = 0; i < 240; ++i) world.tick(1.0f / 60);
        Vec3 eye = camObj->transform().position();
        EXPECT_EQ(partAround(*machine, eye), "") << "the camera at " << eye.x << "," << eye.y << "," << eye.z
                                                 << " is inside the machine";
        Vec3 middle = machine->transform().transformPoint({0, 1.5f, 0});
        Vec3 s = cam->worldToScreenPoint(middle);
        EXPECT_GT(s.z, 0.5f) << "in front of the camera";
        // Near the middle of the screen: the view is about the machine, not a point beside it.
        const float w = static_cast<float>(world.screenWidth()), h = static_cast<float>(world.screenHeight());
        EXPECT_LT(std::fabs(s.x - w / 2), 0.3f * w) << "screen x " << s.x;
        EXPECT_LT(std::fabs(s.y - h / 2), 0.3f * h) << "screen y " << s.y;
        EXPECT_LT((eye - middle).length(), 16.0f) << "near enough to be seen";
    }
}

INSTANTIATE_TEST_SUITE_P(Machines, MachineViews, ::testing::Values(Case{1, "DumperTruck"}, Case{2, "Excavator"}),
                         [](const auto& p) { return std::string(p.param.machine); });

} // namespace
