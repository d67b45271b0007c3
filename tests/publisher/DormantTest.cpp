/*
 * Drives the advert manager and the statistics wrapper against simulated SDK services and checks
 * which requests reach them. Each test starts with a fresh world holding one AdsManager, calls its
 * public methods and then reads the call counters of SecondAdsSdk, the log or the component's own
 * fields. The counters belong to a singleton and add up over a test, so an expected total includes
 * the calls made earlier in the same test.
 */
#include "tests/publisher/PublisherTestUtil.h"
#include <unistd.h>

#include <algorithm>
#include <cctype>

#include "engine/device/SecondAdsSdk.h"
#include "engine/device/StatisticsClient.h"
#include "src/publisher/AdsButtoncalling.h"
#include "src/publisher/AdsManager.h"
#include "src/publisher/AnalyticsInitializer.h"

using namespace sw;
using sw::ads2::SecondAdsSdk;

// Hands a start-up result straight to the manager, so the log test can drive both outcomes without
// the SDK reporting one.
struct AdsManagerTestAccess {
    static void didInitialize(AdsManager& m, bool s) { m.didInitialize(s); }
};

namespace {

class Dormant : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps two runs of the test program at the same time from deleting each
        // other's folder.
        dir = ::testing::TempDir() + "/sw_pub_dormant-" + std::to_string(::getpid());
        std::filesystem::remove_all(dir);
        pubtest::freshState(dir);
        // These handles are static and outlive a test's world. They are cleared before the manager
        // is created, so the instance checks see what this test made.
        AdsManager::instance = nullptr;
        AnalyticsInitializer::instance = nullptr;
        world = std::make_unique<World>(WorldConfig{SW_TEST_DATA});
        World::setCurrent(world.get());
        world->activateScene(std::make_unique<Scene>("Dormant", 0));
        ads = world->createObject("Ads")->addComponent<AdsManager>();
    }
    void TearDown() override {
        // The world goes first, so its components are gone before the device services are reset.
        world.reset();
        DeviceService::resetAll();
    }
    SecondAdsSdk& sdk() { return SecondAdsSdk::instance(); }

    std::string dir;
    std::unique_ptr<World> world;
    // Owned by the world's object, so the pointer is dead once TearDown resets the world.
    AdsManager* ads = nullptr;
};

TEST_F(Dormant, RewardedAvailabilityIsAlwaysFalseAndEachQuestionAsksForAnotherLoad) {
    // The answer is false, yet the question itself asks for a load, which fills at once; that is
    // why the readiness check after it passes.
    EXPECT_FALSE(ads->CheckRewardedVideoIsAvailable());
    ASSERT_TRUE(sdk().isRewardedInterstitialReady());
    EXPECT_FALSE(ads->CheckRewardedVideoIsAvailable());
    EXPECT_EQ(sdk().calls().rewardedLoads, 2);
    EXPECT_EQ(sdk().calls().initialise, 2);
}

TEST_F(Dormant, TheInterstitialShowAsksForANewPreloadAlsoRightAfterShowingOne) {
    ads->ShowSecondSdkInterstitial(); // nothing preloaded: no show, a preload
    EXPECT_EQ(sdk().calls().interstitialShows, 0);
    EXPECT_EQ(sdk().calls().interstitialPreloads, 1);
    // The preload from the first call has filled by now, so this call shows it and asks for the
    // next: one show, two preloads.
    ads->ShowSecondSdkInterstitial();
    EXPECT_EQ(sdk().calls().interstitialShows, 1);
    EXPECT_EQ(sdk().calls().interstitialPreloads, 2);
    EXPECT_EQ(sdk().calls().initialise, 2);
}

TEST_F(Dormant, TheRewardedShowShowsWhenReadyAndOtherwiseAsksForOne) {
    // Without fills a load request is counted but nothing becomes ready, so the show count stays
    // at zero.
    sdk().setFills(false);
    ads->ShowRewardedVideo();
    EXPECT_EQ(sdk().calls().rewardedShows, 0);
    EXPECT_EQ(sdk().calls().rewardedLoads, 1);
    sdk().setFills(true);
    // Counts as the second load. With the one from the failed show and the one that follows the
    // successful show, the total comes to three.
    sdk().loadRewardedInterstitial();
    ads->ShowRewardedVideo();
    EXPECT_EQ(sdk().calls().rewardedShows, 1);
    EXPECT_EQ(sdk().calls().rewardedLoads, 3); // the next one asked for after the show
    // The whole sequence initialises the SDK once, whereas two interstitial shows initialise it
    // twice.
    EXPECT_EQ(sdk().calls().initialise, 1);
}

