// DumperToolWorking: the dumper truck's bed. On the active machine it tips the bed and its bar from
// the "Vertical1" axis and, once the bed stands at 20 degrees or more with a load, unloads it: sand
// is emptied step by step, stones count at once. Each unloading is one dumper task; one that
// leaves tasks open fails the level, the last one completes it four seconds later.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class DumperToolWorking : public sw::Component {
public:
    sw::Ref<sw::SceneObject> dumperBack;      ///< the tipping bed (pivot at its hinge)
    sw::Ref<sw::SceneObject> dumperBackBar;   ///< the bed's bar, turned further and faster
    float dumperBackSpeed = 25.0f;            ///< deg/s at full deflection
    float dumperBackBarSpeed = 70.0f;         ///< deg/s at full deflection
    bool ActivateParticles = false;           ///< unloading started, bed not yet back below 20 deg
    float fillingSpeedCounter = 0.0f;         ///< height-scale change per emptying step (-0.01)
    float counter = 1.0f;                     ///< emptying progress: 1 full, -0.01 per step
    sw::Ref<sw::SceneObject> dumperSand;      ///< the sand load (the one DumperTruckTasks grows)
    sw::Ref<sw::SceneObject> dumperParticles; ///< the unloading effect
    sw::Ref<sw::SceneObject> DumperStones;    ///< the stones in the bed

    static constexpr float kBedMax = 55.0f;      ///< deg
    static constexpr float kBarMax = 90.0f;      ///< deg
    static constexpr float kUnloadAngle = 20.0f; ///< deg

    void update() override;
    void LevelComplete();

private:
    sw::Routine SandFilling(float value);
    void countUnloading(bool failWhenOpen);
    void tipOutStones();
    float axisValue() const;
};
