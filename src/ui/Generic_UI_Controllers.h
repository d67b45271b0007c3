// Generic_UI_Controllers: the targets of the in-game panels' buttons. Each is a short, fixed
// sequence: time scale, hub events, a stored setting or the steering flags, an advert, a scene
// load. The order of the steps inside each is part of the game's behaviour.
#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class Generic_UI_Controllers : public sw::Component {
public:
    sw::Ref<sw::SceneObject> steerSelected;
    sw::Ref<sw::SceneObject> buttonSelected;
    sw::Ref<sw::SceneObject> tiltSelected;

    void GamePause(bool isPause);
    void Watch();
    void watchto();
    void CancelWatch();
    void GameRestart();
    void GameCompleteRestart();
    void MainMenu();
    void NextLevel();
    void ObjectiveOk();
    void RateUs();
    void RateUsOk();
    void RateUsLater();
    void SwitchControls();
    void SwitchSteer(int index);
    void HelpScreenCross();
    void OpenOtherLink(std::string url);

    bool toolControls() const { return temp; }
    bool objectiveConfirmed() const { return isDone; }
    bool rescueOffered() const { return rescueOpen; }

    void onEnable() override;
    void onDisable() override;

private:
    static void Click();
    static void reloadActive();
    void RescueShown(bool show);
    void LevelEnded();

    /// The rescue offer is open: the one state in which a video may be asked for and a revive run.
    bool rescueOpen = false;

    bool temp = false;
    bool isDone = false;
};
