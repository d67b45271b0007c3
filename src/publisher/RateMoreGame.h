// RateMoreGame: the back-key handler. The escape key (the device back key on Android) asks the
// facade for the quit prompt, once per press; it never closes the prompt or quits. It also
// carries rate and more-games targets for buttons elsewhere.
#pragma once
#include "engine/core/Component.h"

class RateMoreGame : public sw::Component {
public:
    void update() override;

    void OnQuit();
    void RateUs();
    void OpenMoreGame();
};
