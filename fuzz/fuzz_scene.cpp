// Feeds arbitrary bytes to the scene loader: a broken file must fail with a SceneError, never crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/SceneLoader.h"
#include "src/GameTypes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = [] {
        registerGameTypes();
        sw::Log::setEcho(false);
        return true;
    }();
    (void)ready;
    static sw::World world({SW_FUZZ_DATA});
    std::string text(reinterpret_cast<const char*>(data), size);
    try {
        auto doc = sw::SceneLoader::parseText(text, "fuzz.json");
        auto scene = sw::SceneLoader::build(world, doc, "fuzz.json", 0);
        world.activateScene(std::move(scene));
        world.tick(1.0f / 60.0f);
    } catch (const sw::SceneError&) {
    }
    sw::Log::clear();
    return 0;
}
