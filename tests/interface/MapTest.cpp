// The full-screen map switch, the minimap's target and markers, the frame-time overlay, and what
// the engine gives them: parallel cameras, cameras drawing into pictures, layers.
#include <gtest/gtest.h>

#include <fstream>

#include <cmath>

#include "InterfaceTestUtil.h"
#include "engine/core/Time.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Camera.h"
#include "engine/render/MiniMap.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Gui.h"
#include "src/events/EventManager.h"
#include "src/map/FPSDisplay.h"
#include "src/map/MapController.h"
#include "src/map/MiniMapManager.h"

using namespace sw;

namespace {

// The tests build by hand just the objects they need in an empty scene, act on them by calling a
// component or raising a hub event, and then tick the world so the per-frame work follows. What
// must happen at once is checked before a tick, what may wait for a frame after it.
class Map : public ::testing::Test {
protected:
    void SetUp() override {
        iface::freshState("map");
        world = std::make_unique<World>(WorldConfig{SW_TEST_DATA});
        World::setCurrent(world.get());
        world->activateScene(std::make_unique<Scene>("Map", 3));
    }
    void TearDown() override {
        // The time scale is static and the map switch sets it to 0, so it is put back here; a test
        // that ends with time stopped or slowed must not hand that on to the next.
        Time::setTimeScale(1.0f);
        world.reset();
    }
    // Passing a `dt` of 0 gives frames in which time stands still.
    void frames(int n, float dt = 1.0f / 60) {
        for (int i = 0; i < n; ++i) world->tick(dt);
    }
    /// A vehicle with its map point and an inactive marker under it.
    SceneObject* vehicle(const std::string& name, Vec3 at) {
        SceneObject* v = world->createObject(name);
        v->transform().setPosition(at);
        SceneObject* point = world->createObject("VMapPoint");
        point->setParent(v, false);
        SceneObject* marker = world->createObject("Marker");
        marker->setParent(point, false);
        // Starting inactive is what gives the later checks meaning: a marker found active was
        // switched on by the event.
        marker->setActive(false);
        return v;
    }
    // Needs the VMapPoint child and its first child to exist, so it must not be called on an
    // object made without them, such as "Bare" below.
    static SceneObject* marker(SceneObject* v) { return v->findChild("VMapPoint")->child(0); }

