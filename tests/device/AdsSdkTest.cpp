/*
 * Runs ad clients through their life on simulated frames: build, listen, create, load, show, then
 * check what was reported and on which thread. world.tick moves time on, while DeviceConfig sets
 * the delays, the readiness and the outcome of a show. Reports arrive on the SDK thread, so the
 * tests gather them in a locked Reports object and compare copies of its list. The SDK, the queue,
 * the config and the platform are shared by the whole process, so the fixture resets the device
 * state before and after each test.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <thread>

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/device/AdsSdk.h"
#include "engine/device/DeviceService.h"
#include "engine/device/MainThreadQueue.h"

using namespace sw;
using namespace sw::ads;

namespace {

/// What a client reported, and on which thread; written on the SDK thread.
struct Reports {
    // Guards both vectors, since note() runs on the SDK thread while list() is called from the
    // test thread.
    std::mutex m;
    std::vector<std::string> seen;
    // Parallel to seen: threads[i] is the thread that reported seen[i]. Tests index it without the
    // lock, but only after list() has shown that the report is there.
    std::vector<std::thread::id> threads;
    void note(std::string what) {
        std::lock_guard lock(m);
        seen.push_back(std::move(what));
        threads.push_back(std::this_thread::get_id());
    }
    std::vector<std::string> list() {
        std::lock_guard lock(m);
        return seen;
    }
    // The handlers hold a raw pointer to this object, which is also their key, so it must outlive
    // the client's events. Tests therefore declare Reports before the client. A failed load is
    // noted with its message, a failed show without one.
    void listen(FullScreenAd& ad) {
        ad.OnAdLoaded.add(this, [this] { note("loaded"); });
        ad.OnAdFailedToLoad.add(this, [this](const AdError& e) { note("failed-to-load:" + e.message); });
        ad.OnAdOpening.add(this, [this] { note("opening"); });
        ad.OnAdClosed.add(this, [this] { note("closed"); });
        ad.OnAdFailedToShow.add(this, [this](const AdError&) { note("failed-to-show"); });
    }
};

class Sdk : public ::testing::Test {
protected:
    // The platform has to be Android before a test builds a client, because the build calls return
    // null on Desktop.
    void SetUp() override {
        DeviceService::resetAll();
        Log::setEcho(false);
        Application::setPlatform(RuntimePlatform::Android);
        world.service<DeviceService>();
    }
    // The platform is a static setting that would outlast the fixture, so Desktop is put back for
    // the suites that run later in the same process.
    void TearDown() override {
        DeviceService::resetAll();
        Application::setPlatform(RuntimePlatform::Desktop);
    }
    // Steps the world by n frames of 1/60 s, so a delay in seconds is waited out by counting: 0.5
    // s is about 30 frames.
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            world.tick(1.0f / 60.0f);
    }
    // Returns a client that has had one frame to finish its load, which is enough while no load
    // delay is set. The handlers go on before loadAd, so "loaded" is the first entry in r, and
    // callers build their expected lists on that. A rewarded client takes its unit id in loadAd,
    // an interstitial one in create.
    std::shared_ptr<RewardedVideoClient> loadedVideo(Reports& r) {
        auto v = AdsSdk::instance().buildRewardedVideoClient();
        r.listen(*v);
        v->create();
        v->loadAd(AdRequest::Builder().build(), "unit-test");
        frames(1);
        return v;
    }
    World world{{""}};
};

TEST_F(Sdk, ClientsExistOnlyOnAndroid) {
    EXPECT_NE(AdsSdk::instance().buildInterstitialClient(), nullptr);
    // The platform is looked at on each build call, so the same SDK instance hands out a client
    // before the switch and null after it.
    Application::setPlatform(RuntimePlatform::Desktop);
    EXPECT_EQ(AdsSdk::instance().buildInterstitialClient(), nullptr);
    EXPECT_EQ(AdsSdk::instance().buildRewardedVideoClient(), nullptr);
}

TEST_F(Sdk, ALoadCompletesOnTheNextFrameAndReportsFromTheSdkThread) {
    Reports r;
    auto ad = AdsSdk::instance().buildInterstitialClient();
    r.listen(*ad);
    ad->create("unit-test");
    ad->loadAd(AdRequest::Builder().build());
    EXPECT_EQ(ad->state(), AdState::Loading);
    EXPECT_FALSE(ad->isLoaded()); // never inside the call that asked
    frames(1);
    EXPECT_TRUE(ad->isLoaded());
    ASSERT_EQ(r.list(), std::vector<std::string>{"loaded"});
    // Listeners run on the SDK thread and not on the caller's, which is why they must lock or post
    // to the main thread.
    EXPECT_EQ(r.threads[0], AdsSdk::instance().sdkThreadId());
    EXPECT_NE(r.threads[0], std::this_thread::get_id());
}

TEST_F(Sdk, LoadDelayIsCountedInFrameTimeSoRunsRepeat) {
    DeviceConfig::setLoadDelay(0.5f);
    // Returns the number of the frame in which a fresh client became loaded, or -1 after 120
    // frames (two seconds), which fails the range check below.
    auto frameLoaded = [&] {
        auto ad = AdsSdk::instance().buildInterstitialClient();
        ad->create("unit-test");
        ad->loadAd(AdRequest::Builder().build());
        for (int f = 1; f <= 120; ++f) {
            frames(1);
            if (ad->isLoaded())
                return f;
        }
        return -1;
    };
    int first = frameLoaded();
    // 0.5 s at 60 frames a second is 30 frames. Summing 1/60 as a float is not exact, so one frame
    // either way is accepted, but the second run must match the first exactly.
    EXPECT_GE(first, 29);
    EXPECT_LE(first, 31);
    EXPECT_EQ(frameLoaded(), first);
}

TEST_F(Sdk, TheSdkThreadIsWokenOnlyOnTheFramesThatHaveWorkDue) {
    DeviceConfig::setLoadDelay(0.5f);
    Reports r;
    auto ad = AdsSdk::instance().buildInterstitialClient();
    r.listen(*ad);
    ad->create("unit-test");
    ad->loadAd(AdRequest::Builder().build());
    // Read after loadAd, so a hand-over made by the request itself would not be counted.
    uint64_t before = AdsSdk::instance().handOffs();
    // 20 frames are about 0.33 s, short of the 0.5 s delay, so the SDK thread must still be
    // asleep. The next 40 take the total to 1 s, well past it.
    frames(20);
    EXPECT_EQ(AdsSdk::instance().handOffs(), before);
    EXPECT_TRUE(r.list().empty());
    frames(40); // the load falls due in here, and only that frame hands over
    EXPECT_EQ(AdsSdk::instance().handOffs(), before + 1);
    ASSERT_EQ(r.list(), std::vector<std::string>{"loaded"});
    EXPECT_EQ(r.threads[0], AdsSdk::instance().sdkThreadId());
    // With the load done nothing is due, so another second of frames must leave the count alone.
    frames(60);
    EXPECT_EQ(AdsSdk::instance().handOffs(), before + 1);
}

TEST_F(Sdk, LoadsFailWithoutFillOrWithoutUnitId) {
    Reports r;
    DeviceConfig::setAdsSdkReady(false);
    auto ad = AdsSdk::instance().buildInterstitialClient();
    r.listen(*ad);
    ad->create("unit-test");
    ad->loadAd(AdRequest::Builder().build());
    frames(1);
    EXPECT_FALSE(ad->isLoaded());
    EXPECT_EQ(ad->state(), AdState::Empty);

    // Readiness is restored first, so that the second failure is not just another "No fill". Both
    // clients report into the same list, which therefore also shows the order of the failures.
    DeviceConfig::setAdsSdkReady(true);
    auto video = AdsSdk::instance().buildRewardedVideoClient();
    r.listen(*video);
    video->create();
    video->loadAd(AdRequest::Builder().build(), "");
    frames(1);
    EXPECT_FALSE(video->isLoaded());
    EXPECT_EQ(r.list(), (std::vector<std::string>{"failed-to-load:No fill",
                                                  "failed-to-load:Invalid request: the unit id is empty"}));
}

TEST_F(Sdk, WhileNotReadyALoadedAdvertIsNotOffered) {
    Reports r;
    auto video = loadedVideo(r);
    // Losing readiness hides the loaded advert without discarding it: isLoaded() turns false and
    // show() is ignored, yet once readiness returns the same advert can be shown with no new
    // loadAd.
    DeviceConfig::setAdsSdkReady(false);
    EXPECT_FALSE(video->isLoaded());
    video->show();
    frames(2);
    EXPECT_EQ(video->shows(), 0);
    DeviceConfig::setAdsSdkReady(true);
    EXPECT_TRUE(video->isLoaded());
    video->show();
    // The show is counted inside the call, before any frame has passed.
    EXPECT_EQ(video->shows(), 1);
}

TEST_F(Sdk, AClientThatWasNotCreatedIgnoresLoads) {
    auto ad = AdsSdk::instance().buildInterstitialClient();
    ad->loadAd(AdRequest::Builder().build());
    frames(2);
    EXPECT_FALSE(ad->isLoaded());
    // The request is counted even though the load is ignored, so this counter tells how often
    // loadAd was called, not how many loads were started.
    EXPECT_EQ(ad->loadRequests(), 1);
}

struct OutcomeCase {
    AdvertOutcome outcome;
    // What must follow the initial "loaded", in order.
    std::vector<std::string> reports;
};

class SdkOutcome : public Sdk, public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(SdkOutcome, ARewardedShowReportsByItsOutcomeAndEmptiesTheClient) {
    Reports r;
    auto video = loadedVideo(r);
    // listen() covers only the events of FullScreenAd, so the reward handler is added by hand. It
    // notes into the same list, which lets the test check that the reward falls between "opening"
    // and "closed".
    video->OnAdRewarded.add(&r, [&r](const Reward&) { r.note("rewarded"); });
    ASSERT_TRUE(video->isLoaded());
    // Set after the load and before the show, so the outcome belongs to the show and not to the
    // advert that was loaded.
    DeviceConfig::setAdvertOutcome(GetParam().outcome);
    video->show();
    EXPECT_EQ(video->state(), AdState::Showing);
    frames(3);
    std::vector<std::string> want{"loaded"};
    want.insert(want.end(), GetParam().reports.begin(), GetParam().reports.end());
    EXPECT_EQ(r.list(), want);
    EXPECT_FALSE(video->isLoaded());
    video->show(); // nothing loaded: nothing happens
    frames(2);
    EXPECT_EQ(r.list(), want);
}

// Only Watched brings a reward: its full list is loaded, opening, rewarded, closed. Skipped and
// Closed look alike to a listener, and Failed never opens, so it has no "closed" either. The last
// argument names each test after its outcome.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, SdkOutcome,
    ::testing::Values(OutcomeCase{AdvertOutcome::Watched, {"opening", "rewarded", "closed"}},
                      OutcomeCase{AdvertOutcome::Skipped, {"opening", "closed"}},
                      OutcomeCase{AdvertOutcome::Closed, {"opening", "closed"}},
                      OutcomeCase{AdvertOutcome::Failed, {"failed-to-show"}}),
    [](const auto& p) { return std::string(DeviceConfig::outcomeName(p.param.outcome)); });

TEST_F(Sdk, ShowDurationDelaysTheResult) {
    Reports r;
    auto video = loadedVideo(r);
    DeviceConfig::setShowDuration(1.0f);
    video->show();
    // 30 frames are 0.5 s of a 1 s show: the advert has opened but has no result yet. After 40
    // more, about 1.17 s, it has closed.
    frames(30);
    EXPECT_EQ(r.list(), (std::vector<std::string>{"loaded", "opening"}));
    frames(40);
    EXPECT_EQ(r.list().back(), "closed");
}

TEST_F(Sdk, ReportsPostedToTheQueueRunOnTheMainThreadInTheFrameTheyArrive) {
    auto ad = AdsSdk::instance().buildInterstitialClient();
    ad->create("unit-test");
    int ranOnMain = 0, ranElsewhere = 0; // touched by the posted task only
    std::thread::id mainId = std::this_thread::get_id();
    // The handler runs on the SDK thread and does nothing but post. The counting happens in the
    // posted task, which is expected on the test thread, so plain ints are enough.
    ad->OnAdLoaded.add(this, [&] {
        MainThreadQueue::instance().post(
            [&] { ++(std::this_thread::get_id() == mainId ? ranOnMain : ranElsewhere); });
    });
    ad->loadAd(AdRequest::Builder().build());
    EXPECT_EQ(MainThreadQueue::instance().pending(), 0u);
    frames(1); // the SDK finishes the load at the frame's start; the queue is drained right after
    EXPECT_EQ(ranOnMain, 1);
    EXPECT_EQ(ranElsewhere, 0);
    EXPECT_EQ(MainThreadQueue::instance().drainThread(), mainId);
}

TEST_F(Sdk, TheRealTimeClockNeedsNoFrames) {
    DeviceConfig::setDelayClock(DelayClock::RealTime);
    auto ad = AdsSdk::instance().buildInterstitialClient();
    ad->create("unit-test");
    ad->loadAd(AdRequest::Builder().build());
    // Polls for at most 500 times 10 ms, about five seconds, without ticking the world, so only
    // real time can finish the load.
    for (int i = 0; i < 500 && !ad->isLoaded(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(ad->isLoaded());
}

TEST_F(Sdk, ListenersCanBeDetachedAndAttachedAgainExactlyOnce) {
    auto video = AdsSdk::instance().buildRewardedVideoClient();
    // Only the address of key matters, as the identity under which a handler is added and removed.
    // Removing it before it was ever added must do no harm.
    int key = 0;
    video->OnAdRewarded.remove(&key);
    video->OnAdRewarded.add(&key, [](const Reward&) {});
    video->OnAdRewarded.remove(&key);
    video->OnAdRewarded.add(&key, [](const Reward&) {});
    EXPECT_EQ(video->OnAdRewarded.count(), 1u);
}

} // namespace
