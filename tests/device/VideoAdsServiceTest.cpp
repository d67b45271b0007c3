/*
 * Tests the video ads service on its own, without a World: frames() calls its advance() directly.
 * A show returns at once and gives its result through a callback in a later frame, with
 * DeviceConfig choosing the outcome and the duration. The service is a shared instance, so it is
 * reset before and after each test.
 */
#include <gtest/gtest.h>

#include "engine/device/DeviceConfig.h"
#include "engine/device/DeviceService.h"
#include "engine/device/VideoAdsService.h"

using namespace sw;

namespace {

class VideoAds : public ::testing::Test {
protected:
    void SetUp() override { DeviceService::resetAll(); }
    void TearDown() override { DeviceService::resetAll(); }
    VideoAdsService& service() { return VideoAdsService::instance(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            service().advance(1.0f / 60.0f);
    }
};

TEST_F(VideoAds, ReadyOnlyOnceInitialisedAndWhileTheConfigSaysSo) {
    EXPECT_FALSE(service().isReady());
    service().initialize("game-test", false);
    EXPECT_TRUE(service().isReady());
    // The placement name does not matter here: readiness depends on being initialised and on the
    // config.
    EXPECT_TRUE(service().isReady("any zone"));
    DeviceConfig::setVideoAdsReady(false);
    EXPECT_FALSE(service().isReady());
    EXPECT_FALSE(service().isReady("rewardedVideo"));
}

struct Case {
    const char* outcome;
    ShowResult result;
};
class VideoAdsOutcome : public VideoAds, public ::testing::WithParamInterface<Case> {};

TEST_P(VideoAdsOutcome, TheResultFollowsTheOutcomeAndArrivesInALaterFrame) {
    service().initialize("game-test", false);
    DeviceConfig::setAdvertOutcome(std::string_view(GetParam().outcome));
    std::vector<ShowResult> got;
    // The callback keeps a reference to got, so the frames that deliver the result must run while
    // got is still in scope.
    service().show("rewardedVideo", [&](ShowResult r) { got.push_back(r); });
    EXPECT_TRUE(got.empty());
    EXPECT_TRUE(service().isShowing());
    EXPECT_FALSE(service().isReady()); // busy while it shows
    frames(3);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], GetParam().result);
    EXPECT_FALSE(service().isShowing());
    EXPECT_EQ(service().shownPlacements(), std::vector<std::string>{"rewardedVideo"});
}

// "skipped" and "closed" both end as Skipped; the callback cannot tell them apart.
INSTANTIATE_TEST_SUITE_P(Outcomes, VideoAdsOutcome,
                         ::testing::Values(Case{"watched", ShowResult::Finished},
                                           Case{"skipped", ShowResult::Skipped},
                                           Case{"closed", ShowResult::Skipped},
                                           Case{"failed", ShowResult::Failed}),
                         [](const auto& p) { return std::string(p.param.outcome); });

TEST_F(VideoAds, AShowWhileNotReadyFails) {
    std::vector<ShowResult> got;
    // A refused show still answers through the callback, with Failed, so a caller waiting for a
    // result is not left hanging. The placement is not listed as shown.
    service().show("", [&](ShowResult r) { got.push_back(r); }); // not initialised
    frames(1);
    EXPECT_EQ(got, std::vector<ShowResult>{ShowResult::Failed});
    EXPECT_TRUE(service().shownPlacements().empty());
}

TEST_F(VideoAds, ShowDurationIsCountedInFrameTime) {
    service().initialize("game-test", false);
    DeviceConfig::setShowDuration(0.5f);
    int results = 0;
    service().show("", [&](ShowResult) { ++results; });
    // 20 frames are about 0.33 s, short of the 0.5 s duration; 40 are about 0.67 s, past it.
    frames(20);
    EXPECT_EQ(results, 0);
    frames(20);
    EXPECT_EQ(results, 1);
}

} // namespace
