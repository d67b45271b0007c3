/*
 * Drives the VantuSdk facade frame by frame against a simulated device and checks when a
 * completion action runs, which advert source is used and when a toast appears. DeviceConfig
 * decides what is ready and how a show ends, a call such as PlayVideo makes the request, and the
 * outcome arrives later as the world ticks. Settings that the start-up load depends on must be
 * made before start(), the others before the request they concern. The facade and the device
 * services keep state outside the world, so the fixture resets both after each test.
 */
#include <unistd.h>
#include "tests/publisher/PublisherTestUtil.h"

#include <thread>

#include "engine/device/DeviceConfig.h"

using namespace sw;

namespace {

const char* const kNotReady = "Sorry,video is not ready ,please wait !";

/// Stands for the rescue offer's component: the revive must never run once it is gone.
class Reviver : public Component {
public:
    // Static, so the count can still be read after the component is destroyed. SetUp puts it back
    // to zero.
    static inline int revives = 0;
    void watchto() { ++revives; }
};

class Adverts : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id in the path keeps test processes that run at the same time out of each
        // other's folder.
        pubtest::freshState(::testing::TempDir() + "/sw_pub_adverts-" + std::to_string(::getpid()));
        Reviver::revives = 0;
        // The test body ticks the world on this same thread, which makes it the main thread that
        // counting() compares against.
        mainId = std::this_thread::get_id();
    }
    void TearDown() override {
        // The world goes first, so its components are destroyed while the class state and the
        // device services still exist.
        world.reset();
        VantuSdk::ResetClassState();
        DeviceService::resetAll();
        Application::setPlatform(RuntimePlatform::Desktop);
    }
    /// The facade in a menu scene, after its start-up and the first loads.
    VantuSdk* start() {
        world = std::make_unique<World>(WorldConfig{""});
        world->activateScene(std::make_unique<Scene>("Menu", 0));
        VantuSdk* sdk = world->createObject("Sdk")->addComponent<VantuSdk>();
        // A load asked for in one frame is complete only in a later one, so a single frame would
        // not be enough for the start-up video.
        frames(2);
        return sdk;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            world->tick(1.0f / 60.0f);
    }
    bool toasted() const { return android::AndroidBridge::instance().toastShown(kNotReady); }
    // Counts toasts of any text, so it also catches repeats and unexpected messages that toasted()
    // would not tell apart.
    size_t toastCount() const { return android::AndroidBridge::instance().toasts().size(); }

    /// A completion action that counts, notes the thread and whether the finished line came first.
    VantuSdk::Action counting() {
        // The action holds a pointer to the fixture, so it must not run after the test ends.
        // onMain is and-ed, so one run on a wrong thread keeps it false, while finishedLineFirst
        // describes the latest run only.
        return [this] {
            ++runs;
            onMain = onMain && std::this_thread::get_id() == mainId;
            finishedLineFirst = Log::containsSince("The ad was successfully shown.", 0);
        };
    }

    std::unique_ptr<World> world;
    std::thread::id mainId;
    int runs = 0;
    // Starts true so that cases in which the action never runs pass the thread check as well.
    bool onMain = true;
    bool finishedLineFirst = false;
};

// One row of the table: what is ready, how the show ends, and the runs, toast and log line
// expected from it. When both sources are ready the video-ads service is used, so the SDK rows
// switch that service off.
struct SourceCase {
    const char* name;
    bool videoAdsReady;
    bool sdkReady;
    AdvertOutcome outcome;
    int runs;
    bool toast;
    const char* logLine; ///< "" when none is expected
};

class PlayVideoCases : public Adverts, public ::testing::WithParamInterface<SourceCase> {};

TEST_P(PlayVideoCases, TheActionRunsOnlyOnAWatchedVideoAndNeverTwice) {
    const SourceCase& c = GetParam();
    // Set before start() because the start-up load depends on it: with false no SDK video is
    // loaded, which the none_ready row needs.
    DeviceConfig::setAdsSdkReady(c.sdkReady);
    start();
    DeviceConfig::setVideoAdsReady(c.videoAdsReady);
    DeviceConfig::setAdvertOutcome(c.outcome);
    VantuSdk::PlayVideo(counting());
    EXPECT_EQ(runs, 0); // never inside the request
    frames(5);
    EXPECT_EQ(runs, c.runs);
    // Ten more frames give a late second run the chance to show up; the count has to stay where it
    // was.
    frames(10);
    EXPECT_EQ(runs, c.runs);
    EXPECT_TRUE(onMain);
    // The finished line belongs to the video-ads service. The sdk_watched row also runs the action
    // but expects no log line.
    if (c.runs && c.videoAdsReady) {
        EXPECT_TRUE(finishedLineFirst);
    }
    EXPECT_EQ(toasted(), c.toast);
    if (*c.logLine) {
        EXPECT_TRUE(Log::containsSince(c.logLine, 0)) << c.logLine;
    }
}

