/*
 * Checks how watch times are read and written as text, and how the facade's cooldown uses them.
 * The parsing tests are pure calls, while the cooldown tests replace the clock with a fixture
 * member that they move by hand, so no test waits for real time. The stored time lives in the
 * preference store under watchVideoTime and is read when the facade starts, so a test must set it
 * before calling startFacade.
 */
#include <unistd.h>
#include "tests/publisher/PublisherTestUtil.h"

using namespace sw;
using std::chrono::microseconds;
using std::chrono::seconds;
using watchtime::LocalTime;
using watchtime::make;

namespace {

struct ParseCase {
    const char* text;
    std::optional<LocalTime> want;
};

TEST(WatchTime, ReadsTheFixedFormAndThePhonesGeneralForms) {
    const LocalTime t = make(2024, 12, 30, 18, 5, 33);
    // An AM or PM marker limits the hour to the 12-hour range: 6 PM gives 18, 12 AM gives 0 and 12
    // PM stays 12, while 13 PM is refused although a bare 18 is accepted. A wanted nullopt means
    // the text must be rejected, not read in part, as with the trailing Z.
    const ParseCase cases[] = {
        {"2024-12-30T18:05:33", t},
        {"2024-12-30 18:05:33", t},
        {"  2024-12-30T18:05:33 ", t},
        {"12/30/2024 6:05:33 PM", t},
        {"12/30/2024 06:05:33 pm", t},
        {"12/30/2024 18:05:33", t},
        {"30/12/2024 18:05:33", t}, // day first: 30 cannot be a month
        {"30.12.2024 18:05:33", t},
        {"2024/12/30 18:05:33", t},
        {"12/30/2024 12:05:33 AM", make(2024, 12, 30, 0, 5, 33)},
        {"12/30/2024 12:05:33 PM", make(2024, 12, 30, 12, 5, 33)},
        {"1/2/2024 1:00:00 AM", make(2024, 1, 2, 1, 0, 0)}, // ambiguous: month first
        {"2024-02-29T00:00:00", make(2024, 2, 29, 0, 0, 0)},
        {"", std::nullopt},
        {"yesterday", std::nullopt},
        {"2023-02-29T00:00:00", std::nullopt},
        {"2024-12-30T24:00:00", std::nullopt},
        {"13/13/2024 1:00:00", std::nullopt},
        {"12/30/2024 13:00:00 PM", std::nullopt},
        {"12/30/2024 6:05 AM", std::nullopt},
        {"2024-12-30T18:05:33Z", std::nullopt},
        {"30 d\xC3\xA9"
         "cembre 2024 18:05:33",
         std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(watchtime::parse(c.text), c.want) << c.text;
}

TEST(WatchTime, WritesOneFixedFormThatReadsBack) {
    // The fraction is dropped, not rounded: 7.9 seconds is written as 07, so reading back gives
    // the whole second.
    LocalTime t = make(2031, 3, 4, 5, 6, 7) + microseconds(900000);
    EXPECT_EQ(watchtime::format(t), "2031-03-04T05:06:07");
    EXPECT_EQ(watchtime::parse(watchtime::format(t)), make(2031, 3, 4, 5, 6, 7));
}

class Cooldown : public ::testing::Test {
protected:
    void SetUp() override {
        pubtest::freshState(::testing::TempDir() + "/sw_pub_cooldown-" + std::to_string(::getpid()));
        // The lambda captures the fixture, so TearDown has to remove it before the fixture is
        // destroyed.
        watchtime::setClock([this] { return clock; });
    }
    void TearDown() override {
        world.reset();
        watchtime::setClock(nullptr);
        VantuSdk::ResetClassState();
        DeviceService::resetAll();
    }
    void startFacade() {
        world = std::make_unique<World>(WorldConfig{""});
        world->activateScene(std::make_unique<Scene>("Menu", 0));
        world->createObject("Sdk")->addComponent<VantuSdk>();
        world->tick(1.0f / 60.0f);
    }
    // The quarter second makes the loss of precision visible: the start is 33.25 seconds, but a
    // time taken from text has exactly 33.
    LocalTime clock = make(2024, 12, 30, 18, 5, 33) + microseconds(250000);
    std::unique_ptr<World> world;
};

TEST_F(Cooldown, RemainingTimeShowsMinutesAndSecondsWithTheirSigns) {
    const LocalTime start = clock;
    VantuSdk::SetLastWatchTime();
    EXPECT_EQ(PreferenceStore::global().getString("watchVideoTime"),
              watchtime::format(start + seconds(3600)));
    // Offsets count from the start, with the end at 3600 s. At 3535 s, 65 s remain, giving 01:05;
    // at 3690 s, -90 s remain, which splits into -1 minute and -30 seconds, each with its own
    // sign. Being over needs a strictly later instant, and the one-microsecond step shows that the
    // time in memory keeps the fraction its stored text loses.
    struct Case {
        microseconds after;
        const char* text;
        bool over;
    } cases[] = {
        {microseconds(1), "59:59", false},
        {seconds(3600 - 65), "01:05", false},
        {seconds(3600), "00:00", false}, // the exact instant is not yet over
        {seconds(3600) + microseconds(1), "00:00", true},
        {seconds(3630), "00:-30", true},
        {seconds(3690), "-01:-30", true},
    };
    for (const auto& c : cases) {
        clock = start + c.after;
        EXPECT_EQ(VantuSdk::GetCoolingDownTime(), c.text) << c.after.count();
        EXPECT_EQ(VantuSdk::IsCoolingDownOver(), c.over) << c.after.count();
    }
}

TEST_F(Cooldown, TheStartUpReadsTheStoredTimeInEitherForm) {
    PreferenceStore::global().setString("watchVideoTime", "12/30/2024 7:00:00 PM");
    startFacade();
    EXPECT_EQ(VantuSdk::nextWatchDateTime, make(2024, 12, 30, 19, 0, 0));
}

TEST_F(Cooldown, AnUnreadableStoredTimeIsTakenAsAbsentWithAWarning) {
    // The literal is split after the last escape because a hex escape takes in as many hex digits
    // as follow, and the c and e of the next word are hex digits.
    PreferenceStore::global().setString("watchVideoTime", "30 d\xC3\xA9"
                                                          "cembre 2024");
    startFacade();
    EXPECT_TRUE(VantuSdk::IsAdInitDone);
    ASSERT_NE(VantuSdk::videoAd, nullptr); // the start-up went on
    EXPECT_GE(VantuSdk::videoAd->loadRequests(), 1);
    EXPECT_EQ(VantuSdk::nextWatchDateTime, make(2024, 12, 30, 18, 5, 33)); // now, at the stored precision
    bool warned = false;
    for (const auto& l : Log::lines())
        warned |= l.level == LogLevel::Warning && l.text.find("watchVideoTime") != std::string::npos;
    EXPECT_TRUE(warned);
}

TEST_F(Cooldown, AnAbsentStoredTimeMeansTheStartUpTime) {
    startFacade();
    EXPECT_EQ(VantuSdk::nextWatchDateTime, make(2024, 12, 30, 18, 5, 33));
    EXPECT_FALSE(PreferenceStore::global().hasKey("watchVideoTime")); // only SetLastWatchTime writes it
}

} // namespace
