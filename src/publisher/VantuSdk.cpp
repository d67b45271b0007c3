// VantuSdk, the facade: one instance per process, start-up, overlay, toasts, store and quit routing.
#include "src/publisher/VantuSdk.h"

#include <exception>

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/core/World.h"
#include "engine/device/DeviceService.h"
#include "engine/device/Settings.h"
#include "engine/ui/Gui.h"
#include "src/publisher/StoreLinks.h"

using sw::android::AndroidJavaClass;
using sw::android::AndroidJavaObject;
using sw::android::AndroidJavaRunnable;

namespace {
// Set once networkVideoId has been read, so that later facades leave the class-level value alone.
bool gClassInitialised = false;
const int kToastLengthLong = 1;
} // namespace

VantuSdk::VantuSdk() {
    // Account values are settings, read when the facade is made.
    try {
        const sw::Settings& s = sw::Settings::global();
        adUnitId = s.adUnitId;
        adBannerId = s.adBannerId;
        videoAdsGameId = s.videoAdsGameId;
        dev_name = s.devName;
        if (!gClassInitialised) {
            networkVideoId = s.networkVideoId;
            gClassInitialised = true;
        }
    } catch (const sw::SettingsError& e) {
        // The account fields stay empty and the class flag stays false, so the next facade made
        // tries networkVideoId again.
        sw::Log::error(std::string("VantuSdk has no settings: ") + e.what());
    }
}

VantuSdk* VantuSdk::Instance() {
    if (VantuSdk* v = _instance.get())
        return v;
    sw::World* w = sw::World::current();
    // The result of the search is kept, so later calls return at the top while that object lives.
    // A failed search is not remembered: each call made without a facade searches again.
    _instance = w ? w->findObjectOfType<VantuSdk>() : nullptr;
    return _instance.get();
}

void VantuSdk::awake() {
    gameObject().setName("VantuSdk");
    VantuSdk* live = _instance.get();
    // The second test matters because Instance() may have found and stored this very object before
    // its awake ran; without it the only facade would destroy itself.
    if (live && live != this) {
        world().destroy(&gameObject());
        return;
    }
    _instance = this;
    world().dontDestroyOnLoad(&gameObject());
    // The reports of the advert stand-ins reach the game through this service's frame hook.
    world().service<sw::DeviceService>();
}

void VantuSdk::start() {
    if (_instance.get() != this)
        return; // a copy on its way out takes no part
    OnInit();
}

void VantuSdk::OnInit() {
    // The flag belongs to the class, so adverts and the save-problem handler are set up once per
    // process, until ResetClassState. The overlay below is outside the guard and is made at each
    // call.
    if (!IsAdInitDone) {
        IsAdInitDone = true;
        InitVideoAd();
        InitAd();
        // A store that cannot be written (a full or read-only disk) or read must not look like saved progress.
        sw::PreferenceStore::setProblemHandler([](const std::string&) { TellProgressNotSaved(); });
    }
    InitMoreGame();
}

void VantuSdk::InitMoreGame() {
    // An unset template means the scene wants no overlay.
    if (moregameObj.empty())
        return;
    curMoreGameObj = world().instantiate(moregameObj);
}

// Static, so the preference store's handler can call it with no facade alive. Off the phone it
// only sets a deadline, which the live facade's onGUI compares with the clock: a failure at 10 s
// keeps the label until 14 s, and another one moves the end later.
void VantuSdk::TellProgressNotSaved() {
    if (sw::Application::isAndroid()) {
        showToast(kProgressNotSaved);
        return;
    }
    // Toasts exist only on the phone; elsewhere the same words stay on the screen for a while.
    saveNoticeUntil = sw::Time::unscaledTime() + kSaveNoticeSeconds;
}