// Only Watched gives a run, from either source, and only the row with no source ready gives a
// toast. The row names become part of the test names, so they must be unique and use just letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Sources, PlayVideoCases,
    ::testing::Values(SourceCase{"videoads_watched", true, true, AdvertOutcome::Watched, 1, false,
                                 "The ad was successfully shown."},
                      SourceCase{"videoads_skipped", true, true, AdvertOutcome::Skipped, 0, false,
                                 "The ad was skipped before reaching the end."},
                      SourceCase{"videoads_closed", true, true, AdvertOutcome::Closed, 0, false,
                                 "The ad was skipped before reaching the end."},
                      SourceCase{"videoads_failed", true, true, AdvertOutcome::Failed, 0, false,
                                 "The ad failed to be shown."},
                      SourceCase{"sdk_watched", false, true, AdvertOutcome::Watched, 1, false, ""},
                      SourceCase{"sdk_skipped", false, true, AdvertOutcome::Skipped, 0, false, ""},
                      SourceCase{"sdk_closed_early", false, true, AdvertOutcome::Closed, 0, false, ""},
                      SourceCase{"sdk_failed", false, true, AdvertOutcome::Failed, 0, false, ""},
                      SourceCase{"none_ready", false, false, AdvertOutcome::Watched, 0, true, ""}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(Adverts, AdvertsSetNotReadyAfterTheStartUpOfferNothing) {
    start();
    // The video is loaded at this point, so the refusal below comes from the readiness flag and
    // not from a missing load.
    ASSERT_TRUE(VantuSdk::videoAd->isLoaded());
    DeviceConfig::setAdvertReady(false); // as a script's "advert ready false"
    VantuSdk::PlayVideo(counting());
    VantuSdk::Instance()->ShowInterstitialAndVideoAd();
    frames(5);
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(toasted());
    EXPECT_EQ(VantuSdk::videoAd->shows(), 0);
    // The level-end call still asks for an interstitial, but while adverts are not ready the load
    // does not complete: one request, nothing loaded.
    EXPECT_EQ(VantuSdk::interstitialAd->loadRequests(), 1);
    EXPECT_FALSE(VantuSdk::interstitialAd->isLoaded());
}

TEST_F(Adverts, ADuplicatedRewardReportRunsTheActionOnce) {
    start();
    // With the video-ads service off, the request goes to the SDK's video, whose reward event is
    // fired again below.
    DeviceConfig::setVideoAdsReady(false);
    VantuSdk::PlayVideo(counting());
    frames(3);
    ASSERT_EQ(runs, 1);
    // The SDK reporting the same reward again, from its side.
    std::thread sdkSide([] {
        VantuSdk::videoAd->OnAdRewarded.fire(ads::Reward{});
        VantuSdk::videoAd->OnAdRewarded.fire(ads::Reward{});
    });
    // Joining before the next frames makes sure that both extra reports have been made when the
    // main thread ticks again.
    sdkSide.join();
    frames(3);
    EXPECT_EQ(runs, 1);
}

TEST_F(Adverts, TheCompletionNeverRunsOnceItsComponentIsGone) {
    // Both sources are tried, since each reports the end of a show by its own path.
    for (bool videoAds : {true, false}) {
        SCOPED_TRACE(videoAds ? "video-ads service" : "adverts SDK");
        start();
        DeviceConfig::setVideoAdsReady(videoAds);
        // 0.5 s is 30 frames of 1/60 s. The panel goes after 2 frames, in mid-show, and the 60
        // frames that follow run well past the end.
        DeviceConfig::setShowDuration(0.5f);
        SceneObject* panel = world->createObject("RescuePanel");
        Reviver* r = panel->addComponent<Reviver>();
        // This overload takes the component with the member function, so the facade can tell that
        // the target is gone; a plain lambda holding r would be left with a dangling pointer.
        VantuSdk::PlayVideo(r, &Reviver::watchto);
        frames(2);
        world->destroy(panel); // the level is left while the video plays
        frames(60);
        EXPECT_EQ(Reviver::revives, 0);
        // SetUp and TearDown run once per test and not per round, so the loop resets everything
        // itself before trying the other source.
        world.reset();
        VantuSdk::ResetClassState();
        DeviceService::resetAll();
    }
}

TEST_F(Adverts, ARewardRunsTheActionOfTheShowThatEarnedIt) {
    start();
    DeviceConfig::setVideoAdsReady(false);
    VantuSdk::PlayVideo(counting()); // the rescue video
    frames(3);
    ASSERT_EQ(runs, 1);
    VantuSdk::PlayVideo(nullptr); // none loaded after a rewarded video: asks for one (with the toast)
    frames(2);
    ASSERT_TRUE(VantuSdk::videoAd->isLoaded());
    VantuSdk::Instance()->ShowInterstitialAndVideoAd(); // a level-end video remembers no action
    frames(3);
    // Two shows but one run: the second reward finds no action of its own and must not run the
    // first show's action again.
    EXPECT_EQ(VantuSdk::videoAd->shows(), 2);
    EXPECT_EQ(runs, 1);
}

TEST_F(Adverts, TwoRequestsWithNothingLoadedEachAskForAVideoAndToast) {
    DeviceConfig::setAdsSdkReady(false); // the start-up load finds no fill
    start();
    DeviceConfig::setVideoAdsReady(false);
    DeviceConfig::setAdsSdkReady(true);
    // Taken after start(), which has already asked for a video once, so that only the two requests
    // below are counted.
    int before = VantuSdk::videoAd->loadRequests();
    VantuSdk::PlayVideo(counting());
    VantuSdk::PlayVideo(counting());
    // Checked before any frame passes: each call asks for its own load at once, and the second is
    // not merged into the first.
    EXPECT_EQ(VantuSdk::videoAd->loadRequests(), before + 2);
    frames(2);
    EXPECT_EQ(toastCount(), 2u);
    // The two refused requests leave nothing behind: their actions do not run when the video
    // arrives, and only the third request is rewarded.
    EXPECT_EQ(runs, 0);
    VantuSdk::PlayVideo(counting()); // loaded by now
    frames(3);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(toastCount(), 2u);
}

TEST_F(Adverts, TheInterstitialLoadsOnDemandAndReloadsAfterEveryClose) {
    DeviceConfig::setAdsSdkReady(false); // no rewarded video at start-up
    start();
    DeviceConfig::setVideoAdsReady(false);
    DeviceConfig::setAdsSdkReady(true);
    VantuSdk* sdk = VantuSdk::Instance();
    // The handle is kept so that the counters of this one interstitial can be followed through
    // load, show, close and reload.
    auto ad = VantuSdk::interstitialAd;
    ASSERT_NE(ad, nullptr);

    sdk->ShowInterstitialAndVideoAd(); // first of the process: only a load
    EXPECT_EQ(ad->loadRequests(), 1);
    EXPECT_EQ(ad->shows(), 0);
    frames(1);
    ASSERT_TRUE(ad->isLoaded());
    sdk->ShowInterstitialAndVideoAd();
    EXPECT_EQ(ad->shows(), 1);
    EXPECT_EQ(ad->loadRequests(), 1);
    frames(1); // closed on the SDK's thread, reloaded on the main thread at once
    // The reload has been asked for but is not finished, so for one frame the count is 2 while
    // nothing is loaded.
    EXPECT_EQ(ad->loadRequests(), 2);
    EXPECT_FALSE(ad->isLoaded());
    frames(1);
    EXPECT_TRUE(ad->isLoaded());
    EXPECT_EQ(toastCount(), 0u); // the level-end advert never toasts
    EXPECT_EQ(VantuSdk::videoAd->shows(), 0);
}

TEST_F(Adverts, AnInterstitialThatFailsToShowIsNotReloadedUntilTheNextRequest) {
    DeviceConfig::setAdsSdkReady(false);
    start();
    DeviceConfig::setVideoAdsReady(false);
    DeviceConfig::setAdsSdkReady(true);
    VantuSdk* sdk = VantuSdk::Instance();
    auto ad = VantuSdk::interstitialAd;
    sdk->ShowInterstitial();
    frames(1);
    // Set only after the interstitial has loaded, so it is the show that fails and not the load.
    DeviceConfig::setAdvertOutcome(AdvertOutcome::Failed);
    sdk->ShowInterstitial();
    frames(3);
    EXPECT_EQ(ad->loadRequests(), 1);
    // The failed show has used up the loaded interstitial, and the load count still at 1 shows
    // that no reload followed. The next request has to ask for one.
    EXPECT_FALSE(ad->isLoaded());
    sdk->ShowInterstitial();
    EXPECT_EQ(ad->loadRequests(), 2);
}

TEST_F(Adverts, AReadyVideoWinsTheLevelEndAdvertAndTheVideoAdsServiceWinsTheSdk) {
    start();
    ASSERT_TRUE(VantuSdk::videoAd->isLoaded());
    VantuSdk::Instance()->ShowInterstitialAndVideoAd();
    frames(3);
    // The whole list is compared, so exactly one placement was shown. The SDK's video stayed
    // unused although it was loaded, and no interstitial was even requested.
    EXPECT_EQ(VideoAdsService::instance().shownPlacements(), std::vector<std::string>{"rewardedVideo"});
    EXPECT_EQ(VantuSdk::videoAd->shows(), 0);
    EXPECT_EQ(VantuSdk::interstitialAd->loadRequests(), 0);
}

TEST_F(Adverts, OffAndroidThereAreNoSdkClientsAndNoToasts) {
    // Must come before start(), because the SDK clients are created, or left out, during the
    // facade's start-up.
    Application::setPlatform(RuntimePlatform::Desktop);
    start();
    EXPECT_EQ(VantuSdk::videoAd, nullptr);
    EXPECT_EQ(VantuSdk::interstitialAd, nullptr);
    DeviceConfig::setVideoAdsReady(false);
    VantuSdk::Instance()->ShowInterstitialAndVideoAd();
    VantuSdk::PlayVideo(counting());
    frames(3);
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(toastCount(), 0u);
    DeviceConfig::setVideoAdsReady(true); // the video-ads service is not tied to the phone
    VantuSdk::PlayVideo(counting());
    frames(3);
    // One run and not two: the action refused earlier is dropped, not saved for the next video.
    EXPECT_EQ(runs, 1);
}

TEST_F(Adverts, ShowAdWarnsWithTheZoneOrDefaultAndShowsTheDefaultPlacement) {
    start();
    DeviceConfig::setVideoAdsReady(false);
    int finished = 0;
    // The service is not ready, so this action must be dropped. finished reaching just 1 at the
    // end proves that it was not run late.
    VantuSdk::ShowAd("", [&] { ++finished; });
    EXPECT_TRUE(Log::containsSince("Unable to show ad. The ad placement zone default is not ready.", 0));
    VantuSdk::ShowAd("bonus");
    EXPECT_TRUE(Log::containsSince("Unable to show ad. The ad placement zone bonus is not ready.", 0));
    // The answer does not depend on the zone name; it is compared once with the service off and
    // once with it on.
    EXPECT_EQ(VantuSdk::IsReady("anything"), VantuSdk::IsReady());
    DeviceConfig::setVideoAdsReady(true);
    EXPECT_EQ(VantuSdk::IsReady("anything"), VantuSdk::IsReady());
    uint64_t mark = Log::lastSeq();
    VantuSdk::ShowAd("", [&] { ++finished; });
    EXPECT_TRUE(Log::containsSince("Showing ad now...", mark));
    frames(2);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(VideoAdsService::instance().shownPlacements().back(), "");
}

TEST_F(Adverts, AnUnknownShowResultRunsOnlyTheContinueAction) {
    start();
    std::vector<std::string> ran;
    VantuSdk::ShowAd(
        "x", [&] { ran.push_back("finished"); }, [&] { ran.push_back("skipped"); },
        [&] { ran.push_back("failed"); }, [&] { ran.push_back("continue"); });
    // Taken after ShowAd, which writes log lines of its own, so the check below covers the result
    // handler alone.
    uint64_t mark = Log::lastSeq();
    // The handler is called directly with 7, which matches no known result. No frame has passed
    // since ShowAd, so the real outcome cannot have run an action first.
    VantuSdkTestAccess::HandleShowResult(7);
    EXPECT_EQ(ran, std::vector<std::string>{"continue"});
    EXPECT_EQ(Log::lastSeq(), mark);
}

TEST_F(Adverts, WithNoFacadeTheLevelEndAdvertIsSkipped) {
    world = std::make_unique<World>(WorldConfig{""});
    world->activateScene(std::make_unique<Scene>("Gameplay", 3));
    EXPECT_EQ(VantuSdk::Instance(), nullptr);
    // The static entry point has to cope with Instance() being null, so that a scene loaded
    // without the facade can still call it.
    VantuSdk::TryShowInterstitialAndVideoAd();
    frames(2);
    EXPECT_EQ(VantuSdk::interstitialAd, nullptr);
    EXPECT_EQ(toastCount(), 0u);
}

} // namespace
