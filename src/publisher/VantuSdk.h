// VantuSdk: the one facade through which the game reaches the publisher's services: adverts
// (interstitial and rewarded video), the cross-promotion overlay, the quit prompt, store links and
// toasts. One facade lives for the whole process on an object named "VantuSdk"; a later copy
// destroys its own object.
//
// Sections: the facade (VantuSdk.cpp) - adverts and rewarded video (VantuSdkAdverts.cpp).
//
// Threads: everything here runs on the main thread. The adverts SDK reports from its own thread;
// those reports only post to MainThreadQueue, which DeviceService drains at the start of a frame.
// A toast's last step runs on the Android UI thread and touches only what its runnable holds.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/device/AdsSdk.h"
#include "engine/device/AndroidBridge.h"
#include "engine/device/VideoAdsService.h"
#include "src/events/Event.h"
#include "src/publisher/WatchTime.h"

class VantuSdk : public sw::Component {
public:
    using Action = std::function<void()>;

    // --- scene data ---
    std::string moregameObj; ///< template of the cross-promotion overlay; "" = unset

    // --- advert clients and settings (class-level unless noted) ---
    static inline std::shared_ptr<sw::ads::InterstitialClient> interstitialAd;
    static inline std::shared_ptr<sw::ads::BannerView> bannerAd; ///< nothing assigns it
    static inline std::shared_ptr<sw::ads::RewardedVideoClient> videoAd;
    static inline std::shared_ptr<sw::ads::BannerView> bannerView;
    std::string adBannerId;                   ///< object; from settings at construction
    std::string adUnitId;                     ///< object; from settings at construction
    std::string videoAdsGameId;               ///< object; from settings at construction
    static inline std::string networkVideoId; ///< from settings when the class is first used
    static inline Action networkVideoComplete;
    static inline Action _handleFinished, _handleSkipped, _handleFailed, _onContinue;
    static inline watchtime::LocalTime nextWatchDateTime{};
    static inline const std::string watchVideoTimeTag = "watchVideoTime";
    static inline float collingDownTime = 3600.0f; ///< s between rewarded videos (cooldown operations)
    static inline bool IsAdInitDone = false;
    static inline sw::Event<> VideoComplete{"VideoComplete"}; ///< attach and detach only; never raised

    // --- the facade ---
    /// The live facade, else the first one found among the loaded objects (nullptr when none).
    static VantuSdk* Instance();

    VantuSdk();
    void awake() override;
    void start() override;
    void onGUI() override;

    void OnInit();
    static void showToast(const std::string& msg);
    /// The toast when the preference store cannot keep the player's progress.
    static constexpr const char* kProgressNotSaved = "Progress could not be saved";
    /// Tells the player that progress was not kept: a toast on the phone, a label elsewhere.
    static void TellProgressNotSaved();
    static constexpr float kSaveNoticeSeconds = 4.0f; ///< unscaled s the label stays off the phone
    static inline double saveNoticeUntil = -1.0;      ///< unscaled time the label goes at
    void RateApp();
    void OpenMoreGame();
    void OnQuitGame();
    const std::string& logInfo() const { return _log; }
    void TestVideoSuc();
    void CloseMoreGame() {}
    void CloseQuitGame() {}
    void OnExit();
    void ToastTextTest(std::string text);

    /// Where RateApp and OnQuitGame lead: set by the cross-promotion catalogue (its rating page) and
    /// by the quit prompt when they exist; unset, those requests do nothing.
    static inline Action RateAppRoute;
    static inline Action QuitGameRoute;

    // --- adverts ---
    void InitVideoAd();
    void ShowInterstitial();
    void ShowInterstitialAndVideoAd();
    /// The level-end advert through Instance(); with no facade (a level started without the
    /// menu) it is skipped, so callers go on to end the level.
    static void TryShowInterstitialAndVideoAd();

    static void PlayVideo(Action action = nullptr);
    /// The rewarded video with `method` of `target` as completion: it never runs once the
    /// component is gone.
    template <class T> static void PlayVideo(T* target, void (T::*method)()) {
        PlayVideo(Guarded(target, [target, method] { (target->*method)(); }));
    }
    static void ShowVideoAd(Action action = nullptr);
    /// `action`, skipped once `owner` is destroyed.
    static Action Guarded(sw::Component* owner, Action action);

    static bool IsReady(const std::string& zone);
    static bool IsReady();
    static bool isShowing();
    /// A rewarded video is on the screen now (either network).
    static bool IsVideoPlaying();
    static bool isSupported();
    static bool isInitialized();

    static void ShowAd();
    static void ShowAd(const std::string& zone);
    static void ShowAd(const std::string& zone, Action handleFinished);
    static void ShowAd(const std::string& zone, Action handleFinished, Action handleSkipped);
    static void ShowAd(const std::string& zone, Action handleFinished, Action handleSkipped,
                       Action handleFailed);
    static void ShowAd(const std::string& zone, Action handleFinished, Action handleSkipped,
                       Action handleFailed, Action onContinue);

    static void SetLastWatchTime();
    static bool IsCoolingDownOver();
    static std::string GetCoolingDownTime();

    void LoadBannerAd();
    void ShowBannerAd();
    void HideBannerAd();
    void CloseBanner() { HideBannerAd(); }

    /// Process-wide state back to a fresh start (tests).
    static void ResetClassState();

private:
    friend struct VantuSdkTestAccess;
    void InitMoreGame();
    void InitAd();
    static void CreateVideoAd();
    static void LoadNetworkVideoAd();
    static void PlayNetworkVideoAd();
    static void OnRewardedVideoComplete(const sw::ads::Reward& reward);
    void CreateInterstitialAd();
    void LoadInterstitialAd();
    void OnAdClosed();
    void ShowNetworkInterstitialAd();
    static bool IsVideoReady();
    static void HandleShowResult(int result);
    void CreateBannerAd();
    void VideoSuc();
    static void readWatchTime();
    /// Runs `a` at most once, however often the result it waits for is reported.
    static Action OneShot(Action a);

    sw::android::AndroidJavaObject currentActivity; ///< never assigned
    static inline sw::Ref<VantuSdk> _instance;
    sw::Ref<sw::SceneObject> curMoreGameObj;
    std::string _log;
    std::string dev_name;
};