void VantuSdk::onGUI() {
    // The starting deadline of -1 lies before any running clock, so nothing is drawn until a
    // failure is reported. Unscaled time lets the notice run out while the game is paused.
    if (_instance.get() != this || sw::Time::unscaledTime() >= saveNoticeUntil)
        return;
    const sw::World& w = world();
    float width = static_cast<float>(w.screenWidth()), height = static_cast<float>(w.screenHeight());
    sw::GuiStyle style;
    style.alignment = sw::TextAnchor::MiddleCenter;
    // Sizes follow the screen height: at 1080 the font is 54 and the label's band starts at 864
    // and is 86.4 high.
    style.fontSize = w.screenHeight() * 5 / 100;
    style.textColor = sw::Color{1.0f, 0.9f, 0.3f, 1.0f};
    sw::Gui::label(sw::UiRect{0, height * 0.8f, width, height * 0.08f}, kProgressNotSaved, style);
}

void VantuSdk::showToast(const std::string& msg) {
    if (!sw::Application::isAndroid())
        return;
    // Covers the lookups and the hand-over to the UI thread. The runnable may run after this
    // function has returned, beyond the reach of this handler, so it catches its own errors.
    try {
        AndroidJavaClass player(sw::android::AndroidBridge::kPlayerClass);
        AndroidJavaObject activity = player.getStatic<AndroidJavaObject>("currentActivity");
        // The runnable owns its copies of the activity handle and the text; nothing else crosses.
        activity.call("runOnUiThread", AndroidJavaRunnable([activity, msg] {
                          try {
                              AndroidJavaClass toastClass("android.widget.Toast");
                              AndroidJavaObject toast = toastClass.callStatic<AndroidJavaObject>(
                                  "makeText", activity, msg, kToastLengthLong);
                              toast.call("show");
                          } catch (const std::exception& e) {
                              // Thrown out of a UI-thread runnable this would end the app.
                              sw::Log::error(std::string("Toast failed: ") + e.what());
                          }
                      }));
    } catch (const std::exception& e) {
        sw::Log::error(std::string("Toast failed: ") + e.what());
    }
}

void VantuSdk::RateApp() {
    if (RateAppRoute)
        RateAppRoute();
}

void VantuSdk::OpenMoreGame() {
    try {
        // The store address is read at each call, but dev_name dates from the facade's
        // construction. When the settings cannot be read, the request ends in a log line and no
        // page opens.
        sw::Application::openURL(storelinks::developerPage(sw::Settings::global().storeAddress, dev_name), "OpenMoreGame");
    } catch (const sw::SettingsError& e) {
        sw::Log::error(std::string("No store address: ") + e.what());
    }
}

void VantuSdk::OnQuitGame() {
    if (QuitGameRoute)
        QuitGameRoute();
}

void VantuSdk::TestVideoSuc() {
    sw::Log::info("watch video suc!!");
}
void VantuSdk::VideoSuc() {
    sw::Log::info("Video Suc!!!");
}

void VantuSdk::OnExit() {
    if (currentActivity.isNull())
        return;
    try {
        AndroidJavaClass cls(currentActivity.className());
        cls.callStatic("OnQuit");
    } catch (const std::exception& e) {
        sw::Log::error(std::string("OnExit failed: ") + e.what());
    }
}

void VantuSdk::ToastTextTest(std::string text) {
    if (currentActivity.isNull())
        return;
    try {
        AndroidJavaClass cls(currentActivity.className());
        cls.callStatic("ToastText", text);
    } catch (const std::exception& e) {
        sw::Log::error(std::string("ToastTextTest failed: ") + e.what());
    }
}

void VantuSdk::ResetClassState() {
    // The handler goes together with IsAdInitDone: clearing that flag below lets the next OnInit
    // install it again.
    sw::PreferenceStore::setProblemHandler(nullptr);
    saveNoticeUntil = -1.0;
    interstitialAd.reset();
    bannerAd.reset();
    videoAd.reset();
    bannerView.reset();
    networkVideoComplete = nullptr;
    _handleFinished = _handleSkipped = _handleFailed = _onContinue = nullptr;
    nextWatchDateTime = {};
    collingDownTime = 3600.0f;
    IsAdInitDone = false;
    VideoComplete.clearHandlers();
    // This only forgets the facade and does not destroy its object, so a later Instance() call can
    // find it again by searching.
    _instance = nullptr;
    networkVideoId.clear();
    // Must fall together with networkVideoId: were it left true, the next facade would skip
    // reading the id and leave it empty.
    gClassInitialised = false;
}
