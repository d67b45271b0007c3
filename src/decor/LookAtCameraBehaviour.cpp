/*
 * Faces the main camera horizontally: using the object's own height keeps it from tilting up or
 * down.
 */
#include "src/decor/LookAtCameraBehaviour.h"

#include "engine/render/Camera.h"
#include "src/decor/LookAtBehaviour.h"

using namespace sw;

void LookAtCameraBehaviour::update() {
    Camera* cam = Camera::main();
    if (!cam) return;
    Vec3 c = cam->transform().position();
    lookAtPoint(transform(), {c.x, transform().position().y, c.z});
}