TEST_F(Dormant, InitAllAdsPreparesTheRewardedInterstitialOnlyWhenActive) {
    ads->InitAllAds();
    EXPECT_EQ(sdk().calls().interstitialPreloads, 1);
    EXPECT_EQ(sdk().calls().rewardedLoads, 0);
    // The flag is read at each InitAllAds call, so setting it after the first call still takes
    // effect in the second.
    ads->RewardedVideoActive = true;
    ads->InitAllAds();
    EXPECT_EQ(sdk().calls().interstitialPreloads, 2);
    EXPECT_EQ(sdk().calls().rewardedLoads, 1);
    // Matches the requests made: two interstitial preloads and one rewarded load.
    EXPECT_EQ(sdk().calls().initialise, 3);
}

TEST_F(Dormant, TheLastManagerCreatedIsTheInstanceAndTheKeyComesFromTheSettings) {
    EXPECT_EQ(AdsManager::instance.get(), ads);
    // The handle moves as soon as the component is added, with no frame in between. The first
    // manager stays alive, and its fields are read below.
    auto* second = world->createObject("Ads2")->addComponent<AdsManager>();
    EXPECT_EQ(AdsManager::instance.get(), second);
    // The shipped key is a placeholder of the real key's shape: 86 letters, digits and hyphens.
    const std::string& key = ads->SecondSdkAndroidKey;
    EXPECT_EQ(key.size(), 86u);
    EXPECT_TRUE(std::all_of(key.begin(), key.end(), [](unsigned char c) { return std::isalnum(c) || c == '-'; })) << key;
    // Searching backwards from position 0 can match at the start only, which makes this a prefix
    // test.
    EXPECT_EQ(key.rfind("PLACEHOLDER-", 0), 0u) << key;
    EXPECT_EQ(ads->SecondSdkIOSKey, ads->SecondSdkAndroidKey);
    EXPECT_EQ(ads->BannerAndroidId, "");
    EXPECT_FALSE(ads->thirdNetworkEventSet());
    ads->ShowThirdNetworkAd();
    ads->ShowThirdNetworkAd();
    EXPECT_TRUE(ads->thirdNetworkEventSet());
    EXPECT_EQ(sdk().calls().initialise, 0);
}

TEST_F(Dormant, HandlersLogTheirFixedTexts) {
    AdsManagerTestAccess::didInitialize(*ads, true);
    AdsManagerTestAccess::didInitialize(*ads, false);
    ads->HandleOnAdLoaded(nullptr, "E1");
    ads->HandleOnAdOpened(nullptr, "E2");
    ads->HandleOnAdClosed(nullptr, "E3");
    ads->HandleOnAdLeavingApplication(nullptr, "E4");
    std::vector<std::string> infos;
    for (const auto& l : Log::lines())
        if (l.level == LogLevel::Info)
            infos.push_back(l.text);
    // Texts are compared whole, so spelling and spacing count: the last one has nothing between
    // its final word and E4.
    const std::vector<std::string> want = {
        "didInitialize: True", "didInitialize: False",
        "Interstitialload success: E1", "Interstitial opens/Clicked: E2",
        "Interstitial closed: E3", "ad click caused the user to leave the applicationE4"};
    // Looks for each text anywhere in the list, so neither the order nor additional info lines
    // matter.
    for (const auto& w : want)
        EXPECT_NE(std::find(infos.begin(), infos.end(), w), infos.end()) << w;
}

TEST_F(Dormant, TheStatisticsWrapperForwardsScreenViewsWhenItHasAClient) {
    SceneObject* o = world->createObject("Analytics");
    auto* wrapper = o->addComponent<AnalyticsInitializer>();
    // Unlike AdsManager, the wrapper does not register itself when it is added; the handle is
    // filled during the first frame.
    EXPECT_EQ(AnalyticsInitializer::instance.get(), nullptr);
    world->tick(1.0f / 60.0f);
    EXPECT_EQ(AnalyticsInitializer::instance.get(), wrapper);
    wrapper->LogScreen("Menu"); // no client: nothing
    auto* client = o->addComponent<StatisticsClient>();
    wrapper->statisticsClient = client;
    wrapper->LogScreen("Level 3");
    // The "Menu" view logged before the client was attached is dropped, not kept for later
    // delivery.
    EXPECT_EQ(client->screens(), std::vector<std::string>{"Level 3"});
    auto* buttons = o->addComponent<AdsButtoncalling>();
    buttons->ShowSecondSdkInterstitial();
    buttons->ShowSecondSdkRewarded();
    EXPECT_EQ(sdk().calls().initialise, 0); // the button targets do nothing
}

} // namespace
