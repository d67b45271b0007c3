// Feeds arbitrary bytes to the scene loader: a broken file must fail with a SceneError, never crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "GameWorld.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    sw::World& world = fuzzGameWorld();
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
