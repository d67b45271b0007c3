/*
 * Simulates a second adverts SDK with one ready flag per advert kind, set by a request that fills
 * and used up by a show.
 */
#include "engine/device/SecondAdsSdk.h"

namespace sw::ads2 {

SecondAdsSdk& SecondAdsSdk::instance() {
    static SecondAdsSdk sdk;
    return sdk;
}

void SecondAdsSdk::preloadInterstitial() {
    ++calls_.interstitialPreloads;
    // A request that does not fill leaves an earlier advert ready, and two fills still give one
    // show.
    interstitialReady_ = interstitialReady_ || fills_;
}

void SecondAdsSdk::showInterstitial() {
    if (!interstitialReady_)
        return;
    interstitialReady_ = false;
    ++calls_.interstitialShows;
}

void SecondAdsSdk::loadRewardedInterstitial() {
    ++calls_.rewardedLoads;
    rewardedReady_ = rewardedReady_ || fills_;
}

void SecondAdsSdk::showRewardedInterstitial() {
    if (!rewardedReady_)
        return;
    rewardedReady_ = false;
    ++calls_.rewardedShows;
}

} // namespace sw::ads2
