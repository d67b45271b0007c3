// QuitGameNormal: the quit prompt (quit, rate the game, the publisher's other games). One prompt
// per process: the first keeps its object across scene loads, a later copy destroys its own
// object. VantuSdk::OnQuitGame opens it; only its quit button ends the application, and it
// leaves the time scale alone.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class QuitGameNormal : public sw::Component {
public:
    sw::Ref<sw::SceneObject> quitgameObj; ///< the prompt panel

    /// The live prompt, nullptr when none; no search.
    static QuitGameNormal* Instance() { return _instance.get(); }

    void awake() override;
    void start() override;

    void ShowUI();
    void UnShowUI();
    void RateApp();
    void MoreGame();
    void QuitGame();

    static void ResetClassState() { _instance = nullptr; }

private:
    static inline sw::Ref<QuitGameNormal> _instance;
};
