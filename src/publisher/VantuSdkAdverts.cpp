// VantuSdk, the adverts: two sources (the video-ads service and the adverts SDK), the rewarded
// video with its completion action, the interstitial reloaded after every close, the level-end
// advert, the placement layer with its result actions, the next-watch time and the banner slots.
#include <cstdio>
#include <memory>

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/device/MainThreadQueue.h"
#include "engine/prefs/PreferenceStore.h"
#include "src/publisher/VantuSdk.h"

using sw::Log;

namespace {
const char* const kRewardedPlacement = "rewardedVideo";
const char* const kNotReadyToast = "Sorry,video is not ready ,please wait !";
// Listener key of the class-level rewarded handler (so detach-then-attach keeps exactly one).
const char kRewardedKey = 0;
} // namespace

// --- helpers ---------------------------------------------------------------------------------

VantuSdk::Action VantuSdk::OneShot(Action a) {
    if (!a)
        return nullptr;
    // Every copy of the returned function points at this one slot, so a call through any copy uses
    // the action up for all of them.
    auto slot = std::make_shared<Action>(std::move(a));
    return [slot] {
        if (!*slot)
            return;
        // Moved to a local first, so the action stays alive to its end even if it starts another
        // show that replaces the function holding this wrapper.
        Action run = std::move(*slot);
        *slot = nullptr; // cleared before it runs: a report during the run cannot start it again
        run();
    };
}

// Ties an action to a component. The owner is tested when the action is called, not when it is
// wrapped, so an owner destroyed in between turns the call into nothing. A null action stays null,
// which lets callers test it before calling.
VantuSdk::Action VantuSdk::Guarded(sw::Component* owner, Action action) {
    if (!action)
        return nullptr;
    sw::Ref<sw::Component> ref(owner);
    return [ref, action = std::move(action)] {
        if (ref)
            action();
    };
}

// --- start-up --------------------------------------------------------------------------------

void VantuSdk::InitVideoAd() {
    sw::VideoAdsService::instance().initialize(videoAdsGameId, false);
    readWatchTime();
    CreateVideoAd();
}

// Falls back to the present when the key is missing or its text cannot be parsed. The fallback
// passes through format and parse to lose its fraction: 10:15:30.4 becomes 10:15:30, just as a
// stored copy would read back. Nothing is written to the preferences here.
void VantuSdk::readWatchTime() {
    auto& prefs = sw::PreferenceStore::global();
    if (prefs.hasKey(watchVideoTimeTag)) {
        std::string text = prefs.getString(watchVideoTimeTag);
        if (auto t = watchtime::parse(text)) {
            nextWatchDateTime = *t;
            return;
        }
        // A text from another language setting (or damage) must not stop the start-up.
        Log::warning("Stored " + watchVideoTimeTag + " '" + text +
                     "' is not a date and time; taken as absent");
    }
    // Absent: now, at the precision of the stored form.
    nextWatchDateTime = watchtime::parse(watchtime::format(watchtime::now())).value();
}

void VantuSdk::CreateVideoAd() {
    videoAd = sw::ads::AdsSdk::instance().buildRewardedVideoClient();
    if (!videoAd)
        return;
    videoAd->create();
    videoAd->OnAdRewarded.remove(&kRewardedKey);
    videoAd->OnAdRewarded.add(&kRewardedKey, [](const sw::ads::Reward& r) { OnRewardedVideoComplete(r); });
    LoadNetworkVideoAd();
}

void VantuSdk::InitAd() {
    if (sw::Application::isAndroid())
        CreateInterstitialAd();
}

// Builds the client and attaches the close listener but starts no load; ShowNetworkInterstitialAd
// asks for one when it finds nothing loaded.
void VantuSdk::CreateInterstitialAd() {
    interstitialAd = sw::ads::AdsSdk::instance().buildInterstitialClient();
    if (!interstitialAd)
        return;
    interstitialAd->create(adUnitId);
    interstitialAd->OnAdClosed.remove(this);
    // Reported on the SDK's thread: the reload is game work, so it goes to the main thread.
    sw::Ref<VantuSdk> self(this);
    // The listener holds a Ref, not a raw this, because the object may be gone by the time the
    // posted job runs; get() is therefore asked inside the job.
    interstitialAd->OnAdClosed.add(this, [self] {
        sw::MainThreadQueue::instance().post([self] {
            if (VantuSdk* s = self.get())
                s->OnAdClosed();
        });
    });
}

// --- loads and the interstitial ----------------------------------------------------------------

