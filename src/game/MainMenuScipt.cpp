/*
 * Runs the main menu: toggles write preferences and swap their on and off objects, and buttons
 * open dialogs, links or the next scene. start fills in missing preferences, then DefaultSet shows
 * them, then the splash runs. Two steps wait for an animation through invoke: PlayClicked leads to
 * SceneChange and SettingDialogeClose to DisableSettingDialoge, each after a delay based on
 * ownStateLength.
 */
#include "src/game/MainMenuScipt.h"

#include "engine/anim/Animator.h"
#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/device/Settings.h"
#include "engine/prefs/PreferenceStore.h"
#include "src/events/EventManager.h"
#include "src/publisher/VantuSdk.h"
#include "src/ui/MenuSteps.h"

using namespace sw;

using menu::Click;
using menu::pressScale;
using menu::show;

void MainMenuScipt::start() {
    PreferenceStore& prefs = PreferenceStore::global();
    // Defaults are written only for absent keys, so a stored choice survives: automatic, sound on,
    // music on.
    if (!prefs.hasKey("traction"))
        prefs.setInt("traction", 1);
    if (!prefs.hasKey("sound"))
        prefs.setInt("sound", 0);
    if (!prefs.hasKey("music"))
        prefs.setInt("music", 0);
    DefaultSet();
    // The flag is static, so coming back to the menu in the same run skips a splash already shown
    // in full.
    if (!isSplashShown)
        startRoutine(splashdisable());
}

void MainMenuScipt::DefaultSet() {
    PreferenceStore& prefs = PreferenceStore::global();
    // Only 2 means manual; 1 or an unexpected number shows automatic.
    const bool manual = prefs.getInt("traction", 0) == 2;
    show(TAuto, !manual);
    show(TManual, manual);
    // The stored value is inverted: 1 is off, 0 or a missing key is on.
    const bool soundIsOff = prefs.getInt("sound", 0) == 1;
    show(soundOn, !soundIsOff);
    show(soundOff, soundIsOff);
    const bool musicIsOff = prefs.getInt("music", 0) == 1;
    show(musicOn, !musicIsOff);
    show(musicOff, musicIsOff);
}

// The flag is set only once the whole wait has passed: leaving the menu early shows the splash
// again next time.
Routine MainMenuScipt::splashdisable() {
    show(splash, true);
    co_await waitSeconds(2.5f);
    isSplashShown = true;
    show(splash, false);
}

float MainMenuScipt::ownStateLength() const {
    Animator* a = getComponent<Animator>();
    // Without an animator the length is 0, so PlayClicked waits just 0.1 s.
    return a ? a->currentStateLength(0) : 0.0f;
}

void MainMenuScipt::PlayClicked(SceneObject*) {
    Click();
    Animator* a = getComponent<Animator>();
    if (a)
        a->SetBool("out", true);
    // The state playing before "out" takes effect sets the wait.
    invoke("SceneChange", ownStateLength() + 0.1f);
}

void MainMenuScipt::SceneChange() {
    SceneManager::loadScene(1);
}

void MainMenuScipt::SettingBtn() {
    Click();
    SceneObject* d = SettingDialoge.get();
    if (!d)
        return;
    d->setActive(true);
    if (Animator* a = d->getComponent<Animator>()) {
        // Both flags are set, since the last close left "in" false and "out" true.
        a->SetBool("in", true);
        a->SetBool("out", false);
    }
}

void MainMenuScipt::SettingDialogeClose() {
    Click();
    if (SceneObject* d = SettingDialoge.get())
        if (Animator* a = d->getComponent<Animator>()) {
            a->SetBool("in", false);
            a->SetBool("out", true);
        }
    // Timed by the menu's own animator, not the dialog's.
    invoke("DisableSettingDialoge", ownStateLength());
}

void MainMenuScipt::DisableSettingDialoge() {
    show(SettingDialoge, false);
}

void MainMenuScipt::TransmissionNext() {
    Click();
    PreferenceStore& prefs = PreferenceStore::global();
    // Goes from 1 to 2 and back to 1; an unexpected value also ends at 1, so the entry returns to
    // the known pair.
    if (prefs.getInt("traction", 0) == 1) {
        show(TAuto, false);
        show(TManual, true);
        prefs.setInt("traction", 2);
    } else {
        show(TAuto, true);
        show(TManual, false);
        prefs.setInt("traction", 1);
    }
    Log::info("traction : " + std::to_string(prefs.getInt("traction", 0)));
}

void MainMenuScipt::SoundBtn() {
    PreferenceStore& prefs = PreferenceStore::global();
    // A nonzero value counts as off here and becomes 0; 0 becomes 1.
    if (prefs.getInt("sound", 0) != 0) {
        show(soundOn, true);
        show(soundOff, false);
        prefs.setInt("sound", 0);
    } else {
        show(soundOn, false);
        show(soundOff, true);
        prefs.setInt("sound", 1);
    }
    // The click comes after the store, so code it triggers reads the new sound setting.
    Click();
}

void MainMenuScipt::MusicBtn() {
    Click();
    PreferenceStore& prefs = PreferenceStore::global();
    if (prefs.getInt("music", 0) != 0) {
        show(musicOn, true);
        show(musicOff, false);
        prefs.setInt("music", 0);
    } else {
        show(musicOn, false);
        show(musicOff, true);
        prefs.setInt("music", 1);
    }
}

// The press gives the pressed look only: the tap's own action (bound to the click) sounds the
// click, so one tap is one click, not one on the press and one on the release.
void MainMenuScipt::MoreApps(SceneObject* obj) { pressScale(obj, 0.8f); }

void MainMenuScipt::feedBack(SceneObject* obj) { pressScale(obj, 0.8f); }

void MainMenuScipt::buttonUnPress(SceneObject* obj) {
    pressScale(obj, 1.0f);
}

void MainMenuScipt::ProLink() {
    Click();
    std::string url;
    // Failing to read the settings ends in a warning and opens nothing. openURL stays outside the
    // try, so its exceptions are not caught here.
    try {
        url = Settings::global().proLinkUrl;
    } catch (const std::exception& e) {
        Log::warning(std::string("ProLink: no settings: ") + e.what());
        return;
    }
    sw::Application::openURL(url, "ProLink");
}

void MainMenuScipt::OpenOtherLink(std::string url) {
    Click();
    sw::Application::openURL(url, "OpenOtherLink");
}

void MainMenuScipt::ExitBtn() {
    // With no SDK instance the button does nothing.
    if (VantuSdk* sdk = VantuSdk::Instance())
        sdk->OnQuitGame();
}

void MainMenuScipt::ExitYes() {
    Click();
    Application::quit();
}

void MainMenuScipt::ExitNo() {
    Click();
    show(ExitDialoge, false);
}
