// LevelManager: turns the one gameplay scene into the chosen level on its first frame, and
// holds the task counters the machines count against.
#pragma once
#include <string>

#include "engine/core/Component.h"
#include "src/events/Enums.h"

class LevelManager : public sw::Component {
public:
    static inline int dumperTasks = 0;
    static inline int excavatorTasks = 0;
    static inline int dumperTotalTasks = 0;
    static inline int excavatorTotalTasks = 0;
    static inline int totalTasks = 0;

    /// One row of the mission table.
    struct Mission {
        const char* objective;
        int machine; ///< -1: drawn at random
        int dumperTotal;
        int excavatorTotal;
    };
    /// The row for a level number (1..10, else the free-mode row).
    static const Mission& missionFor(int levelno);

    void onEnable() override;
    void onDisable() override;
    void start() override;

    void GetVehiclePos(sw::SceneObject* vehicle);
    void FreezeDumper();
    void DelayInSwitching();
    void SetMode(eModeState mode);

private:
    void placeDumper(int levelno);

    eModeState localmodeState{};
    sw::Ref<sw::SceneObject> vehicles;
};
