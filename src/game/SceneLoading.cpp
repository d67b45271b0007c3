/*
 * Follows an asynchronous scene load from a routine that wakes once per frame, so the slider moves
 * while the game keeps running. Success simply ends the routine; failure puts the caller's screen
 * back and then reports through the callback. A second routine fills a bar step by step and loads
 * by offset.
 */
#include "src/game/SceneLoading.h"

#include "engine/core/Log.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

using namespace sw;

namespace sceneloading {

void hideLoadError(const LoadingPanel& panel) {
    if (SceneObject* e = panel.loadError.get()) e->setActive(false);
}

Routine LoadAsync(int sceneIndex, LoadingPanel panel, std::function<void()> onFailed) {
    std::shared_ptr<AsyncLoad> op = SceneManager::loadSceneAsync(sceneIndex);
    while (!op->isDone()) {
        // A reported progress of 0.45 shows as 0.5, and 0.9 already fills the slider.
        if (Slider* s = panel.progressSlider.get())
            s->setValue(shownLoadProgress(*op));
        co_await nextFrame();
    }
    if (!op->failed())
        co_return;
    // The loader has logged why; the player is told on the screen and gets the buttons back.
    Log::warning("Loading scene " + std::to_string(sceneIndex) + " failed; back to the selection");
    if (SceneObject* l = panel.loading.get()) l->setActive(false);
    if (Slider* s = panel.progressSlider.get()) s->setValue(0.0f);
    if (SceneObject* e = panel.loadError.get()) {
        // Worded before the object is activated, so older text does not flash up.
        if (Text* t = e->getComponentInChildren<Text>(true)) t->text = kLoadFailedText;
        e->setActive(true);
    }
    // Comes last: the caller takes new choices from here on, and by now the panel is down.
    if (onFailed) onFailed();
}

Routine loadlevel(Component& owner, Ref<Image> loadingbar, int offset) {
    Image* bar = loadingbar.get();
    if (!bar)
        co_return;
    while (bar->fillAmount() != 1.0f) {
        co_await waitSeconds(0.02f);
        bar->setFillAmount(bar->fillAmount() + 0.01f);
    }
    owner.stopAllRoutines();
    SceneManager::loadScene(SceneManager::activeSceneIndex() + offset);
}

} // namespace sceneloading
