// The gameplay scene's level sites, read as data: what each level's objective needs is there, and
// the end-of-level bookkeeping comes before the interface (it must handle a win first).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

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
    const Case cases[] = {{1, true, 0}, {2, true, 0}, {3, false, 0}, {4, true, 0}, {5, true, 0}, {6, true, 0}, {7, false, 5}, {8, true, 0}, {9, true, 0}, {10, true, 0}};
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

json templateFile(const std::string& name) {
    std::ifstream in(std::string(SW_TEST_DATA) + "/templates/" + name + ".json");
    EXPECT_TRUE(in.good()) << name;
    return json::parse(in);
}

const json* levelManager(const json& s) {
    for (const json& o : s["objects"])
        if (o.value("name", "") == "LevelManager") return &o;
    return nullptr;
}

struct Flat {
    double x, z;
};
Flat at(const json& o) { return {o["transform"]["position"][0].get<double>(), o["transform"]["position"][2].get<double>()}; }
double yawOf(const json& o) { return o["transform"].contains("rotation") ? o["transform"]["rotation"][1].get<double>() : 0.0; }

/// The place a level's machine heads for: its site, or in the loading levels the waiting truck.
const json* target(const json& lv) {
    const json* t = named(lv, "ParkingSite");
    return t ? t : named(lv, "dumperpos");
}

// From the start a player finds the target: ahead within the chase view's half angle, or close
// enough that the corner map (80 m across, following the machine) shows the whole marking.
TEST(LevelSites, EachTargetIsAheadOrOnTheCornerMap) {
    constexpr double kPi = 3.14159265358979;
    constexpr double kViewHalfAngle = 30, kMinimapHalf = 40, kMarkingHalf = 6;
    json s = scene();
    const json* manager = levelManager(s);
    ASSERT_NE(manager, nullptr);
    for (int i = 1; i <= 10; ++i) {
        SCOPED_TRACE("Level" + std::to_string(i));
        const json* lv = named(*manager, "Level" + std::to_string(i));
        ASSERT_NE(lv, nullptr);
        const json* start = named(*lv, "vehiclepos");
        const json* goal = target(*lv);
        ASSERT_TRUE(start && goal);
        Flat a = at(*start), b = at(*goal);
        double dx = b.x - a.x, dz = b.z - a.z;
        // Yaw turns clockwise seen from above: 0 faces +z, 90 faces +x.
        double off = std::remainder(std::atan2(dx, dz) * 180 / kPi - yawOf(*start), 360.0);
        bool ahead = std::fabs(off) <= kViewHalfAngle;
        bool onMap = std::fabs(dx) + kMarkingHalf <= kMinimapHalf && std::fabs(dz) + kMarkingHalf <= kMinimapHalf;
        EXPECT_TRUE(ahead || onMap) << off << " degrees off the heading, " << dx << ", " << dz << " m away";
    }
}

// The site carries a plate that only the map cameras draw, so the map and the corner map show it.
TEST(LevelSites, SitesAreMarkedForTheMapCamerasOnly) {
    json site = templateFile("ParkingSite")["object"];
    const json* plate = named(site, "MapMarker");
    ASSERT_NE(plate, nullptr);
    EXPECT_EQ(plate->value("layer", 0), 8);
    EXPECT_TRUE(uses(*plate, "Renderer"));
    json rig = templateFile("CameraRig");
    bool mainCameraSeen = false;
    std::function<void(const json&)> walk = [&](const json& o) {
        if (o.value("tag", "") == "MainCamera" && o.contains("components"))
            for (const json& c : o["components"])
                if (c.value("type", "") == "Camera") {
                    mainCameraSeen = true;
                    EXPECT_EQ(c.value("cullingMask", -1) & (1 << 8), 0) << "the main camera must leave layer 8 out";
                }
        if (o.contains("children"))
            for (const json& c : o["children"]) walk(c);
    };
    walk(rig["object"]);
    EXPECT_TRUE(mainCameraSeen);
}

// Later levels of a kind start further from their target than earlier ones, and no two levels
// share one route (the same way from the start to the target).
TEST(LevelSites, LaterLevelsOfAKindGoFurther) {
    json s = scene();
    const json* manager = levelManager(s);
    ASSERT_NE(manager, nullptr);
    auto distance = [&](int i) {
        const json* lv = named(*manager, "Level" + std::to_string(i));
        Flat a = at(*named(*lv, "vehiclepos")), b = at(*target(*lv));
        return std::hypot(b.x - a.x, b.z - a.z);
    };
    const std::vector<std::vector<int>> kinds = {{1, 5, 9}, {2, 6, 10}, {4, 8}};
    for (const auto& kind : kinds)
        for (size_t k = 1; k < kind.size(); ++k)
            EXPECT_LT(distance(kind[k - 1]), distance(kind[k])) << "levels " << kind[k - 1] << " and " << kind[k];
    for (int i = 1; i <= 10; ++i)
        for (int j = i + 1; j <= 10; ++j) {
            const json* a = named(*manager, "Level" + std::to_string(i));
            const json* b = named(*manager, "Level" + std::to_string(j));
            Flat sa = at(*named(*a, "vehiclepos")), sb = at(*named(*b, "vehiclepos"));
            Flat ta = at(*target(*a)), tb = at(*target(*b));
            bool sameOffset = std::hypot((ta.x - sa.x) - (tb.x - sb.x), (ta.z - sa.z) - (tb.z - sb.z)) < 1;
            EXPECT_FALSE(sameOffset) << "levels " << i << " and " << j << " share one route";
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
