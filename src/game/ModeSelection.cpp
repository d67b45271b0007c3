#include "src/game/ModeSelection.h"

#include "engine/anim/Animator.h"
#include "engine/app/Application.h"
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

void ModeSelection::Career() {
    careerModeGlow();
    free = false;
    Click();
}

// 31 stays stored if the player turns to the career: level selection stores the real number.
void ModeSelection::Free() {
    freeModeGlow();
    Click();
    PreferenceStore::global().setInt("levelno", 31);
    free = true;
}

void ModeSelection::Play() {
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
    Click();
    SceneManager::loadScene(SceneManager::activeSceneIndex() - 1);
}

void ModeSelection::OpenOtherLink(std::string url) {
    Click();
    sw::Application::openURL(url, "OpenOtherLink");
}

void ModeSelection::loadLevelnew(int sceneIndex) {
    startRoutine(LoadAsync(sceneIndex));
}

// Waits one second per clip the leave animation plays at the start, not the clip's length.
Routine ModeSelection::SceneChange(int num) {
    Animator* a = getComponent<Animator>();
    const int clips = a ? a->currentClipCount(0) : 0;
    co_await waitSeconds(static_cast<float>(clips));
    if (num == 1)
        SceneManager::loadScene(SceneManager::activeSceneIndex() + num);
}

Routine ModeSelection::LoadAsync(int sceneIndex) {
    std::shared_ptr<AsyncLoad> op = SceneManager::loadSceneAsync(sceneIndex);
    while (!op->isDone()) {
        if (Slider* s = progressSlider.get())
            s->setValue(shownLoadProgress(*op));
        co_await nextFrame();
    }
}

Routine ModeSelection::loadlevel() {
    Image* bar = loadingbar.get();
    if (!bar)
        co_return;
    while (bar->fillAmount() != 1.0f) {
        co_await waitSeconds(0.02f);
        bar->setFillAmount(bar->fillAmount() + 0.01f);
    }
    stopAllRoutines();
    SceneManager::loadScene(SceneManager::activeSceneIndex() + 2);
}
