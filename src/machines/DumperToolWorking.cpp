#include "src/machines/DumperToolWorking.h"

#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "src/events/EventManager.h"
#include "src/game/LevelManager.h"
#include "src/machines/MachineTasks.h"

using namespace sw;

namespace {
bool tasksDone() { return LevelManager::dumperTasks + LevelManager::excavatorTasks >= LevelManager::totalTasks; }

/// Turns a joint about its local x from the axis, clamped; y is kept, z cleared.
void turnJoint(SceneObject* joint, float rate, float v, float maxAngle) {
    if (!joint) return;
    Transform& t = joint->transform();
    Vec3 e = t.localEulerAngles();
    float angle = mathf::clamp(e.x + rate * Time::deltaTime() * v, 0.0f, maxAngle);
    t.setLocalEulerAngles({angle, e.y, 0.0f});
}

float bedAngle(SceneObject* bed) { return bed ? bed->transform().localEulerAngles().x : 0.0f; }
bool isActive(const Ref<SceneObject>& o) { return o.get() && o.get()->activeSelf(); }
} // namespace

float DumperToolWorking::axisValue() const {
    // The on-screen joystick wins while a thumb holds it; otherwise the keys' axis.
    Input& in = world().service<Input>();
    float v = in.virtualAxis("Vertical1");
    return v != 0.0f ? v : in.getAxis("Vertical1");
}

void DumperToolWorking::update() {
    if (!compareTag("Vehicle")) return;
    turnJoint(dumperBack.get(), dumperBackSpeed, axisValue(), kBedMax);
    turnJoint(dumperBackBar.get(), dumperBackBarSpeed, axisValue(), kBarMax);

    const float angle = bedAngle(dumperBack.get());
    const bool sand = isActive(dumperSand);
    if (angle >= kUnloadAngle && !ActivateParticles && (sand || isActive(DumperStones))) {
        ActivateParticles = true;
        if (auto* p = dumperParticles.get()) p->setActive(true);
        if (sand)
            startRoutine(SandFilling(0.0f));
        else
            // Stones tipped out before the other tasks are done fail the level at any bed angle:
            // otherwise a load dropped on the way would count and parking would then win.
            countUnloading(true);
    } else if (ActivateParticles && angle < kUnloadAngle) {
        ActivateParticles = false;
        if (auto* p = dumperParticles.get()) p->setActive(false);
    }
}

void DumperToolWorking::countUnloading(bool failWhenOpen) {
    LevelManager::dumperTasks += 1;
    if (tasksDone()) {
        invoke("LevelComplete", 4.0f);
    } else if (failWhenOpen) {
        machinetasks::levelEndAdvert();
        EventManager::GameFailEvent.raise();
    }
}

Routine DumperToolWorking::SandFilling(float value) {
    co_await waitSeconds(0.01f);
    fillingSpeedCounter = -0.01f;
    counter = counter + -0.01f;
    if (SceneObject* s = dumperSand.get()) {
        Vec3 sc = s->transform().localScale();
        s->transform().setLocalScale({sc.x, sc.y + fillingSpeedCounter, sc.z});
    }
    if (counter <= value) {
        counter = 1.0f;
        stopAllRoutines();
        countUnloading(true);
    } else {
        startRoutine(SandFilling(0.3f));
    }
}

void DumperToolWorking::LevelComplete() {
    machinetasks::levelEndAdvert();
    EventManager::GameCompleteEvent.raise();
}
