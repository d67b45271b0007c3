/*
 * Career and Free only record a choice in `free` and move the glow. Play reads that choice and
 * starts one of two routines: an asynchronous load behind the panel, or a wait for the leave
 * animation before a plain load. Play, Back and loadLevelnew raise `leaving` before they ask for a
 * scene, and those three and both choices test it first, so a second tap starts nothing. Only the
 * failure callback of the asynchronous load lowers it again.
 */
#include "src/game/ModeSelection.h"

#include "engine/anim/Animator.h"
#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "src/events/EventManager.h"
#include "src/game/SceneLoading.h"
#include "src/ui/MenuSteps.h"

using namespace sw;

using menu::Click;
using menu::show;

// Neither glow is lit, yet `free` is already false: Play without a choice takes the career path.
void ModeSelection::start() {
    show(freeGlow, false);
    show(careerGlow, false);
}

void ModeSelection::careerModeGlow() {
    show(freeGlow, false);
    show(careerGlow, true);
}

void ModeSelection::freeModeGlow() {
    show(freeGlow, true);
    show(careerGlow, false);
}

bool ModeSelection::refuseWhileLeaving(const char* choice) const {
    if (leaving)
        Log::info(std::string("ModeSelection: ") + choice + " ignored; the next scene is already on its way");
    return leaving;
}

void ModeSelection::Career() {
    if (refuseWhileLeaving("Career"))
        return;
    careerModeGlow();
    free = false;
    Click();
}

// 31 stays stored if the player turns to the career: level selection stores the real number.
void ModeSelection::Free() {
    if (refuseWhileLeaving("Free"))
        return;
    freeModeGlow();
    Click();
    PreferenceStore::global().setInt("levelno", 31);
    free = true;
}

void ModeSelection::Play() {
    if (refuseWhileLeaving("Play"))
        return;
    leaving = true;
    sceneloading::hideLoadError({loading, progressSlider, loadError});
    Click();
    Animator* a = getComponent<Animator>();
    if (free) {
        show(loading, true);
        startRoutine(LoadAsync(3));
        if (a)
            a->SetBool("out", true);
    } else {
        if (a)
            a->SetBool("out", true);
        startRoutine(SceneChange(1));
    }
}

void ModeSelection::Back() {
    if (refuseWhileLeaving("Back"))
        return;
    leaving = true;
    Click();
    SceneManager::loadScene(SceneManager::activeSceneIndex() - 1);
}

void ModeSelection::OpenOtherLink(std::string url) {
    Click();
    sw::Application::openURL(url, "OpenOtherLink");
}

void ModeSelection::loadLevelnew(int sceneIndex) {
    if (refuseWhileLeaving("loadLevelnew"))
        return;
    leaving = true;
    startRoutine(LoadAsync(sceneIndex));
}

// Waits one second per clip the leave animation plays at the start, not the clip's length.
Routine ModeSelection::SceneChange(int num) {
    Animator* a = getComponent<Animator>();
    // Without an animator the count is 0, so the scene changes after a wait of zero seconds.
    const int clips = a ? a->currentClipCount(0) : 0;
    co_await waitSeconds(static_cast<float>(clips));
    if (num == 1)
        SceneManager::loadScene(SceneManager::activeSceneIndex() + num);
}

// A failed load gives the choices back: the panel is down, the leave animation undone.
Routine ModeSelection::LoadAsync(int sceneIndex) {
    // Not a coroutine itself: it hands back the shared routine, which runs the lambda only on
    // failure. The lambda holds a bare `this`, so the component must still exist then.
    return sceneloading::LoadAsync(sceneIndex, {loading, progressSlider, loadError}, [this] {
        leaving = false;
        if (Animator* a = getComponent<Animator>())
            a->SetBool("out", false);
    });
}

// Offset 2 from build index 1 is scene 3, the one Play loads for free mode.
Routine ModeSelection::loadlevel() { return sceneloading::loadlevel(*this, loadingbar, 2); }
