// AdsManager: a dormant advert manager for a second adverts SDK. No code of the game reaches it;
// only scene data that binds its targets does. The game's adverts all go through VantuSdk.
// The members of a third network are what is left of it: an event flag and empty members.
#pragma once
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class AdsManager : public sw::Component {
public:
    static inline sw::Ref<AdsManager> instance; ///< the last one created; not kept across loads

    // Identifiers and keys: set at construction, the scene data may override them; nothing reads them.
    std::string BannerAndroidId;
    std::string InterstitialAndroidId;
    std::string VideoAdsAndroidId;
    std::string SecondSdkAndroidKey; ///< the second SDK's account key (a setting)
    std::string BannerIOSId;
    std::string InterstitialIOSId;
    std::string VideoAdsIOSId;
    std::string SecondSdkIOSKey;      ///< the same key
    std::string rateUsLink;           ///< scene data
    std::string moreAppsLink;         ///< scene data
    bool RewardedVideoActive = false; ///< scene data: InitAllAds also prepares a rewarded interstitial

    AdsManager();
    void awake() override;
    void start() override {}

    void InitAllAds();
    /// Always false; it asks for another load each time.
    bool CheckRewardedVideoIsAvailable();
    void ShowRewardedVideo();
    void ShowSecondSdkInterstitial();
    void ShowThirdNetworkAd();
    void ShowVideoAds() {}
    void DestroyAllAds() {}
    void HideBanner() {}
    void ShowInterstitial() {}
    void HandleOnAdLoaded(const void* sender, std::string_view eventData);
    void HandleOnAdOpened(const void* sender, std::string_view eventData);
    void HandleOnAdClosed(const void* sender, std::string_view eventData);
    void HandleOnAdLeavingApplication(const void* sender, std::string_view eventData);
    void RateUs();
    void MoreApps();

    bool thirdNetworkEventSet() const { return thirdNetworkEvents; }

private:
    friend struct AdsManagerTestAccess;
    void InitSecondSdkInterstitial();
    void InitSecondSdkRewarded();
    void ShowSecondSdkRewarded();
    void SetupThirdNetworkEvents() {}
    void InitVideoAds() {}
    void RequestBanner() {}
    void RequestInterstitial() {}
    void didInitialize(bool status);

    bool isHandleEvents = false;
    bool thirdNetworkEvents = false;
};
