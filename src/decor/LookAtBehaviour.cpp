/*
 * Turns an object towards a point, skipping points within a micrometre, where the direction is
 * meaningless.
 */
#include "src/decor/LookAtBehaviour.h"

using namespace sw;

void lookAtPoint(Transform& t, Vec3 point) {
    Vec3 d = point - t.position();
    if (d.sqrLength() < 1e-12f) return;
    t.setRotation(Quat::lookRotation(d, Vec3::up()));
}

void LookAtBehaviour::update() {
    if (Target) lookAtPoint(transform(), Target->position());
}
