// SecondAdsSdk: a stand-in for a second adverts SDK that only dormant components reach. Its
// default instance answers an interstitial and a rewarded interstitial; a request fills at once
// unless the test says it does not. It counts every call, so a test sees what was asked.
#pragma once

namespace sw::ads2 {

class SecondAdsSdk {
public:
    struct Calls {
        int initialise = 0, interstitialPreloads = 0, interstitialShows = 0;
        int rewardedLoads = 0, rewardedShows = 0;
    };

    /// The SDK's default instance.
    static SecondAdsSdk& instance();

    void initialise() { ++calls_.initialise; }
    void preloadInterstitial();
    bool isInterstitialPreloaded() const { return interstitialReady_; }
    /// Shows the preloaded interstitial; without one nothing shows.
    void showInterstitial();
    void loadRewardedInterstitial();
    bool isRewardedInterstitialReady() const { return rewardedReady_; }
    void showRewardedInterstitial();

    // --- tests ---
    void setFills(bool fills) { fills_ = fills; }
    const Calls& calls() const { return calls_; }
    void reset() { *this = SecondAdsSdk(); }

private:
    bool fills_ = true;
    bool interstitialReady_ = false, rewardedReady_ = false;
    Calls calls_;
};

} // namespace sw::ads2
