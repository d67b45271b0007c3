// The loading routines the mode and level selections share: the asynchronous load behind the
// loading panel's slider, and the stepped loading bar that nothing starts.
#pragma once
#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"

/// What the progress slider shows: the load's progress over 0.9, clamped to 0..1 (a loader
/// reports 0.9 once everything is built and only the switch is left).
inline float shownLoadProgress(const sw::AsyncLoad& op) {
    return std::clamp(op.progress() / 0.9f, 0.0f, 1.0f);
}

/// Starts loading that scene in the background and shows its progress once a frame, from the
/// frame it starts in; the platform switches to the scene when it is loaded.
inline sw::Routine loadShowingProgress(int sceneIndex, sw::Ref<sw::Slider> slider) {
    std::shared_ptr<sw::AsyncLoad> op = sw::SceneManager::loadSceneAsync(sceneIndex);
    while (!op->isDone()) {
        if (sw::Slider* s = slider.get())
            s->setValue(shownLoadProgress(*op));
        co_await sw::nextFrame();
    }
}

/// Fills the bar by 0.01 every 0.02 s until it is exactly full, then stops the owner's routines
/// and loads the scene `offset` after the current one.
inline sw::Routine stepLoadingBar(sw::Component& owner, sw::Ref<sw::Image> loadingbar, int offset) {
    sw::Image* bar = loadingbar.get();
    if (!bar)
        co_return;
    while (bar->fillAmount() != 1.0f) {
        co_await sw::waitSeconds(0.02f);
        bar->setFillAmount(bar->fillAmount() + 0.01f);
    }
    owner.stopAllRoutines();
    sw::SceneManager::loadScene(sw::SceneManager::activeSceneIndex() + offset);
}
