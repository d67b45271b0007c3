/*
 * Turns the stored unlock number into visible locks and a level tap into a scene load. LevelSelect
 * stores "levelno" before it starts the load, because LevelManager::start reads it in the gameplay
 * scene. loadingLevel blocks a second load and is cleared by the callback handed to the loading
 * routine.
 */
#include "src/game/LevelSelectionScript.h"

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
    // Child i covers level i + 1: with 3 unlocked, children 3 to 9 show and lock levels 4 to 10;
    // with 10 or more, none do. The max keeps a negative stored value from becoming an index.
    for (int i = std::max(u, 0); i <= 9; ++i)
        if (SceneObject* lock = locks->child(i))
            lock->setActive(true);
}

void LevelSelectionScript::LevelSelect(int levelnum) {
    if (loadingLevel) {
        Log::info("LevelSelectionScript: level " + std::to_string(levelnum) + " ignored; a level is already loading");
        return;
    }
    Click();
    PreferenceStore::global().setInt("levelno", levelnum);
    // Clears the message of an earlier failed load before the panel shows again.
    sceneloading::hideLoadError({loading, progressSlider, loadError});
    if (SceneObject* l = loading.get())
        l->setActive(true);
    startRoutine(LoadAsync(3));
}

void LevelSelectionScript::LockClicked() {
    Click();
    // A locked level says so: without the dialog a tap on a lock would seem to do nothing.
    if (SceneObject* d = lockDialog.get())
        d->setActive(true);
}

void LevelSelectionScript::LockDialogeOkBtn(SceneObject* obj) {
    Click();
    pressScale(obj, 0.8f);
    if (SceneObject* d = lockDialog.get())
        d->setActive(false);
}

// The pressed look only: the level's click (LevelSelect) sounds the tap once.
void LevelSelectionScript::ButtonPressed(SceneObject* obj) { pressScale(obj, 0.8f); }

void LevelSelectionScript::ButtonReleased(SceneObject* obj) {
    pressScale(obj, 1.0f);
}

void LevelSelectionScript::BackClicked(SceneObject* obj) {
    Click();
    pressScale(obj, 0.8f);
    SceneManager::loadScene(SceneManager::activeSceneIndex() - 1);
}

// Unlike LevelSelect, leaves "levelno" alone and does not open the loading panel itself.
void LevelSelectionScript::loadLevelnew(int sceneIndex) {
    if (loadingLevel)
        return;
    startRoutine(LoadAsync(sceneIndex));
}

Routine LevelSelectionScript::LoadAsync(int sceneIndex) {
    // This function is not a coroutine itself, so the flag is set during the call, before the
    // routine exists, and a second tap in the same frame is refused.
    loadingLevel = true;
    return sceneloading::LoadAsync(sceneIndex, {loading, progressSlider, loadError}, [this] { loadingLevel = false; });
}

Routine LevelSelectionScript::loadlevel() { return sceneloading::loadlevel(*this, loadingbar, 1); }
