#include "src/publisher/PublisherTypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "src/game/Game_EndStatus_Manager.h"
#include "src/publisher/VantuSdk.h"

using namespace sw;

void registerPublisherTypes() {
    registerComponent<VantuSdk>("VantuSdk")
        .field("moregameObj", &VantuSdk::moregameObj)
        .readOnly("adUnitId", [](const VantuSdk& v) { return v.adUnitId; })
        .readOnly("adBannerId", [](const VantuSdk& v) { return v.adBannerId; })
        .readOnly("videoAdsGameId", [](const VantuSdk& v) { return v.videoAdsGameId; })
        .staticField("networkVideoId", &VantuSdk::networkVideoId)
        .staticField("IsAdInitDone", &VantuSdk::IsAdInitDone)
        .staticField("collingDownTime", &VantuSdk::collingDownTime)
        .method("OnInit", &VantuSdk::OnInit)
        .method("RateApp", &VantuSdk::RateApp)
        .method("OpenMoreGame", &VantuSdk::OpenMoreGame)
        .method("OnQuitGame", &VantuSdk::OnQuitGame)
        .method("TestVideoSuc", &VantuSdk::TestVideoSuc)
        .method("CloseMoreGame", &VantuSdk::CloseMoreGame)
        .method("CloseQuitGame", &VantuSdk::CloseQuitGame)
        .method("OnExit", &VantuSdk::OnExit)
        .method("ToastTextTest", &VantuSdk::ToastTextTest)
        .method("InitVideoAd", &VantuSdk::InitVideoAd)
        .method("ShowInterstitial", &VantuSdk::ShowInterstitial)
        .method("ShowInterstitialAndVideoAd", &VantuSdk::ShowInterstitialAndVideoAd)
        .method("LoadBannerAd", &VantuSdk::LoadBannerAd)
        .method("ShowBannerAd", &VantuSdk::ShowBannerAd)
        .method("HideBannerAd", &VantuSdk::HideBannerAd)
        .method("CloseBanner", &VantuSdk::CloseBanner);
    registerComponent<Game_EndStatus_Manager>("Game_EndStatus_Manager")
        .readOnly("isdone", [](const Game_EndStatus_Manager& g) { return g.isDone(); })
        .method("LevelComplete", &Game_EndStatus_Manager::LevelComplete)
        .method("RateUsDialogeCheck", &Game_EndStatus_Manager::RateUsDialogeCheck)
        .method("LevelFail", &Game_EndStatus_Manager::LevelFail)
        .method("TimesUp", &Game_EndStatus_Manager::TimesUp);
}
