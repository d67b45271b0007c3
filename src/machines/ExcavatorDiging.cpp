/*
 * Finds out whether the bucket is in the ground and follows the load it carries. Each frame update
 * casts a ray and publishes the outcome in `isdigg` and `hitPoint`, which Digg reads to lower the
 * terrain. Digging with the shovel up makes the sand visible; once the shovel is no longer up, the
 * particles run and StopParticles clears the load later. In between, contact with the dumper's
 * trigger counts a task and starts the truck's pour.
 */
#include "src/machines/ExcavatorDiging.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "src/events/EventManager.h"
#include "src/game/LevelManager.h"
#include "src/machines/ExcavatorToolsWorking.h"

using namespace sw;

namespace {
constexpr float kRayLength = 1.0e5f; ///< m, "unlimited" for a building site
SceneObject* childObject(Transform& t, int i) {
    Transform* c = t.getChild(i);
    return c ? &c->gameObject() : nullptr;
}
} // namespace

// The parts are found by child order: particles, tool colliders, sand. Reordering the children in
// the scene swaps their roles.
void ExcavatorDiging::start() {
    particles.reset(childObject(transform(), 0));
    toolColliders.reset(childObject(transform(), 1));
    sand.reset(childObject(transform(), 2));
}

void ExcavatorDiging::update() {
    // The machine's own colliders (the bucket's walls are a body of their own) enclose the ray's
    // start; they are not the ground.
    RaycastFilter filter;
    RigidBody* machine = gameObject().getComponentInParent<RigidBody>();
    filter.ignoreUnder = machine ? &machine->gameObject() : &gameObject();
    // The ray points straight up, so it can only meet terrain above its start: digging begins when
    // this point is below the surface.
    bool got = world().service<PhysicsWorld>().raycast(transform().position(), Vec3{0, 0.5f, 0}, kRayLength, hit, filter);
    Transform* ht = got ? hit.transform() : nullptr;
    if (ht && ht->gameObject().compareTag("terrain")) {
        // Written only on a terrain hit; otherwise the old point stays, so readers test `isdigg`
        // first, as Digg does.
        hitPoint = hit.point;
        isdigg = true;
        if (ExcavatorToolsWorking::isShovelUp && sand) sand->setActive(true);
    } else {
        isdigg = false;
    }
    if (!ExcavatorToolsWorking::isShovelUp && sand && sand->activeSelf()) {
        if (particles) particles->setActive(true);
        // The sand stays active during this delay, and that is the time in which onTriggerStay can
        // count the load.
        invoke("StopParticles", 2.0f);
    }
}

void ExcavatorDiging::StopParticles() {
    if (sand) sand->setActive(false);
    if (particles) particles->setActive(false);
    fillingSand = false;
}

void ExcavatorDiging::LevelComplete() { EventManager::GameCompleteEvent.raise(); }

// Runs repeatedly during contact, so the shovel may be lowered after the bucket has entered the
// trigger. `fillingSand` lets one load count once, until StopParticles clears it.
void ExcavatorDiging::onTriggerStay(Collider& other) {
    if (!other.compareTag("dumpertrigger")) return;
    if (!sand || !sand->activeSelf()) return;
    if (ExcavatorToolsWorking::isShovelUp || fillingSand) return;
    fillingSand = true;
    LevelManager::excavatorTasks += 1;
    EventManager::fillUpDumperSandEvent.raise();
    Log::info("LevelManager.excavatorTasks : " + std::to_string(LevelManager::excavatorTasks));
    if (LevelManager::dumperTasks + LevelManager::excavatorTasks >= LevelManager::totalTasks) invoke("LevelComplete", 3.0f);
}

// As triggers the boxes no longer collide, so the bucket can sink into the terrain; leaving it
// makes them solid again. Only box colliders on direct children of the holder are switched.
void ExcavatorDiging::setToolTriggers(bool on) {
    if (!toolColliders) return;
    Transform& holder = toolColliders->transform();
    for (int i = 0; i < holder.childCount(); ++i)
        if (auto* box = holder.getChild(i)->gameObject().getComponent<BoxCollider>()) box->setIsTrigger(on);
}

void ExcavatorDiging::onTriggerEnter(Collider& other) {
    Log::info("Excavator trigger with : " + other.tag());
    if (other.compareTag("terrain")) setToolTriggers(true);
}

void ExcavatorDiging::onTriggerExit(Collider& other) {
    if (other.compareTag("terrain")) setToolTriggers(false);
}
