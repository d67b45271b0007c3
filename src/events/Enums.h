// Shared enumerations that travel as event arguments. No enumerator is 0, so a zeroed field
// holds no named value.
#pragma once
#include <cstdint>

// The numbers are written out, so reordering the names changes no value.
enum class eSteerControlType : int32_t { SteeringWheel = 1,
                                         SteeringButton = 2,
                                         SteeringTilt = 3 };
// MainMenuScipt stores the choice in the preference "traction" with the same numbers, 1 automatic
// and 2 manual.
enum class eVehicleTransmitionType : int32_t { Automatic = 1,
                                               Manual = 2 };
enum class eSpeedoMeterUnitType : int32_t { KMH = 1,
                                            MPH = 2 };
enum class eModeState : int32_t { Beginner = 1,
                                  Advanced = 2,
                                  Challenge = 3 };
// HeaderPanel and LoadingPanel share the value 6, so the two compare equal and one switch cannot
// hold a case for both.
enum class eMenuPanelState : int32_t {
    ModeSelectionPanel = 1,
    GaragePanel = 2,
    SettingPanel = 3,
    LevelSelectionPanel = 4,
    TapPlayPanel = 5,
    HeaderPanel = 6,
    LoadingPanel = 6,
    InfoPanel = 7
};
enum class GearType : int32_t { Drive = 1,
                                Reverse = 2 };
