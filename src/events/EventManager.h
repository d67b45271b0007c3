// EventManager: the one place through which the game's components talk. All 34 events are
// class-level, so there is one set of handler lists per process, shared by every scene.
#pragma once
#include <string>

#include "engine/core/Component.h"
#include "src/events/Enums.h"
#include "src/events/Event.h"

// Each event is an inline static, so all including files share one object, whose constructor
// enters it in EventBase::all(). A handler is detached only by the same target and method it was
// attached with, which is why components pair onEnable with onDisable. EventBase::find compares
// the quoted string, not the C++ member name, so renaming an event means changing both.
class EventManager : public sw::Component {
public:
    static inline sw::Event<> fillUpDumperSandEvent{"fillUpDumperSandEvent"};
    // LevelManager::start raises this with the mission's machine number, 0 or 1 in the table rows
    // for levels 1 to 10.
    static inline sw::Event<int> VehicleChangeEvent{"VehicleChangeEvent"};
    // Raised with true one second into level 3, through LevelManager::DelayInSwitching.
    static inline sw::Event<bool> SwitchToolControlsEvent{"SwitchToolControlsEvent"};
    static inline sw::Event<int> ToolSelectEvent{"ToolSelectEvent"};
    static inline sw::Event<eVehicleTransmitionType> VehicleTransmitionTypeEvent{"VehicleTransmitionTypeEvent"};
    static inline sw::Event<bool> StartEngineEvent{"StartEngineEvent"};
    // LevelManager keeps the passed vehicle's parent as the vehicle holder and moves the vehicle
    // to the level's "vehiclepos" child.
    static inline sw::Event<sw::SceneObject*> SwitchVehicleControlsEvent{"SwitchVehicleControlsEvent"};
    static inline sw::Event<eSteerControlType> SwitchSteerControlEvent{"SwitchSteerControlEvent"};
    static inline sw::Event<bool> ManualGearChangeEvent{"ManualGearChangeEvent"};
    static inline sw::Event<eSpeedoMeterUnitType> SpeedoMeterEvent{"SpeedoMeterEvent"};
    static inline sw::Event<sw::SceneObject*> MiniMapTargetEvent{"MiniMapTargetEvent"};
    static inline sw::Event<eModeState> SetModeStateEvent{"SetModeStateEvent"};
    static inline sw::Event<int> CameraSettingEvent{"CameraSettingEvent"};
    static inline sw::Event<bool> GamePauseEvent{"GamePauseEvent"};
    // Game_EndStatus_Manager acts on this, GameFailEvent and GameTimeUpEvent only until the first
    // of them has arrived.
    static inline sw::Event<> GameCompleteEvent{"GameCompleteEvent"};
    static inline sw::Event<> GameFailEvent{"GameFailEvent"};
    static inline sw::Event<bool> RescueEvent{"RescueEvent"};
    static inline sw::Event<> ReviveEvent{"ReviveEvent"};
    static inline sw::Event<> ReviveEvent2{"ReviveEvent2"};
    static inline sw::Event<> GameTimeUpEvent{"GameTimeUpEvent"};
    // Raised on the second counted completion, after the counter is back at 0.
    static inline sw::Event<> RateUSEvent{"RateUSEvent"};
    static inline sw::Event<> RateUSLikeitEvent{"RateUSLikeitEvent"};
    static inline sw::Event<> RateUSNotNowEvent{"RateUSNotNowEvent"};
    // At level start the arguments are true and the mission's objective text.
    static inline sw::Event<bool, std::string> ObjectiveDialogeEvent{"ObjectiveDialogeEvent"};
    static inline sw::Event<bool> HowToplayDialogeEvent{"HowToplayDialogeEvent"};
    static inline sw::Event<> ClickSoundEvent{"ClickSoundEvent"};
    static inline sw::Event<bool> ParkingBarActiveEvent{"ParkingBarActiveEvent"};
    static inline sw::Event<float> ParkingBarProgressEvent{"ParkingBarProgressEvent"};
    static inline sw::Event<bool> CheckPointsCompleteStatusEvent{"CheckPointsCompleteStatusEvent"};
    static inline sw::Event<> SetDumperPositionEvent{"SetDumperPositionEvent"};
    static inline sw::Event<bool> DumperUpperColliderEvent{"DumperUpperColliderEvent"};
    static inline sw::Event<> DumperSandScaleEvent{"DumperSandScaleEvent"};
    static inline sw::Event<bool> DumperStonesEvent{"DumperStonesEvent"};
    static inline sw::Event<bool> ShowHelpScreenEvent{"ShowHelpScreenEvent"};
};
