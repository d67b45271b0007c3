/*
 * Spreads the creation of rays over time with a countdown: start spawns the first, update the
 * rest, at most one per frame.
 */
#include "src/decor/LightBeamsControlScript.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/World.h"

using namespace sw;

void LightBeamsControlScript::start() {
    // With no rays nothing is ever due.
    spawnInterval = NumRays > 0 ? TimeToSpawnAll / static_cast<float>(NumRays) : INFINITY;
    // Sized once here; Spawn fills the slots by index and never grows the list.
    rays.assign(static_cast<size_t>(std::max(NumRays, 0)), nullptr);
    Spawn();
}

void LightBeamsControlScript::update() {
    if (Spawned >= NumRays) return;
    if (currentCountdown <= 0.0f) Spawn();
    currentCountdown -= Time::deltaTime();
}

void LightBeamsControlScript::Spawn() {
    if (Spawned < NumRays) {
        SceneObject* obj = world().instantiate(RayTemplate);
        RayBehavior* ray = obj ? obj->getComponent<RayBehavior>() : nullptr;
        rays[static_cast<size_t>(Spawned)] = ray;
        if (ray) {
            ray->PositionRange = PositionRange;
            ray->BeginLocation = SourceObject;
            ray->EndLocation = TargetObject;
            ray->BeginColor = RayColor;
            ray->EndColor = RayColor;
            ray->WidthA = WidthA;
            ray->WidthB = WidthB;
            ray->RadiusA = RadiusA;
            ray->RadiusB = RadiusB;
            ray->FadeSpeed = FadeSpeed;
            // Comes last so that the reset sees the settings copied above, not the template's.
            ray->ResetRay();
        }
    }
    // Restarted in full, so overshoot is not carried over: 10 rays wait at least 0.3 s each.
    currentCountdown = spawnInterval;
    ++Spawned;
}