    std::unique_ptr<World> world;
};

// The pointers do not own anything and belong to one scene; after another `activateScene` a new
// set has to be built.
struct MapScene {
    SceneObject *mainCanvas, *minimapCanvas, *mapCamera, *mainCamera, *crossBtn;
    MapController* controller;
};

// Sets the stage as it is during play, with the map camera and the cross button off, and wires the
// controller by hand. The tests tick one frame before they use the controller, since the minimap's
// starting state is checked only after that frame.
MapScene mapScene(World& w) {
    MapScene s{w.createObject("Canvas"), w.createObject("MinimapCanvas"), w.createObject("MapCamera"),
               w.createObject("Main Camera"), w.createObject("crossBtn"), nullptr};
    s.mapCamera->setActive(false);
    s.crossBtn->setActive(false);
    s.controller = w.createObject("Map")->addComponent<MapController>();
    s.controller->mainCanvas = s.mainCanvas;
    s.controller->minimapCanvas = s.minimapCanvas;
    s.controller->mapCamera = s.mapCamera;
    s.controller->MainCamera = s.mainCamera;
    s.controller->crossBtn = s.crossBtn;
    return s;
}

TEST_F(Map, ZoomShowsTheMapAndStopsPlayCrossGoesBackAtTimeScaleOne) {
    MapScene s = mapScene(*world);
    frames(1);
    Time::setTimeScale(0.5f); // whatever it was before, closing the map resumes at 1
    s.controller->zoom();
    EXPECT_TRUE(s.mapCamera->activeSelf());
    EXPECT_FALSE(s.minimapCanvas->activeSelf());
    EXPECT_FALSE(s.mainCamera->activeSelf());
    EXPECT_TRUE(s.crossBtn->activeSelf());
    EXPECT_FALSE(s.mainCanvas->activeSelf());
    EXPECT_EQ(Time::timeScale(), 0.0f);
    s.controller->Cross();
    EXPECT_FALSE(s.mapCamera->activeSelf());
    EXPECT_TRUE(s.minimapCanvas->activeSelf());
    EXPECT_TRUE(s.mainCamera->activeSelf());
    EXPECT_FALSE(s.crossBtn->activeSelf());
    EXPECT_TRUE(s.mainCanvas->activeSelf());
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(Map, OnlyLevelThreeStartsWithoutTheMinimapAndCrossBringsItBack) {
    // Levels 2 and 4 sit on either side of 3, so a rule such as "from level 3 on" or "up to level
    // 3" would fail one of them.
    for (int level : {2, 3, 4}) {
        SCOPED_TRACE(level);
        PreferenceStore::global().setInt("levelno", level);
        // Each round gets its own scene, so objects and a controller from the level before do not
        // carry over.
        world->activateScene(std::make_unique<Scene>("Map", 3));
        MapScene s = mapScene(*world);
        frames(1);
        EXPECT_EQ(s.minimapCanvas->activeSelf(), level != 3);
        s.controller->zoom();
        s.controller->Cross();
        // On level 3 the minimap was off before `zoom`, so `Cross` has to switch it on outright;
        // putting back the earlier state would leave it off.
        EXPECT_TRUE(s.minimapCanvas->activeSelf());
    }
}

TEST_F(Map, TheNewTargetGetsTheMinimapAndItsMarkerTheOldMarkerStays) {
    SceneObject* truck = vehicle("DumperTruck", {10, 0, 5});
    SceneObject* digger = vehicle("Excavator", {-20, 0, 40});
    SceneObject* cam = world->createObject("MiniMapCamera");
    auto* map = cam->addComponent<MiniMap>();
    map->height = 50;
    auto* manager = world->createObject("MiniMapManager")->addComponent<MiniMapManager>();
    manager->target = map;
    world->createObject("MapManager")->addComponent<MapManager>();

    // No frame has run yet, so the target and the marker must be set while the event is being
    // raised; only the camera's move may wait for the next tick.
    EventManager::MiniMapTargetEvent.raise(truck);
    EXPECT_EQ(map->target.get(), truck);
    EXPECT_TRUE(marker(truck)->activeSelf());
    frames(1);
    Vec3 p = cam->transform().position();
    EXPECT_NEAR(p.x, 10, 1e-4);
    // The camera takes x and z from the target and stands `height` above it: (10, 0, 5) with a
    // height of 50 gives (10, 50, 5).
    EXPECT_NEAR(p.y, 50, 1e-4);
    EXPECT_NEAR(p.z, 5, 1e-4);
    // Looking straight down with the world's +z up the picture.
    EXPECT_NEAR(cam->transform().forward().y, -1, 1e-4);
    EXPECT_NEAR((cam->transform().rotation() * Vec3::up()).z, 1, 1e-4);

    EventManager::MiniMapTargetEvent.raise(digger);
    EXPECT_EQ(map->target.get(), digger);
    EXPECT_TRUE(marker(digger)->activeSelf());
    // Choosing a new target adds a marker and does not take the old one away, so both are on from
    // here.
    EXPECT_TRUE(marker(truck)->activeSelf());
    frames(1);
    EXPECT_NEAR(cam->transform().position().z, 40, 1e-4);
}

TEST_F(Map, ReEnablingTheManagerLeavesOneHandlerAndAVehicleWithoutMapPointIsOnlyFollowed) {
    SceneObject* truck = vehicle("DumperTruck", {0, 0, 0});
    auto* map = world->createObject("MiniMapCamera")->addComponent<MiniMap>();
    auto* manager = world->createObject("MiniMapManager")->addComponent<MiniMapManager>();
    manager->target = map;
    manager->setEnabled(false);
    manager->setEnabled(true);
    // Switching off must remove the handler that switching on adds; otherwise the count would be 2
    // here and each event would be handled twice.
    EXPECT_EQ(EventManager::MiniMapTargetEvent.handlerCount(), 1u);
    EventManager::MiniMapTargetEvent.raise(truck);
    EXPECT_EQ(map->target.get(), truck);

    SceneObject* bare = world->createObject("Bare");
    EventManager::MiniMapTargetEvent.raise(bare);
    // An object without a VMapPoint has no marker to show, but the minimap must still follow it
    // and the missing child must not stop the handler.
    EXPECT_EQ(map->target.get(), bare);
    manager->setEnabled(false);
    EventManager::MiniMapTargetEvent.raise(truck);
    // With the manager off its handler is gone, so the truck is ignored and the last target stays.
    EXPECT_EQ(map->target.get(), bare);
}

TEST_F(Map, TheFrameTimeOverlayConvergesAndIsLaidOutByTheScreenHeight) {
    world->setScreenSize(1000, 750);
    auto* fps = world->createObject("FPSDisplay")->addComponent<FPSDisplay>();
    // The shown time is smoothed, so it needs many equal frames to settle; 300 bring it within
    // 1e-5 s of 1/60.
    frames(300, 1.0f / 60);
    EXPECT_NEAR(fps->smoothedDeltaTime(), 1.0f / 60, 1e-5);
    const auto& labels = Gui::labels(*world);
    // An assert, since `labels[0]` below must not be read from an empty list.
    ASSERT_EQ(labels.size(), 1u);
    const GuiLabel& l = labels[0];
    // 1/60 s is 16.67 ms, shown with one decimal, and its inverse is the rate of 60.
    EXPECT_EQ(l.text, "16.7 ms (60 fps)");
    EXPECT_EQ(l.rect.x, 0);
    EXPECT_EQ(l.rect.y, 0);
    EXPECT_EQ(l.rect.width, 1000);
    EXPECT_EQ(l.rect.height, 15);    // 750 * 2 / 100
    EXPECT_EQ(l.style.fontSize, 45); // 750 * 6 / 100
    EXPECT_EQ(l.style.alignment, TextAnchor::UpperLeft);
    EXPECT_EQ(l.style.textColor.b, 0.5f);
    EXPECT_EQ(l.style.textColor.r, 0.0f);
}

// Paused, the frame delta is 0 and the smoothed time decays to denormals: no "inf" rate.
TEST_F(Map, TheFrameTimeOverlayShowsNoRateWhileTimeStandsStill) {
    auto* fps = world->createObject("FPSDisplay")->addComponent<FPSDisplay>();
    struct Case {
        float dt;
        int frames;
        const char* text;
    };
    // The order matters, as one overlay runs through all three cases: no time measured yet, then
    // settled at 60 fps, then 1500 still frames that let the smoothed time decay from there.
    for (Case c : {Case{0.0f, 1, "0.0 ms (-- fps)"}, Case{1.0f / 60, 300, "16.7 ms (60 fps)"},
                   Case{0.0f, 1500, "0.0 ms (-- fps)"}}) {
        frames(c.frames, c.dt);
        const auto& labels = Gui::labels(*world);
        ASSERT_EQ(labels.size(), 1u);
        EXPECT_EQ(labels[0].text, c.text) << "after " << c.frames << " frames of " << c.dt << " s";
    }
    // Proves that the last case reached the tiny values it is about: below 1e-30 s the inverse
    // would be a rate above 1e30.
    EXPECT_LT(fps->smoothedDeltaTime(), 1e-30f);
}

// On the full site map at 720 px high each machine's marker reads at a glance: its plate spans
// at least 12 px; on the corner map it stays a marker, not a blot (under a quarter of the map).
TEST_F(Map, EachMachinesMarkerReadsAtAGlanceOnBothMaps) {
    world->setScreenSize(1280, 720);
    // The two map cameras as the Map template sets them (it binds to the gameplay scene's canvases).
    std::ifstream file(std::string(SW_TEST_DATA) + "/templates/Map.json");
    nlohmann::json doc = nlohmann::json::parse(file);
    // Gives null when the template has no child of that name, which the assert below catches. The
    // size is read from the child's first component, so the camera has to stay first in the
    // template.
    auto camera = [&](const char* name) {
        Camera* cam = nullptr;
        for (const auto& child : doc["object"]["children"])
            if (child["name"] == name) {
                SceneObject* o = world->createObject(name);
                // The height of 300 does not affect the result, because a parallel camera draws
                // things equally large at any distance.
                o->transform().setPosition({0, 300, 0});
                o->transform().setRotation(Quat::euler(90, 0, 0));
                cam = o->addComponent<Camera>();
                cam->orthographic = true;
                cam->orthographicSize = child["components"][0]["orthographicSize"].get<float>();
            }
        return cam;
    };
    Camera* full = camera("MapCamera");
    Camera* corner = camera("MiniMapCamera");
    ASSERT_TRUE(full && corner);
    for (const char* machine : {"DumperTruck", "Excavator"}) {
        SCOPED_TRACE(machine);
        SceneObject* v = world->instantiate(machine);
        ASSERT_NE(v, nullptr);
        SceneObject* plate = v->findChild("VMapPoint")->child(0)->findChild("Plate");
        ASSERT_NE(plate, nullptr);
        Vec3 c = plate->transform().position();
        float across = plate->transform().lossyScale().x;
        // Projects two points one plate width apart along x, which runs across the screen for a
        // camera turned straight down. With an `orthographicSize` of 120, for example, 720 px
        // would cover 240 m, so 12 px would need a plate 4 m wide.
        Vec3 a = full->worldToScreenPoint(c), b = full->worldToScreenPoint(c + Vec3{across, 0, 0});
        EXPECT_GE(std::fabs(b.x - a.x), 12.0f) << "px on the full map";
        // `orthographicSize` is half the height of the view, so twice that is the corner map's
        // height in metres.
        EXPECT_LE(across, 2 * corner->orthographicSize / 4) << "m on the corner map";
        world->destroy(v);
    }
}

TEST_F(Map, AParallelCameraCastsParallelRaysAndProjectsBack) {
    SceneObject* o = world->createObject("MapCamera");
    o->transform().setPosition({5, 100, -3});
    o->transform().setRotation(Quat::euler(90, 0, 0));
    auto* cam = o->addComponent<Camera>();
    cam->orthographic = true;
    cam->orthographicSize = 20;
    // The screen's top edge is 20 m north of the camera, its right edge 20 * 16/9 m east.
    Ray top = cam->screenPointToRay({640, 720});
    // Screen y counts from the bottom, so 720 is the top edge. The ray's origin moves with the
    // screen point while its direction stays straight down; a perspective camera would do the
    // opposite.
    EXPECT_NEAR(top.origin.z, -3 + 20, 1e-3);
    EXPECT_NEAR(top.direction.y, -1, 1e-5);
    Ray right = cam->screenPointToRay({1280, 360});
    EXPECT_NEAR(right.origin.x, 5 + 20 * 1280.0f / 720, 1e-3);
    Vec3 s = cam->worldToScreenPoint({5 + 10, 0, -3 - 5});
    // 10 m east of the camera is 10 / 35.56 of the half width, 180 px, so x is 820; 5 m south is a
    // quarter of the half height, so y is 270.
    EXPECT_NEAR(s.x, 640 + 10 / (20 * 1280.0f / 720) * 640, 1e-2);
    EXPECT_NEAR(s.y, 360 - 5 / 20.0f * 360, 1e-2);
    // z is the depth along the view direction in metres, here the camera's height above the ground
    // point.
    EXPECT_NEAR(s.z, 100, 1e-3);
}

TEST_F(Map, ALayerOutsideZeroToThirtyOneIsALoadErrorNamingTheField) {
    // The first number above the range, the first below it, and a valid number given as a string,
    // which must not be converted.
    for (const char* bad : {"32", "-1", "\"8\""}) {
        SCOPED_TRACE(bad);
        nlohmann::json doc = nlohmann::json::parse(std::string(R"({"name": "S", "objects": [{"name": "M", "layer": )") + bad + "}]}");
        try {
            SceneLoader::build(*world, doc, "layers.json", 9);
            ADD_FAILURE() << "loaded";
        } catch (const std::exception& e) {
            // The message has to give the file and the JSON path of the field, so that a bad value
            // can be found in a large scene.
            EXPECT_NE(std::string(e.what()).find("layers.json: /objects/0/layer"), std::string::npos) << e.what();
        }
    }
    // The same document with a valid layer loads, which shows that the failures above come from
    // the layer alone.
    nlohmann::json ok = nlohmann::json::parse(R"({"name": "S", "objects": [{"name": "M", "layer": 8}]})");
    auto scene = SceneLoader::build(*world, ok, "layers.json", 9);
    EXPECT_EQ(scene->roots().front()->layer(), 8);
}

} // namespace