void VantuSdk::LoadNetworkVideoAd() {
    if (videoAd)
        videoAd->loadAd(sw::ads::AdRequest::Builder().build(), networkVideoId);
}

void VantuSdk::LoadInterstitialAd() {
    if (interstitialAd)
        interstitialAd->loadAd(sw::ads::AdRequest::Builder().build());
}

void VantuSdk::OnAdClosed() {
    LoadInterstitialAd();
}

// Shows an advert only if one is already loaded. Otherwise this call shows nothing and starts a
// load, so that a later call can find one ready.
void VantuSdk::ShowNetworkInterstitialAd() {
    if (interstitialAd && interstitialAd->isLoaded())
        interstitialAd->show();
    else
        LoadInterstitialAd();
}

void VantuSdk::ShowInterstitial() {
    if (sw::Application::isAndroid())
        ShowNetworkInterstitialAd();
}

// The rewarded video comes before the interstitial, but with a null action, so watching it here
// runs no completion.
void VantuSdk::ShowInterstitialAndVideoAd() {
    if (IsVideoReady())
        PlayVideo(nullptr);
    else
        ShowInterstitial();
}

void VantuSdk::TryShowInterstitialAndVideoAd() {
    if (VantuSdk* s = Instance())
        s->ShowInterstitialAndVideoAd();
}

// --- rewarded video --------------------------------------------------------------------------

bool VantuSdk::IsVideoReady() {
    return IsReady(kRewardedPlacement) || (videoAd && videoAd->isLoaded());
}

void VantuSdk::PlayVideo(Action action) {
    ShowVideoAd(std::move(action));
}

// Tries the sources in order: the video-ads service, then the SDK's video if networkVideoId is
// set, then the toast. On the toast path the action is dropped without running.
void VantuSdk::ShowVideoAd(Action action) {
    if (IsReady(kRewardedPlacement)) {
        ShowAd(kRewardedPlacement, std::move(action));
        return;
    }
    if (!networkVideoId.empty()) {
        // Tested before the action is stored, so a request that cannot be shown leaves an earlier
        // show's action in networkVideoComplete untouched.
        if (videoAd && videoAd->isLoaded()) {
            // Each show remembers its own action, to run once on this show's reward.
            networkVideoComplete = OneShot(std::move(action));
            PlayNetworkVideoAd();
            return;
        }
        LoadNetworkVideoAd();
    }
    showToast(kNotReadyToast);
}

void VantuSdk::PlayNetworkVideoAd() {
    if (videoAd && videoAd->isLoaded())
        videoAd->show();
    else
        LoadNetworkVideoAd();
}

// The reward's contents are not read; its arrival is what counts. A repeated report for the same
// show calls the same OneShot wrapper, which finds its slot empty and does nothing.
void VantuSdk::OnRewardedVideoComplete(const sw::ads::Reward&) {
    // SDK thread: the action is game code, so it runs on the main thread, where the slot lives.
    sw::MainThreadQueue::instance().post([] {
        if (networkVideoComplete)
            networkVideoComplete();
    });
}

// --- the video-ads placement layer ---------------------------------------------------------

bool VantuSdk::IsReady(const std::string&) {
    return sw::VideoAdsService::instance().isReady();
}
bool VantuSdk::IsReady() {
    return sw::VideoAdsService::instance().isReady();
}
bool VantuSdk::isShowing() {
    return sw::VideoAdsService::instance().isShowing();
}
// Covers both sources, whereas isShowing asks the service alone. Generic_UI_Controllers::Watch
// uses it to refuse a tap during a video.
bool VantuSdk::IsVideoPlaying() {
    return isShowing() || (videoAd && videoAd->state() == sw::ads::AdState::Showing);
}
bool VantuSdk::isSupported() {
    return sw::VideoAdsService::instance().isSupported();
}
bool VantuSdk::isInitialized() {
    return sw::VideoAdsService::instance().isInitialized();
}

// The shorter overloads all end in the five-argument one, with null for each handler not given.
void VantuSdk::ShowAd() {
    ShowAd("", nullptr, nullptr, nullptr, nullptr);
}
void VantuSdk::ShowAd(const std::string& zone) {
    ShowAd(zone, nullptr, nullptr, nullptr, nullptr);
}
void VantuSdk::ShowAd(const std::string& zone, Action f) {
    ShowAd(zone, std::move(f), nullptr, nullptr, nullptr);
}
void VantuSdk::ShowAd(const std::string& zone, Action f, Action s) {
    ShowAd(zone, std::move(f), std::move(s), nullptr, nullptr);
}
void VantuSdk::ShowAd(const std::string& zone, Action f, Action s, Action fl) {
    ShowAd(zone, std::move(f), std::move(s), std::move(fl), nullptr);
}

