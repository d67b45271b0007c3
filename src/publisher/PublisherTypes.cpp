/*
 * Describes the publisher components to the type registry, so that scene data can set their fields
 * and bind buttons to their methods by name. Each statement names one type, and the chained calls
 * add members to it: fields by member pointer, statics by address, read-only values through a
 * lambda. The strings are separate from the C++ names, so renaming a member here needs no change
 * to the scene data as long as its string stays the same.
 */
#include "src/publisher/PublisherTypes.h"

#include "engine/core/PictureFile.h"
#include "engine/reflect/TypeRegistry.h"
#include "src/game/Game_EndStatus_Manager.h"
#include "engine/device/StatisticsClient.h"
#include "src/publisher/AdsButtoncalling.h"
#include "src/publisher/AdsManager.h"
#include "src/publisher/AnalyticsInitializer.h"
#include "src/publisher/MoreGames.h"
#include "src/publisher/PanelMask.h"
#include "src/publisher/QuitGameNormal.h"
#include "src/publisher/RateMoreGame.h"
#include "src/publisher/ScrollViewController.h"
#include "src/publisher/UISdkInterstitial.h"
#include "src/publisher/UISdkMoreGame.h"
#include "src/publisher/VantuSdk.h"

using namespace sw;

// Nothing is picked up from a class by itself: a new component needs its header above and a
// statement here, and a new button target needs its own method entry.
void registerPublisherTypes() {
    // The three ids go through lambdas that return copies, so they can be looked at by name but
    // not set. networkVideoId, IsAdInitDone and collingDownTime are statics, with one value for
    // the process and not one per component.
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
    // Each check applies to the field just before it, so checkPictureValue has to stay directly
    // after icon_sprite and after big_sprite; a field put in between would take over the check.
    // The getters that return a title or texture by index aren't listed and are for C++ callers.
    // Rating is bound through the member RateApp, which forwards to the static RateCurApp.
    // ClickUrl and ClickSpecialUrl take an entry index, which the binding has to supply.
    registerComponent<MoreGames>("MoreGames")
        .field("icon_sprite", &MoreGames::icon_sprite)
        .check(sw::checkPictureValue)
        .field("big_sprite", &MoreGames::big_sprite)
        .check(sw::checkPictureValue)
        .field("gameInfo", &MoreGames::gameInfo)
        .field("moreGameObj", &MoreGames::moreGameObj)
        .field("quitGameObj", &MoreGames::quitGameObj)
        .field("popAdObj", &MoreGames::popAdObj)
        .staticField("count", &MoreGames::count)
        .method("SetContents", &MoreGames::SetContents)
        .method("HideAllObjs", &MoreGames::HideAllObjs)
        .method("ShowLocalAd", &MoreGames::ShowLocalAd)
        .method("ShowMoreGames", &MoreGames::ShowMoreGames)
        .method("ClickUrl", &MoreGames::ClickUrl)
        .method("ClickSpecialUrl", &MoreGames::ClickSpecialUrl)
        .method("OpenMoreGames", &MoreGames::OpenMoreGames)
        .method("OpenMoreGamesFromQuit", &MoreGames::OpenMoreGamesFromQuit)
        .method("OpenQuitGame", &MoreGames::OpenQuitGame)
        .method("CloseMoreGames", &MoreGames::CloseMoreGames)
        .method("CloseQuitGame", &MoreGames::CloseQuitGame)
        .method("ClosePopAd", &MoreGames::ClosePopAd)
        .method("CloseApp", &MoreGames::CloseApp)
        .method("RateApp", &MoreGames::RateApp)
        .method("DownloadForFree", &MoreGames::DownloadForFree)
        .method("DownGame", &MoreGames::DownGame);
    // _index is registered as a static, so copies of this component share its value, while the
    // scroll settings, dots and pop_ fields belong to each copy.
    registerComponent<UISdkInterstitial>("UISdkInterstitial")
        .field("content", &UISdkInterstitial::content)
        .field("distance", &UISdkInterstitial::distance)
        .field("time", &UISdkInterstitial::time)
        .field("dot1", &UISdkInterstitial::dot1)
        .field("dot2", &UISdkInterstitial::dot2)
        .field("dot3", &UISdkInterstitial::dot3)
        .field("pop_image", &UISdkInterstitial::pop_image)
        .field("pop_icon", &UISdkInterstitial::pop_icon)
        .field("pop_name", &UISdkInterstitial::pop_name)
        .field("pop_pinglun", &UISdkInterstitial::pop_pinglun)
        .staticField("_index", &UISdkInterstitial::_index)
        .method("UpdateScroll", &UISdkInterstitial::UpdateScroll)
        .method("OpenBigURL", &UISdkInterstitial::OpenBigURL)
        .method("QuitGame_BtnNo", &UISdkInterstitial::QuitGame_BtnNo)
        .method("QuitGame_BtnYes", &UISdkInterstitial::QuitGame_BtnYes)
        .method("QuitGame_BtnMoreGame", &UISdkInterstitial::QuitGame_BtnMoreGame)
        .method("OnBtnCloseClick", &UISdkInterstitial::OnBtnCloseClick)
        .method("OnDownloadClick", &UISdkInterstitial::OnDownloadClick);
    // Takes the same six names as the start of UISdkInterstitial, but they are members of a
    // separate class, so a change to one list doesn't carry over to the other. It lists no
    // methods, so a button has nothing to bind to here.
    registerComponent<ScrollViewController>("ScrollViewController")
        .field("content", &ScrollViewController::content)
        .field("distance", &ScrollViewController::distance)
        .field("time", &ScrollViewController::time)
        .field("dot1", &ScrollViewController::dot1)
        .field("dot2", &ScrollViewController::dot2)
        .field("dot3", &ScrollViewController::dot3);
    // OnBtnCloseClick is also listed for UISdkInterstitial. The entries belong to their own
    // component type, so the two names don't clash and each leads to its own class's method.
    registerComponent<UISdkMoreGame>("UISdkMoreGame")
        .field("allIconObj", &UISdkMoreGame::allIconObj)
        .method("ClickIconURL", &UISdkMoreGame::ClickIconURL)
        .method("OnBtnCloseClick", &UISdkMoreGame::OnBtnCloseClick);
    // These are the references that PanelMask::update reads each frame. No method is listed, since
    // the component works from update alone and has nothing for a button to call.
    registerComponent<PanelMask>("PanelMask")
        .field("popad", &PanelMask::popad)
        .field("moreGame", &PanelMask::moreGame)
        .field("quitGame", &PanelMask::quitGame)
        .field("mask", &PanelMask::mask);
    // quitgameObj is written with a small g, unlike the quitGameObj of MoreGames and the quitGame
    // of PanelMask. These are three different strings, so a name copied from one component's data
    // won't fit another.
    registerComponent<QuitGameNormal>("QuitGameNormal")
        .field("quitgameObj", &QuitGameNormal::quitgameObj)
        .method("ShowUI", &QuitGameNormal::ShowUI)
        .method("UnShowUI", &QuitGameNormal::UnShowUI)
        .method("RateApp", &QuitGameNormal::RateApp)
        .method("MoreGame", &QuitGameNormal::MoreGame)
        .method("QuitGame", &QuitGameNormal::QuitGame);
    // Has no fields listed, so the scene data has nothing to set by name; the component is there
    // for its three button targets.
    registerComponent<RateMoreGame>("RateMoreGame")
        .method("OnQuit", &RateMoreGame::OnQuit)
        .method("RateUs", &RateMoreGame::RateUs)
        .method("OpenMoreGame", &RateMoreGame::OpenMoreGame);
    // The key fields can be written, so the scene data can replace what the constructor took from
    // the settings. ShowVideoAds, DestroyAllAds, HideBanner and ShowInterstitial have empty bodies
    // but stay listed, so a button bound to one still finds its target. The advert callbacks and
    // CheckRewardedVideoIsAvailable aren't listed.
    registerComponent<AdsManager>("AdsManager")
        .field("BannerAndroidId", &AdsManager::BannerAndroidId)
        .field("InterstitialAndroidId", &AdsManager::InterstitialAndroidId)
        .field("VideoAdsAndroidId", &AdsManager::VideoAdsAndroidId)
        .field("SecondSdkAndroidKey", &AdsManager::SecondSdkAndroidKey)
        .field("BannerIOSId", &AdsManager::BannerIOSId)
        .field("InterstitialIOSId", &AdsManager::InterstitialIOSId)
        .field("VideoAdsIOSId", &AdsManager::VideoAdsIOSId)
        .field("SecondSdkIOSKey", &AdsManager::SecondSdkIOSKey)
        .field("rateUsLink", &AdsManager::rateUsLink)
        .field("moreAppsLink", &AdsManager::moreAppsLink)
        .field("RewardedVideoActive", &AdsManager::RewardedVideoActive)
        .method("InitAllAds", &AdsManager::InitAllAds)
        .method("ShowRewardedVideo", &AdsManager::ShowRewardedVideo)
        .method("ShowSecondSdkInterstitial", &AdsManager::ShowSecondSdkInterstitial)
        .method("ShowThirdNetworkAd", &AdsManager::ShowThirdNetworkAd)
        .method("ShowVideoAds", &AdsManager::ShowVideoAds)
        .method("DestroyAllAds", &AdsManager::DestroyAllAds)
        .method("HideBanner", &AdsManager::HideBanner)
        .method("ShowInterstitial", &AdsManager::ShowInterstitial)
        .method("RateUs", &AdsManager::RateUs)
        .method("MoreApps", &AdsManager::MoreApps);
    // ShowSecondSdkRewarded can be bound here, although the method of that name in AdsManager is
    // private and not listed there.
    registerComponent<AdsButtoncalling>("AdsButtoncalling")
        .method("ShowInterstitial", &AdsButtoncalling::ShowInterstitial)
        .method("ShowSecondSdkInterstitial", &AdsButtoncalling::ShowSecondSdkInterstitial)
        .method("ShowSecondSdkRewarded", &AdsButtoncalling::ShowSecondSdkRewarded)
        .method("ShowThirdNetworkAd", &AdsButtoncalling::ShowThirdNetworkAd)
        .method("ShowVideoAds", &AdsButtoncalling::ShowVideoAds);
    // An engine class, registered beside its user: AnalyticsInitializer below holds a reference to
    // one. It is listed by name alone.
    registerComponent<StatisticsClient>("StatisticsClient");
    // LogScreen takes the screen title as its argument, so a binding has to supply a string along
    // with the method name.
    registerComponent<AnalyticsInitializer>("AnalyticsInitializer")
        .field("statisticsClient", &AnalyticsInitializer::statisticsClient)
        .method("LogScreen", &AnalyticsInitializer::LogScreen);
    // This component comes from src/game, not from the publisher folder. isdone reads through
    // isDone(), so its state can be seen by name but not set; the four methods are listed as call
    // targets.
    registerComponent<Game_EndStatus_Manager>("Game_EndStatus_Manager")
        .readOnly("isdone", [](const Game_EndStatus_Manager& g) { return g.isDone(); })
        .method("LevelComplete", &Game_EndStatus_Manager::LevelComplete)
        .method("RateUsDialogeCheck", &Game_EndStatus_Manager::RateUsDialogeCheck)
        .method("LevelFail", &Game_EndStatus_Manager::LevelFail)
        .method("TimesUp", &Game_EndStatus_Manager::TimesUp);
}
