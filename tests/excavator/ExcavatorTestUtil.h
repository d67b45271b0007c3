// Shared set-up of the excavator tests: a world at 60 frames per second with the game's types,
// a bare excavator built in code (tread markers, wheels, tools) and a small terrain.
#pragma once
#include <memory>

#include <gtest/gtest.h>

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Renderer.h"
#include "engine/terrain/Terrain.h"
#include "engine/terrain/TerrainCollider.h"
#include "src/GameTypes.h"
#include "src/machines/Digg.h"
#include "src/machines/ExcavatorDiging.h"
#include "src/machines/ExcavatorScript.h"
#include "src/machines/ExcavatorToolsWorking.h"
#include "src/machines/ExcavatorTypes.h"
#include "src/machines/TextureChanger.h"
#include "src/GameState.h"
#include "tests/physics/PhysicsTestUtil.h"

#ifndef SW_DATA_DIR
// Used only when the build defines no SW_DATA_DIR. The path is relative, so it depends on the
// directory the tests are run from.
#define SW_DATA_DIR "data"
#endif

namespace sw::test {

// One tick. Since frames(60) is then one second, a joint turning at 25 degrees per second moves 25
// degrees in it.
constexpr float kFrame = 1.0f / 60.0f;

class ExcavatorFixture : public ::testing::Test {
protected:
    void SetUp() override {
        registerGameTypes();
        registerExcavatorTypes();
        Application::setPlatform(RuntimePlatform::Desktop);
        // Tests write static members such as ExcavatorDiging::isdigg, which outlive a World. A new
        // world alone would not clear them, so class state is reset before each test.
        resetGameClassState();
        // countLog counts every stored line, so lines left by an earlier test would falsify its
        // result.
        Log::clear();
        Log::setEcho(false);
        world = std::make_unique<World>(WorldConfig{SW_DATA_DIR});
        World::setCurrent(world.get());
    }
    void TearDown() override {
        world.reset();
        // A test may have switched to Android; the platform is global and would leak into the next
        // test.
        Application::setPlatform(RuntimePlatform::Desktop);
    }
    void frames(int n) {
        for (int k = 0; k < n; ++k) world->tick(kFrame);
    }
    Input& input() { return world->service<Input>(); }

    SceneObject* child(SceneObject* parent, const char* name, Vec3 local) {
        SceneObject* o = world->createObject(name);
        o->setParent(parent, false);
        // Set after parenting, so the position is relative to the parent.
        o->transform().setLocalPosition(local);
        return o;
    }

    /// Excavator at `pos`, heading +z, treads `spacing` apart (markers at -x and +x).
    ExcavatorScript* excavator(Vec3 pos = {}, float spacing = 2.0f) {
        SceneObject* e = world->createObject("Excavator");
        e->transform().setPosition(pos);
        auto* s = e->addComponent<ExcavatorScript>();
        // With the default spacing of 2 the markers sit at x -1 and +1.
        s->leftTread.reset(child(e, "leftTread", {-spacing / 2, 0, 0}));
        s->rightTread.reset(child(e, "rightTread", {spacing / 2, 0, 0}));
        SceneObject* tl = child(e, "TreadsL", {-spacing / 2, 0.3f, 0});
        tl->addComponent<Renderer>();
        SceneObject* tr = child(e, "TreadsR", {spacing / 2, 0.3f, 0});
        tr->addComponent<Renderer>();
        s->TreadsL.reset(tl);
        s->TreadsR.reset(tr);
        s->WheelFrontLeft.reset(child(e, "WheelFrontLeft", {-spacing / 2, 0.3f, 1.5f}));
        s->WheelFrontRight.reset(child(e, "WheelFrontRight", {spacing / 2, 0.3f, 1.5f}));
        s->WheelBackLeft.reset(child(e, "WheelBackLeft", {-spacing / 2, 0.3f, -1.5f}));
        s->WheelBackRight.reset(child(e, "WheelBackRight", {spacing / 2, 0.3f, -1.5f}));
        return s;
    }

    /// A terrain with its corner at `corner`.
    Terrain* terrain(const json& desc, Vec3 corner = {}) {
        return addTerrain(*world, desc, corner)->getComponent<Terrain>();
    }

    static int countLog(const std::string& text) {
        // Counts lines, not occurrences: a line that holds the text twice adds one.
        int n = 0;
        for (const auto& l : Log::lines())
            if (l.text.find(text) != std::string::npos) ++n;
        return n;
    }

    // Destroyed in TearDown, so raw pointers a test took from it must not be used after that.
    std::unique_ptr<World> world;
};

} // namespace sw::test
