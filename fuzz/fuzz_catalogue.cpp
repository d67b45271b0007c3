// Feeds arbitrary bytes to the cross-promotion catalogue as its text: parsing never crashes, the
// lists never outgrow the lines, and every stored package id holds "com.".
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "GameWorld.h"
#include "engine/core/Log.h"
#include "src/publisher/MoreGames.h"

struct MoreGamesTestAccess {
    static const std::vector<std::string>& urls(const MoreGames& m) { return m.moregame_url; }
};

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    sw::World& world = fuzzGameWorld();
    static MoreGames* catalogue = [&] {
        world.activateScene(std::make_unique<sw::Scene>("Fuzz", 0));
        return world.createObject("Catalogue")->addComponent<MoreGames>();
    }();
    catalogue->gameInfo.text.assign(reinterpret_cast<const char*>(data), size);
    catalogue->SetContents();
    size_t lines = 1;
    for (size_t i = 0; i < size; ++i) lines += data[i] == '\n';
    const auto& urls = MoreGamesTestAccess::urls(*catalogue);
    if (urls.size() > lines / 3 + 1) std::abort();
    for (const std::string& u : urls)
        if (u.find("com.") == std::string::npos) std::abort();
    sw::Log::clear();
    return 0;
}
