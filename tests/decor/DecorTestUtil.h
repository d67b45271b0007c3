// Shared set-up of the decoration tests: every game type registered, a data folder of this
// process for templates, clips and pictures, and a world ticking at a fixed step.
#pragma once
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/scene/SceneLoader.h"
#include "src/GameTypes.h"

namespace decortest {

/// Each coordinate of `got` within `tol` of `want`.
inline void expectNear(sw::Vec3 got, sw::Vec3 want, float tol, const char* what) {
    EXPECT_NEAR(got.x, want.x, tol) << what;
    EXPECT_NEAR(got.y, want.y, tol) << what;
    EXPECT_NEAR(got.z, want.z, tol) << what;
}

inline const std::string& dataDir() {
    static std::string dir = [] {
        auto d = std::filesystem::temp_directory_path() / ("sw_decor_test_" + std::to_string(::getpid()));
        for (const char* sub : {"templates", "animators", "textures"}) std::filesystem::create_directories(d / sub);
        return d.string();
    }();
    return dir;
}

inline void writeFile(const std::string& relative, const std::string& bytes) {
    std::ofstream(dataDir() + "/" + relative, std::ios::binary) << bytes;
}

class Fixture : public ::testing::Test {
protected:
    void SetUp() override {
        registerGameTypes();
        sw::Log::setEcho(false);
        sw::Log::clear();
        sw::Random::seed(7);
        world = std::make_unique<sw::World>(sw::WorldConfig{dataDir()});
        sw::World::setCurrent(world.get());
        world->activateScene(std::make_unique<sw::Scene>("Decor", 0));
    }
    void TearDown() override {
        sw::Time::setTimeScale(1.0f);
        world->shutdown();
        sw::World::setCurrent(nullptr);
        world.reset();
        sw::SceneLoader::clearTemplateCache();
    }
    void frames(int n, float dt = 1.0f / 60) {
        for (int i = 0; i < n; ++i) world->tick(dt);
    }
    /// Log lines at error level, in order.
    static std::vector<std::string> errors() {
        std::vector<std::string> out;
        for (const auto& l : sw::Log::lines())
            if (l.level == sw::LogLevel::Error) out.push_back(l.text);
        return out;
    }

    std::unique_ptr<sw::World> world;
};

} // namespace decortest
