// UIManager: the gameplay scene's in-game interface. It never acts on its own: 18 hub handlers
// show and hide the control groups, panels and dialogs, re-anchor the brake button for the
// steering choice, hold time with the objective dialog and fill the parking bar.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "src/events/Enums.h"

namespace sw {
class Text;
class Image;
} // namespace sw

class UIManager : public sw::Component {
public:
    sw::Ref<sw::SceneObject> EngineOnButton;
    sw::Ref<sw::SceneObject> SteerButtons;
    sw::Ref<sw::SceneObject> SteeringWheel;
    sw::Ref<sw::SceneObject> BrakeButton;
    sw::Ref<sw::SceneObject> HandBrakeButton;
    sw::Ref<sw::SceneObject> gearBox;
    sw::Ref<sw::SceneObject> VehicleControls;
    sw::Ref<sw::SceneObject> VehicleToolControls; ///< child i: the tool controls of vehicle index i
    sw::Ref<sw::SceneObject> parkingBar;          ///< child 0 carries the fill image
    sw::Ref<sw::SceneObject> HowToPlayDialoge;
    sw::Ref<sw::SceneObject> ObjectiveDialoge;
    sw::Ref<sw::SceneObject> PauseDialoge;
    sw::Ref<sw::SceneObject> GameCompleteDialoge;  ///< while "levelno" <= 10
    sw::Ref<sw::SceneObject> GameCompleteDialoge2; ///< above
    sw::Ref<sw::SceneObject> GameFailDialoge;
    sw::Ref<sw::SceneObject> TimeUpDialoge;
    sw::Ref<sw::SceneObject> RateUsDialoge;
    sw::Ref<sw::Text> objectiveDialogeText;
    sw::Ref<sw::SceneObject> NextLevelButton; ///< kept for the scene data; nothing here uses it
    sw::Ref<sw::SceneObject> helpScreen;
    sw::Ref<sw::SceneObject> revivePanel;
    /// Child i: the drive buttons of vehicle i; only the active machine's are shown.
    sw::Ref<sw::SceneObject> VehicleDriveControls;
    /// Child i: the help page of vehicle i, shown alone inside the help screen.
    sw::Ref<sw::SceneObject> helpScreenPages;

    void onEnable() override;
    void onDisable() override;

    /// Targets of the repeated calls the parking bar starts.
    void SmoothBarFillpos();
    void SmoothBarFillNeg();

    bool helpScreenShown() const { return helpScreenDone; }
    float barStep() const { return smooth; }
    float barTarget() const { return value; }

private:
    friend struct UIManagerAccess; // tests call the handlers as the hub would
    void SwitchVehicleCoontrols(bool temp);
    void SetSteerControlsUI(eSteerControlType steerControlType);
    void SetEngineStartButtons(bool on);
    void SetManualGearBox(eVehicleTransmitionType vehicle_T_Type);
    void ActiveParkingbar(bool on);
    void ParkingBarProgress(float temp);
    void SetObjectDialoge(bool isActive, std::string text);
    void GamePause(bool paused);
    void GameComplete();
    void GameFail();
    void TimeUp();
    void HowToplay(bool show);
    void EnableTool(int index);
    void ShowHelpScreen(bool show);
    void RateUsActive();
    void RateUsDeactive();
    void Rescue(bool show);

    sw::Image* barImage() const;
    static void setActive(const sw::Ref<sw::SceneObject>& o, bool on);
    static void showOnlyChild(const sw::Ref<sw::SceneObject>& parent, int index);
    bool objectiveOpen() const;

    bool helpScreenDone = false;
    bool helpScreenWaiting = false; ///< held back while the objective dialog is open
    float smooth = 0.0f;
    float value = 0.0f;
    bool qoruitineActive = false;
    bool qoruitineActive1 = false;
};
