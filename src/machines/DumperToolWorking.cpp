#include "src/machines/DumperToolWorking.h"

#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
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
        else {
            // Stones tipped out before the other tasks are done fail the level at any bed angle:
            // otherwise a load dropped on the way would count and parking would then win.
            countUnloading(true);
            tipOutStones();
        }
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

// The rocks are the bed's own meshes; tipped, they slide off its tail onto the ground as loose
// stones of their own instead of staying fixed in the raised bed. They carry no tag: a rock on
// the ground is not a load for any trigger.
void DumperToolWorking::tipOutStones() {
    SceneObject* stones = DumperStones.get();
    if (!stones) return;
    Transform& truck = transform();
    std::vector<SceneObject*> rocks;
    for (auto& c : stones->children()) rocks.push_back(c.get());
    for (size_t i = 0; i < rocks.size(); ++i) {
        SceneObject* rock = rocks[i];
        rock->setParent(nullptr, true);
        // Behind the bed's hinge, side by side, a little above the ground.
        float side = (static_cast<float>(i % 2) - 0.5f) * 1.0f;
        float back = 4.2f + 0.9f * static_cast<float>(i / 2);
        rock->transform().setPosition(truck.transformPoint({side, 0.8f, -back}));
        rock->addComponent<BoxCollider>();
        auto* body = rock->addComponent<RigidBody>();
        body->mass = 150.0f;
        body->angularDrag = 0.5f;
    }
}

void DumperToolWorking::LevelComplete() {
    machinetasks::levelEndAdvert();
    EventManager::GameCompleteEvent.raise();
}
