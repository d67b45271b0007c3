// The gameplay scene's level sites, read as data: what each level's objective needs is there, and
// the end-of-level bookkeeping comes before the interface (it must handle a win first).
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

using nlohmann::json;

namespace {

json scene() {
    std::ifstream in(std::string(SW_TEST_DATA) + "/scenes/gameplay.json");
    EXPECT_TRUE(in.good());
    return json::parse(in);
}

const json* named(const json& parent, const std::string& name) {
    if (!parent.contains("children")) return nullptr;
    for (const json& c : parent["children"])
        if (c.value("name", "") == name) return &c;
    return nullptr;
}

bool uses(const json& o, const std::string& type) {
    if (o.value("template", "") == type) return true;
    if (o.contains("components"))
        for (const json& c : o["components"])
            if (c.value("type", "") == type) return true;
    if (o.contains("children"))
        for (const json& c : o["children"])
            if (uses(c, type)) return true;
    return false;
}

TEST(LevelSites, EachLevelHasWhatItsObjectiveNeeds) {
    struct Case {
        int level;
        bool parking;
        int stones;
    };
    const Case cases[] = {{1, true, 0}, {2, true, 0}, {3, false, 0}, {4, true, 0}, {5, true, 0},
                          {6, true, 0}, {7, false, 5}, {8, true, 0}, {9, true, 0}, {10, true, 0}};
    json s = scene();
    const json* manager = nullptr;
    for (const json& o : s["objects"])
        if (o.value("name", "") == "LevelManager") manager = &o;
    ASSERT_NE(manager, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE("Level" + std::to_string(c.level));
        const json* lv = named(*manager, "Level" + std::to_string(c.level));
        ASSERT_NE(lv, nullptr);
        // Levels 3 and 7 must not have one: the excavator would end them on it.
        EXPECT_EQ(named(*lv, "ParkingSite") != nullptr, c.parking);
        const json* water = named(*lv, "Water");
        ASSERT_NE(water, nullptr);
        EXPECT_EQ(water->value("template", ""), "Water");
        // A rescue point where the machine starts, so a revive never goes to the world origin.
        const json* rescue = named(*lv, "RescuePoint");
        const json* start = named(*lv, "vehiclepos");
        ASSERT_TRUE(rescue && start);
        EXPECT_EQ((*rescue)["transform"]["position"][0], (*start)["transform"]["position"][0]);
        EXPECT_EQ((*rescue)["transform"]["position"][2], (*start)["transform"]["position"][2]);
        int stones = 0;
        for (const json& ch : (*lv)["children"])
            if (ch.value("template", "") == "Stone") ++stones;
        EXPECT_GE(stones, c.stones);
    }
}

TEST(LevelSites, TheBookkeepingIsEnabledBeforeTheInterface) {
    json s = scene();
    int bookkeeping = -1, ui = -1, i = 0;
    for (const json& o : s["objects"]) {
        if (bookkeeping < 0 && uses(o, "Game_EndStatus_Manager")) bookkeeping = i;
        if (ui < 0 && uses(o, "UIManager")) ui = i;
        ++i;
    }
    ASSERT_GE(bookkeeping, 0);
    if (ui >= 0) {
        EXPECT_LT(bookkeeping, ui);
    }
}

} // namespace