void VantuSdk::ShowAd(const std::string& zone, Action handleFinished, Action handleSkipped,
                      Action handleFailed, Action onContinue) {
    // All four are replaced on each call, nulls included, so a handler from an earlier show cannot
    // answer for this one. They are set before the readiness test, and a show refused there runs
    // none of them.
    _handleFinished = OneShot(std::move(handleFinished));
    _handleSkipped = OneShot(std::move(handleSkipped));
    _handleFailed = OneShot(std::move(handleFailed));
    _onContinue = OneShot(std::move(onContinue));
    auto& service = sw::VideoAdsService::instance();
    if (!service.isReady()) {
        Log::warning("Unable to show ad. The ad placement zone " +
                     (zone.empty() ? std::string("default") : zone) + " is not ready.");
        return;
    }
    Log::info("Showing ad now...");
    service.show(zone, [](sw::ShowResult r) { HandleShowResult(static_cast<int>(r)); });
}

// Runs the handler for the outcome first, then the continue action whatever the outcome: a skipped
// video calls _handleSkipped and then _onContinue. A value outside the three known results goes
// straight to _onContinue.
void VantuSdk::HandleShowResult(int result) {
    switch (result) {
    case static_cast<int>(sw::ShowResult::Failed):
        Log::error("The ad failed to be shown.");
        if (_handleFailed)
            _handleFailed();
        break;
    case static_cast<int>(sw::ShowResult::Skipped):
        Log::warning("The ad was skipped before reaching the end.");
        if (_handleSkipped)
            _handleSkipped();
        break;
    case static_cast<int>(sw::ShowResult::Finished):
        Log::info("The ad was successfully shown.");
        if (_handleFinished)
            _handleFinished();
        break;
    default:
        break;
    }
    if (_onContinue)
        _onContinue();
}

// --- next-watch time -------------------------------------------------------------------------

void VantuSdk::SetLastWatchTime() {
    // collingDownTime is in seconds and becomes whole microseconds: 90.5 gives 90,500,000. The
    // value in memory keeps the clock's fraction of a second while the stored text drops it, so
    // the time read back after a restart can be up to a second earlier.
    nextWatchDateTime =
        watchtime::now() + std::chrono::microseconds(static_cast<long long>(collingDownTime * 1e6));
    sw::PreferenceStore::global().setString(watchVideoTimeTag, watchtime::format(nextWatchDateTime));
}

bool VantuSdk::IsCoolingDownOver() {
    return watchtime::now() > nextWatchDateTime;
}

// With 125.9 seconds to go, total is 125, minutes 2 and seconds 5, giving "02:05". The % 60 keeps
// the minutes within the hour, so hours are not shown.
std::string VantuSdk::GetCoolingDownTime() {
    long long us = (nextWatchDateTime - watchtime::now()).count();
    long long total = us / 1000000; // whole seconds, toward zero
    long long minutes = (total / 60) % 60, seconds = total % 60;
    // The minus sign is written apart from the digits because %02lld counts it in the width: -5
    // would come out as "-5" rather than "-05".
    auto d2 = [](long long v) {
        char buf[24];
        std::snprintf(buf, sizeof buf, v < 0 ? "-%02lld" : "%02lld", v < 0 ? -v : v);
        return std::string(buf);
    };
    return d2(minutes) + ":" + d2(seconds);
}

// --- banner ----------------------------------------------------------------------------------

void VantuSdk::CreateBannerAd() {
    // A new view replaces the one held before, and its load starts at once. ShowBannerAd and
    // HideBannerAd act on this view and do nothing until it exists.
    bannerView = std::make_shared<sw::ads::BannerView>(adBannerId, sw::ads::AdSize::SmartBanner,
                                                       sw::ads::AdPosition::Bottom);
    bannerView->loadAd(sw::ads::AdRequest::Builder().build());
}
void VantuSdk::LoadBannerAd() {
    if (bannerAd)
        bannerAd->loadAd(sw::ads::AdRequest::Builder().build());
}
void VantuSdk::ShowBannerAd() {
    if (bannerView)
        bannerView->show();
}
void VantuSdk::HideBannerAd() {
    if (bannerView)
        bannerView->hide();
}
