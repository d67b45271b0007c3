/*
 * Carries out the panel buttons' actions by raising hub events, setting the time scale, storing
 * settings, loading scenes and asking VantuSdk for adverts. The rescue flow is the part with
 * state: hub events open and close the offer, Watch starts a video only while it is open, and
 * watchto, the video's completion, checks it again before reviving. Declining goes through
 * CancelWatch, which fails the level and then tries an advert. The hub listeners are held only
 * between onEnable and onDisable.
 */
#include "src/ui/Generic_UI_Controllers.h"

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/prefs/PreferenceStore.h"
#include "src/events/EventManager.h"
#include "src/publisher/VantuSdk.h"
#include "src/vehicle/Constants.h"
#include "src/vehicle/VehicleManager.h"

using namespace sw;

void Generic_UI_Controllers::Click() { EventManager::ClickSoundEvent.raise(); }

void Generic_UI_Controllers::reloadActive() {
    int index = SceneManager::activeSceneIndex();
    if (index >= 0) SceneManager::loadScene(index);
    else Log::warning("Generic_UI_Controllers: the active scene is not in the build list; nothing to reload");
}

// The scale is set before the event goes out, so listeners to GamePauseEvent already find time
// stopped or running. It stays at 0 until something sets it back, which is why the restart, menu
// and next-level actions set 1 before loading.
void Generic_UI_Controllers::GamePause(bool isPause) {
    Time::setTimeScale(isPause ? 0.0f : 1.0f);
    Click();
    EventManager::GamePauseEvent.raise(isPause);
}

void Generic_UI_Controllers::onEnable() {
    EventManager::RescueEvent.add(this, &Generic_UI_Controllers::RescueShown);
    EventManager::GameCompleteEvent.add(this, &Generic_UI_Controllers::LevelEnded);
    EventManager::GameFailEvent.add(this, &Generic_UI_Controllers::LevelEnded);
}

// Removes exactly what onEnable added. A listener added there needs its match here, or the hub
// would keep calling a disabled component.
void Generic_UI_Controllers::onDisable() {
    EventManager::RescueEvent.remove(this, &Generic_UI_Controllers::RescueShown);
    EventManager::GameCompleteEvent.remove(this, &Generic_UI_Controllers::LevelEnded);
    EventManager::GameFailEvent.remove(this, &Generic_UI_Controllers::LevelEnded);
}

// Also hears the RescueEvent(false) that watchto and CancelWatch raise themselves; that is how
// those two close the offer, as neither writes the flag directly.
void Generic_UI_Controllers::RescueShown(bool show) { rescueOpen = show; }
void Generic_UI_Controllers::LevelEnded() { rescueOpen = false; }

// One offer, one video: a tap while the video plays, or once the offer has closed, asks for
// nothing. The completion runs only while this component lives: a video that ends after the
// scene has gone revives nothing.
void Generic_UI_Controllers::Watch() {
    if (!rescueOpen) {
        Log::info("Watch: no rescue offer open; ignored");
        return;
    }
    if (VantuSdk::IsVideoPlaying()) {
        Log::info("Watch: the rescue video is already playing; ignored");
        return;
    }
    VantuSdk::PlayVideo(this, &Generic_UI_Controllers::watchto);
}

// A video that ends after the level was won, failed or declined revives nothing: the offer it
// answered has gone. The revive closes the offer, so a second completion does nothing either.
void Generic_UI_Controllers::watchto() {
    if (!rescueOpen) {
        Log::info("watchto: the rescue offer has closed; the video's reward revives nothing");
        return;
    }
    // Vehicle index 0 is revived through ReviveEvent, any other index through ReviveEvent2.
    if (VehicleManager::currentVehicleIndex != 0) EventManager::ReviveEvent2.raise();
    else EventManager::ReviveEvent.raise();
    EventManager::RescueEvent.raise(false);
    AudioListener::volume = 1.0f;
}

void Generic_UI_Controllers::CancelWatch() {
    // The offer is closed before the failure is announced, and the advert is asked for last, after
    // the volume is back at full.
    EventManager::RescueEvent.raise(false);
    EventManager::GameFailEvent.raise();
    AudioListener::volume = 1.0f;
    VantuSdk::TryShowInterstitialAndVideoAd();
}

void Generic_UI_Controllers::GameRestart() {
    Click();
    Time::setTimeScale(1.0f);
    reloadActive();
}

void Generic_UI_Controllers::GameCompleteRestart() {
    Click();
    Time::setTimeScale(1.0f);
    PreferenceStore& prefs = PreferenceStore::global();
    // Stored before the reload, so the lower number is in place when the scene loads: 5 becomes 4.
    // NextLevel reloads the same way but leaves levelno alone.
    prefs.setInt("levelno", prefs.getInt("levelno", 0) - 1);
    Log::info("level num : " + std::to_string(prefs.getInt("levelno", 0)));
    reloadActive();
}

void Generic_UI_Controllers::MainMenu() {
    Click();
    Time::setTimeScale(1.0f);
    SceneManager::loadScene(0);
}

void Generic_UI_Controllers::NextLevel() {
    Click();
    Time::setTimeScale(1.0f);
    reloadActive();
}

void Generic_UI_Controllers::ObjectiveOk() {
    Click();
    EventManager::ObjectiveDialogeEvent.raise(false, "");
    // The how-to-play dialog is raised only on the first confirmation in this component's life;
    // later ones just close the objective.
    if (!isDone) {
        isDone = true;
        EventManager::HowToplayDialogeEvent.raise(true);
    }
}

void Generic_UI_Controllers::RateUs() { Click(); }

void Generic_UI_Controllers::RateUsOk() {
    Click();
    EventManager::RateUSLikeitEvent.raise();
    PreferenceStore::global().setInt("rateuscount", -1);
}

void Generic_UI_Controllers::RateUsLater() {
    Click();
    EventManager::RateUSNotNowEvent.raise();
}

void Generic_UI_Controllers::SwitchControls() {
    temp = !temp;
    EventManager::SwitchToolControlsEvent.raise(temp);
}

// Exactly one of the three steering flags ends up true: 1 is the wheel, 2 the buttons, and any
// other index tilt. The highlights follow the same tests, so a new control type must be added to
// both groups. The event goes out before the flags change, so a listener that reads Constants
// during it still sees the old choice.
void Generic_UI_Controllers::SwitchSteer(int index) {
    EventManager::HowToplayDialogeEvent.raise(false);
    EventManager::SwitchSteerControlEvent.raise(static_cast<eSteerControlType>(index));
    Constants::isSteeringWheel = index == 1;
    Constants::isSteerButton = index == 2;
    Constants::isSteertilt = index != 1 && index != 2;
    if (SceneObject* o = steerSelected.get()) o->setActive(index == 1);
    if (SceneObject* o = buttonSelected.get()) o->setActive(index == 2);
    if (SceneObject* o = tiltSelected.get()) o->setActive(index != 1 && index != 2);
}

void Generic_UI_Controllers::HelpScreenCross() { EventManager::ShowHelpScreenEvent.raise(false); }

void Generic_UI_Controllers::OpenOtherLink(std::string url) {
    Click();
    Application::openURL(url, "OpenOtherLink");
}
