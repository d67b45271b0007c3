/*
 * Shows and hides the quit panel and passes its rate and more-games buttons on to the VantuSdk
 * facade; awake hooks the panel into the facade's quit route.
 */
#include "src/publisher/QuitGameNormal.h"

#include "engine/app/Application.h"
#include "engine/core/World.h"
#include "src/publisher/VantuSdk.h"

void QuitGameNormal::awake() {
    QuitGameNormal* live = _instance.get();
    if (live && live != this) {
        world().destroy(&gameObject());
        return;
    }
    _instance = this;
    world().dontDestroyOnLoad(&gameObject());
    // The route looks the prompt up at each call instead of capturing this, so it does nothing
    // when no prompt is live.
    VantuSdk::QuitGameRoute = [] {
        if (QuitGameNormal* q = QuitGameNormal::Instance())
            q->ShowUI();
    };
}

void QuitGameNormal::start() {
    _instance = this;
}

void QuitGameNormal::ShowUI() {
    if (sw::SceneObject* o = quitgameObj.get())
        o->setActive(true);
}

void QuitGameNormal::UnShowUI() {
    if (sw::SceneObject* o = quitgameObj.get())
        o->setActive(false);
}

void QuitGameNormal::RateApp() {
    if (VantuSdk* v = VantuSdk::Instance())
        v->RateApp();
}

void QuitGameNormal::MoreGame() {
    if (VantuSdk* v = VantuSdk::Instance())
        v->OpenMoreGame();
}

void QuitGameNormal::QuitGame() {
    sw::Application::quit();
}
