/*
 * Drives the second adverts SDK through its shared instance, keeping one interstitial and one
 * rewarded advert on request. InitAllAds makes the first requests, and each show method asks for a
 * new load afterwards, so a later call has something to show. The remaining methods log callback
 * text or open links from the scene data.
 */
#include "src/publisher/AdsManager.h"

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/device/SecondAdsSdk.h"
#include "engine/device/Settings.h"

using sw::ads2::SecondAdsSdk;

// A SettingsError is logged and goes no further: the component is still created, with both keys
// empty.
AdsManager::AdsManager() {
    try {
        SecondSdkAndroidKey = SecondSdkIOSKey = sw::Settings::global().secondAdsKey;
    } catch (const sw::SettingsError& e) {
        sw::Log::error(std::string("AdsManager has no settings: ") + e.what());
    }
}

void AdsManager::awake() {
    instance = this;
}

void AdsManager::InitAllAds() {
    InitSecondSdkInterstitial();
    if (RewardedVideoActive)
        InitSecondSdkRewarded();
}

void AdsManager::InitSecondSdkInterstitial() {
    SecondAdsSdk& sdk = SecondAdsSdk::instance();
    sdk.initialise(); // without the account key, as the SDK takes it from its own set-up
    sdk.preloadInterstitial();
}

void AdsManager::InitSecondSdkRewarded() {
    SecondAdsSdk& sdk = SecondAdsSdk::instance();
    sdk.initialise();
    sdk.loadRewardedInterstitial();
}

bool AdsManager::CheckRewardedVideoIsAvailable() {
    InitSecondSdkRewarded();
    return false;
}

// When nothing is ready, this call just starts a load and shows nothing; a later call can show the
// advert once the load has finished.
void AdsManager::ShowRewardedVideo() {
    if (SecondAdsSdk::instance().isRewardedInterstitialReady())
        ShowSecondSdkRewarded();
    else
        InitSecondSdkRewarded();
}

void AdsManager::ShowSecondSdkRewarded() {
    SecondAdsSdk& sdk = SecondAdsSdk::instance();
    sdk.showRewardedInterstitial();
    // Requested right after the show call, so the next advert loads without waiting for another
    // caller.
    sdk.loadRewardedInterstitial();
}

void AdsManager::ShowSecondSdkInterstitial() {
    SecondAdsSdk& sdk = SecondAdsSdk::instance();
    if (sdk.isInterstitialPreloaded())
        sdk.showInterstitial();
    // Runs whether or not an advert was shown, so a call that found none preloaded still prepares
    // one for the next.
    InitSecondSdkInterstitial();
}

void AdsManager::ShowThirdNetworkAd() {
    if (!thirdNetworkEvents)
        thirdNetworkEvents = true;
}

void AdsManager::didInitialize(bool status) {
    sw::Log::info(std::string("didInitialize: ") + (status ? "True" : "False"));
}

void AdsManager::HandleOnAdLoaded(const void*, std::string_view eventData) {
    sw::Log::info("Interstitialload success: " + std::string(eventData));
}
void AdsManager::HandleOnAdOpened(const void*, std::string_view eventData) {
    sw::Log::info("Interstitial opens/Clicked: " + std::string(eventData));
}
void AdsManager::HandleOnAdClosed(const void*, std::string_view eventData) {
    sw::Log::info("Interstitial closed: " + std::string(eventData));
}
void AdsManager::HandleOnAdLeavingApplication(const void*, std::string_view eventData) {
    sw::Log::info("ad click caused the user to leave the application" + std::string(eventData));
}

void AdsManager::RateUs() {
    sw::Application::openURL(rateUsLink, "AdsManager.RateUs");
}

void AdsManager::MoreApps() {
    sw::Application::openURL(moreAppsLink, "AdsManager.MoreApps");
}
