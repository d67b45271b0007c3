/*
 * Drives the end-of-level bookkeeping through the hub's events and checks what it leaves in the
 * preference store, the time scale and the rate prompt. The order matters: values are stored
 * first, then level() builds a world with the component, then the end events are raised. A table
 * runs that sequence for many stored states and event orders, and single tests cover repeated
 * loads, a destroyed component and a direct raise followed by the advert call. The store is global
 * and outlives the worlds built within one test, which is how values carry from one level load to
 * the next.
 */
#include <unistd.h>
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <map>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/device/DeviceService.h"
#include "engine/prefs/PreferenceStore.h"
#include "src/events/EventManager.h"
#include "src/game/Game_EndStatus_Manager.h"
#include "src/publisher/VantuSdk.h"
#include "src/GameState.h"

using namespace sw;

namespace {

using Prefs = std::map<std::string, int>;
// The table test checks these keys and no others, so a new stored value goes unchecked until it is
// added here.
const char* const kKeys[] = {"levelno", "unlocklevelno", "cash", "rateuscount"};

// SetUp loads no level, because most tests must fill the store before the component runs its first
// frame.
class EndStatus : public ::testing::Test {
protected:
    void SetUp() override {
        std::string dir = ::testing::TempDir() + "/sw_endstatus-" + std::to_string(::getpid());
        std::filesystem::create_directories(dir);
        // The directory is shared by the tests of one process, so the file has to go before the
        // new store opens it; otherwise values from the previous test would be read back.
        std::filesystem::remove(dir + "/prefs.txt");
        PreferenceStore::setGlobal(std::make_unique<PreferenceStore>(dir + "/prefs.txt"));
        resetGameClassState();
        Log::setEcho(false);
    }
    void TearDown() override {
        // The world goes first, so its components are torn down before the device services are
        // reset.
        world.reset();
        DeviceService::resetAll();
    }
    /// A fresh load of the gameplay scene with the bookkeeping in it.
    Game_EndStatus_Manager* level(bool firstFrame = true) {
        // The new world is constructed before the assignment destroys the old one. A component
        // pointer from an earlier level() call dangles afterwards.
        world = std::make_unique<World>(WorldConfig{""});
        world->activateScene(std::make_unique<Scene>("Gameplay", 3));
        auto* g = world->createObject("GameManager")->addComponent<Game_EndStatus_Manager>();
        // Without this tick the component exists but has not run a frame, which is the state the
        // win_before_first_frame row needs.
        if (firstFrame)
            world->tick(1.0f / 60.0f);
        return g;
    }
    // Keys left out of the map stay absent, which the component may treat differently from a
    // stored 0.
    static void store(const Prefs& p) {
        for (auto& [k, v] : p)
            PreferenceStore::global().setInt(k, v);
    }
    // One letter is one event, raised in string order: "FC" is a loss followed by a win. Other
    // letters are skipped.
    static void raise(const std::string& events) {
        for (char e : events) {
            if (e == 'C')
                EventManager::GameCompleteEvent.raise();
            if (e == 'F')
                EventManager::GameFailEvent.raise();
            if (e == 'T')
                EventManager::GameTimeUpEvent.raise();
        }
    }
    std::unique_ptr<World> world;
};

// One row of the table: the store before, the events, and the store after.
struct Case {
    const char* name;
    Prefs before;    ///< keys not listed are absent
    bool firstFrame; ///< the component's first frame ran before the end
    const char* events;
    Prefs after; ///< every key listed; keys not listed must be absent
    // Prompts raised by this row's events alone, not the running total.
    int rateRaises;
};

class EndStatusCases : public EndStatus, public ::testing::WithParamInterface<Case> {};

TEST_P(EndStatusCases, WritesTheProgressOfAWinOnceAndOnlyStopsTimeOtherwise) {
    const Case& c = GetParam();
    store(c.before);
    auto* g = level(c.firstFrame);
    // The hub's counters keep running across tests, so the check at the end compares a difference.
    uint64_t rates = EventManager::RateUSEvent.raiseCount();
    raise(c.events);
    EXPECT_TRUE(g->isDone());
    EXPECT_EQ(Time::timeScale(), 0.0f);
    for (const char* k : kKeys) {
        auto it = c.after.find(k);
        // Absence is checked on its own, since a default value could hide it. The fallback -999
        // appears in no row, so a missing key cannot pass as a match.
        if (it == c.after.end())
            EXPECT_FALSE(PreferenceStore::global().hasKey(k)) << k;
        else
            EXPECT_EQ(PreferenceStore::global().getInt(k, -999), it->second) << k;
    }
    EXPECT_EQ(EventManager::RateUSEvent.raiseCount() - rates, uint64_t(c.rateRaises));
}

// The player stands at the newest unlocked level. Rows that begin with a loss or a time-up also
// use this as their expected result, meaning nothing was written.
const Prefs kLevel4{{"levelno", 4}, {"unlocklevelno", 4}, {"cash", 1000}, {"rateuscount", 0}};

// A win adds 1 to levelno and 2500 to cash, so 1000 becomes 3500, and INT_MAX - 100 stops at
// INT_MAX instead of overflowing. unlocklevelno rises just when the level won equals it: 4 and 4
// give 5, while 2 with 7 and 31 with 3 leave it alone. rateuscount goes from 0 to 1, then from 1
// back to 0 with a prompt, and -1 stays. Absent keys count as 0. The first end decides: after "F"
// or "T" a win writes nothing, and a second "C" adds nothing.
INSTANTIATE_TEST_SUITE_P(
    Table, EndStatusCases,
    ::testing::Values(Case{"unlock_frontier",
                           kLevel4,
                           true,
                           "C",
                           {{"levelno", 5}, {"unlocklevelno", 5}, {"cash", 3500}, {"rateuscount", 1}},
                           0},
                      Case{"replay_earlier_level",
                           {{"levelno", 2}, {"unlocklevelno", 7}, {"cash", 0}, {"rateuscount", 0}},
                           true,
                           "C",
                           {{"levelno", 3}, {"unlocklevelno", 7}, {"cash", 2500}, {"rateuscount", 1}},
                           0},
                      Case{"free_mode",
                           {{"levelno", 31}, {"unlocklevelno", 3}, {"cash", 500}, {"rateuscount", 0}},
                           true,
                           "C",
                           {{"levelno", 32}, {"unlocklevelno", 3}, {"cash", 3000}, {"rateuscount", 1}},
                           0},
                      Case{"last_level",
                           {{"levelno", 10}, {"unlocklevelno", 10}, {"rateuscount", 0}},
                           true,
                           "C",
                           {{"levelno", 11}, {"unlocklevelno", 11}, {"cash", 2500}, {"rateuscount", 1}},
                           0},
                      Case{"rate_count_one_prompts",
                           {{"levelno", 2}, {"unlocklevelno", 5}, {"rateuscount", 1}},
                           true,
                           "C",
                           {{"levelno", 3}, {"unlocklevelno", 5}, {"cash", 2500}, {"rateuscount", 0}},
                           1},
                      Case{"rate_agreed_stays",
                           {{"levelno", 2}, {"unlocklevelno", 5}, {"rateuscount", -1}},
                           true,
                           "C",
                           {{"levelno", 3}, {"unlocklevelno", 5}, {"cash", 2500}, {"rateuscount", -1}},
                           0},
                      Case{"fresh_install",
                           {},
                           true,
                           "C",
                           {{"levelno", 1}, {"unlocklevelno", 1}, {"cash", 2500}, {"rateuscount", 1}},
                           0},
                      Case{"win_before_first_frame",
                           {{"levelno", 1}, {"unlocklevelno", 1}},
                           false,
                           "C",
                           {{"levelno", 2}, {"unlocklevelno", 2}, {"cash", 2500}, {"rateuscount", 1}},
                           0},
                      Case{"win_after_loss", kLevel4, true, "FC", kLevel4, 0},
                      Case{"win_after_time_up", kLevel4, true, "TC", kLevel4, 0},
                      Case{"loss_after_win",
                           kLevel4,
                           true,
                           "CF",
                           {{"levelno", 5}, {"unlocklevelno", 5}, {"cash", 3500}, {"rateuscount", 1}},
                           0},
                      Case{"two_wins_in_one_level",
                           kLevel4,
                           true,
                           "CC",
                           {{"levelno", 5}, {"unlocklevelno", 5}, {"cash", 3500}, {"rateuscount", 1}},
                           0},
                      Case{
                          "cash_saturates",
                          {{"levelno", 3}, {"unlocklevelno", 9}, {"cash", INT_MAX - 100}, {"rateuscount", 0}},
                          true,
                          "C",
                          {{"levelno", 4}, {"unlocklevelno", 9}, {"cash", INT_MAX}, {"rateuscount", 1}},
                          0}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(EndStatus, TheFirstFrameCreatesTheRateCountOnlyWhenAbsent) {
    level();
    EXPECT_EQ(PreferenceStore::global().getInt("rateuscount", -999), 0);
    // -1 is the value the table keeps through a win. A first frame that wrote 0 without looking
    // would restart the prompts on the next load.
    PreferenceStore::global().setInt("rateuscount", -1);
    level();
    EXPECT_EQ(PreferenceStore::global().getInt("rateuscount"), -1);
}

// The count runs 1, 0, 1, 0, 1 over the five wins, and the prompt comes on each return to 0, so
// the running total is 0, 1, 1, 2, 2.
TEST_F(EndStatus, TheRatePromptComesOnEverySecondCompletionAcrossLoads) {
    uint64_t rates = EventManager::RateUSEvent.raiseCount();
    std::vector<uint64_t> after;
    for (int i = 0; i < 5; ++i) {
        level();
        raise("C");
        after.push_back(EventManager::RateUSEvent.raiseCount() - rates);
    }
    EXPECT_EQ(after, (std::vector<uint64_t>{0, 1, 1, 2, 2}));
}

TEST_F(EndStatus, AGoneComponentHearsNoEnd) {
    store(kLevel4);
    Game_EndStatus_Manager* g = level();
    world->destroy(&g->gameObject());
    // The frame lets the destruction take effect before the event is raised; g must not be used
    // after this.
    world->tick(1.0f / 60.0f);
    raise("C");
    EXPECT_EQ(PreferenceStore::global().getInt("levelno"), 4);
    // Zero handlers shows that the component removed its own subscription, not merely that it
    // ignored the event.
    EXPECT_EQ(EventManager::GameCompleteEvent.handlerCount(), 0u);
}

TEST_F(EndStatus, ALevelStartedWithoutTheMenuStillEndsWithItsEvent) {
    store(kLevel4);
    level();
    uint64_t completes = EventManager::GameCompleteEvent.raiseCount();
    // The caller's order at a parking site: the event, then the advert (with no facade here).
    EventManager::GameCompleteEvent.raise();
    VantuSdk::TryShowInterstitialAndVideoAd();
    // Exactly one more raise: the advert call must not raise the completion a second time.
    EXPECT_EQ(EventManager::GameCompleteEvent.raiseCount(), completes + 1);
    EXPECT_EQ(PreferenceStore::global().getInt("levelno"), 5);
    EXPECT_EQ(Time::timeScale(), 0.0f);
}

} // namespace
