/*
 * Checks how settings are read from JSON and how errors are worded. The shipped file must load,
 * and each bad case changes one key of that same file, so nothing else in it can cause the error.
 * A SettingsError has to name the file, the path inside it and the problem. The remaining tests
 * apply the device block to the process-wide DeviceConfig and reset it afterwards.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/device/DeviceConfig.h"
#include "engine/device/DeviceService.h"
#include "engine/device/Settings.h"

using namespace sw;
using json = nlohmann::json;

namespace {

// Reads the shipped file as plain text, past the Settings code under test. If it cannot be opened
// the result is empty, and json::parse in the caller then throws.
std::string shippedText() {
    std::ifstream in(std::string(SW_TEST_DATA) + "/settings.json");
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TEST(Settings, TheShippedFileLoadsWithEveryValueInPlace) {
    Settings s = Settings::load(SW_TEST_DATA);
    EXPECT_FALSE(s.adUnitId.empty());
    EXPECT_FALSE(s.adBannerId.empty());
    EXPECT_FALSE(s.networkVideoId.empty());
    EXPECT_FALSE(s.videoAdsGameId.empty());
    // rfind with position 0 can match only at the start, so this is a "starts with" check.
    EXPECT_EQ(s.storeAddress.rfind("https://", 0), 0u);
    // The address is kept without a trailing slash.
    EXPECT_NE(s.storeAddress.back(), '/');
    EXPECT_EQ(s.devName.find(' '), std::string::npos); // kept in URL form
    EXPECT_FALSE(s.packageName.empty());
    EXPECT_TRUE(DeviceConfig::parseOutcome(s.device.advertOutcome).has_value());
}

struct BadCase {
    const char* name;
    const char* pointer; ///< where to change the shipped file
    // Because null means removal, a case cannot ask for a key to be set to null.
    json value;          ///< null: remove the key
    const char* message; ///< expected in the error, after the file name
};

class SettingsErrors : public ::testing::TestWithParam<BadCase> {};

TEST_P(SettingsErrors, NameTheFileThePathAndTheProblem) {
    json doc = json::parse(shippedText());
    const BadCase& c = GetParam();
    json::json_pointer p(c.pointer);
    // Removal goes through the parent: for "/links" the parent pointer is the document root and
    // back() is "links". Assigning through doc[p] creates a key that is not there, which is how
    // the unknown_key case adds "unitid".
    if (c.value.is_null())
        doc[p.parent_pointer()].erase(p.back());
    else
        doc[p] = c.value;
    try {
        Settings::parse(doc.dump(), "data/settings.json");
        // FAIL() returns from the test, so it is reached only when the bad document was accepted.
        FAIL() << "accepted";
    } catch (const SettingsError& e) {
        EXPECT_EQ(std::string(e.what()).rfind("data/settings.json: ", 0), 0u) << e.what();
        EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
}

// Each message is searched for as a part of the error text, so a case may give just the telling
// piece, such as "has no host".
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsErrors,
    ::testing::Values(
        BadCase{"missing_unit", "/adverts/interstitialUnitId", nullptr,
                "/adverts/interstitialUnitId: missing"},
        BadCase{"number_unit", "/adverts/bannerUnitId", 7,
                "/adverts/bannerUnitId: expected a string, got a number"},
        BadCase{"empty_game_id", "/adverts/videoAdsGameId", "", "/adverts/videoAdsGameId: must not be empty"},
        BadCase{"unknown_key", "/adverts/unitid", "x", "/adverts/unitid: unknown key 'unitid'"},
        BadCase{"store_not_http", "/store/address", "ftp://store.example.com",
                "/store/address: expected an http"},
        BadCase{"store_with_query", "/store/address", "https://store.example.com/?a=1", "takes no query"},
        BadCase{"store_no_host", "/store/address", "https:///x", "has no host"},
        BadCase{"control_char", "/store/developerAccount", "a\nb", "contains a control character"},
        BadCase{"links_missing", "/links", nullptr, "/links: missing"},
        BadCase{"bad_outcome", "/device/advertOutcome", "maybe", "/device/advertOutcome: expected watched"},
        BadCase{"negative_delay", "/device/loadDelaySeconds", -1,
                "/device/loadDelaySeconds: expected seconds"},
        BadCase{"ready_not_bool", "/device/advertReady", "yes", "/device/advertReady: expected a boolean"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(Settings, NotJsonAndMissingFilesSaySo) {
    try {
        Settings::parse("{ \"adverts\": ", "x/settings.json");
        FAIL();
    } catch (const SettingsError& e) {
        // The position is line and column. The text is 13 characters long and stops where a value
        // is due, so the error points one past the end, at column 14.
        EXPECT_NE(std::string(e.what()).find("x/settings.json:1:14: not JSON"), std::string::npos) << e.what();
    }
    try {
        Settings::load("/nonexistent-dir");
        FAIL();
    } catch (const SettingsError& e) {
        EXPECT_NE(std::string(e.what()).find("/nonexistent-dir/settings.json: cannot read"),
                  std::string::npos);
    }
}

TEST(Settings, LoadGlobalAppliesTheDeviceBlock) {
    // Reset on both sides: before, so that the values compared below come from the file, and
    // after, so that they do not leak into later tests.
    DeviceService::resetAll();
    const Settings& s = Settings::loadGlobal(SW_TEST_DATA);
    EXPECT_TRUE(Settings::hasGlobal());
    EXPECT_EQ(DeviceConfig::loadDelay(), s.device.loadDelaySeconds);
    EXPECT_EQ(DeviceConfig::showDuration(), s.device.showSeconds);
    EXPECT_EQ(DeviceConfig::outcomeName(DeviceConfig::advertOutcome()), s.device.advertOutcome);
    DeviceService::resetAll();
}

TEST(DeviceConfigText, OutcomesParseAndABadOneNamesTheChoices) {
    // Goes from text to outcome and back, so parsing and outcomeName() must agree on every
    // spelling.
    for (const char* o : {"watched", "skipped", "failed", "closed"}) {
        DeviceConfig::setAdvertOutcome(std::string_view(o));
        EXPECT_STREQ(DeviceConfig::outcomeName(DeviceConfig::advertOutcome()), o);
    }
    try {
        // Parsing is case-sensitive, and the message repeats the rejected text as it was given.
        DeviceConfig::setAdvertOutcome(std::string_view("Watched"));
        FAIL();
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("watched, skipped, failed or closed, got 'Watched'"),
                  std::string::npos);
    }
    EXPECT_THROW(DeviceConfig::setLoadDelay(-0.5f), std::invalid_argument);
    // The loop leaves "closed" as the outcome for the whole process, so the defaults are put back.
    DeviceConfig::reset();
}

} // namespace
