#include "src/game/LevelSelectionScript.h"

#include "engine/core/World.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "src/events/EventManager.h"
#include "src/game/SceneLoading.h"
#include "src/ui/MenuSteps.h"

using namespace sw;

using menu::Click;
using menu::pressScale;

void LevelSelectionScript::start() {
    SetLock();
}

// Only shows locks: the scene starts with all ten hidden. A missing lock child is skipped.
void LevelSelectionScript::SetLock() {
    PreferenceStore& prefs = PreferenceStore::global();
    if (!prefs.hasKey("unlocklevelno"))
        prefs.setInt("unlocklevelno", 1);
    const int u = prefs.getInt("unlocklevelno", 1);
    SceneObject* locks = levelsLock.get();
    if (!locks)
        return;
    for (int i = std::max(u, 0); i <= 9; ++i)
        if (SceneObject* lock = locks->child(i))
            lock->setActive(true);
}

void LevelSelectionScript::LevelSelect(int levelnum) {
    Click();
    PreferenceStore::global().setInt("levelno", levelnum);
    if (SceneObject* l = loading.get())
        l->setActive(true);
    startRoutine(LoadAsync(3));
}

void LevelSelectionScript::LockClicked() {
    Click();
}

void LevelSelectionScript::LockDialogeOkBtn(SceneObject* obj) {
    Click();
    pressScale(obj, 0.8f);
    if (SceneObject* d = lockDialog.get())
        d->setActive(false);
}

void LevelSelectionScript::ButtonPressed(SceneObject* obj) {
    Click();
    pressScale(obj, 0.8f);
}

void LevelSelectionScript::ButtonReleased(SceneObject* obj) {
    pressScale(obj, 1.0f);
}

void LevelSelectionScript::BackClicked(SceneObject* obj) {
    Click();
    pressScale(obj, 0.8f);
    SceneManager::loadScene(SceneManager::activeSceneIndex() - 1);
}

void LevelSelectionScript::loadLevelnew(int sceneIndex) {
    startRoutine(LoadAsync(sceneIndex));
}

Routine LevelSelectionScript::LoadAsync(int sceneIndex) {
    std::shared_ptr<AsyncLoad> op = SceneManager::loadSceneAsync(sceneIndex);
    while (!op->isDone()) {
        if (Slider* s = progressSlider.get())
            s->setValue(shownLoadProgress(*op));
        co_await nextFrame();
    }
}

Routine LevelSelectionScript::loadlevel() {
    Image* bar = loadingbar.get();
    if (!bar)
        co_return;
    while (bar->fillAmount() != 1.0f) {
        co_await waitSeconds(0.02f);
        bar->setFillAmount(bar->fillAmount() + 0.01f);
    }
    stopAllRoutines();
    SceneManager::loadScene(SceneManager::activeSceneIndex() + 1);
}
