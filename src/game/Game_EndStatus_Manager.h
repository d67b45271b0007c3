// Game_EndStatus_Manager: the end of a level in the gameplay scene. A win stops time and writes the
// player's progress ("unlocklevelno", "levelno", "cash", "rateuscount", asking for the rate dialog
// on every second completion); a loss or time-up only stops time. A level ends once per load.
#pragma once
#include "engine/core/Component.h"

class Game_EndStatus_Manager : public sw::Component {
public:
    void onEnable() override;
    void onDisable() override;
    void start() override;

    void LevelComplete();
    void RateUsDialogeCheck();
    void LevelFail();
    void TimesUp();

    bool isDone() const { return isdone; }

private:
    bool isdone = false;
};
