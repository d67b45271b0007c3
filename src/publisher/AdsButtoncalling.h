// AdsButtoncalling: button targets for the dormant advert manager's scene data. Each does nothing.
#pragma once
#include "engine/core/Component.h"

class AdsButtoncalling : public sw::Component {
public:
    void start() override {}
    void ShowInterstitial() {}
    void ShowSecondSdkInterstitial() {}
    void ShowSecondSdkRewarded() {}
    void ShowThirdNetworkAd() {}
    void ShowVideoAds() {}
};
