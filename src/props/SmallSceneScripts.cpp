/*
 * Runs each component from an engine callback: a timer scrolls a texture, per-frame updates cast
 * the mouse ray or drop markers, and a collision renames objects.
 */
#include "src/props/SmallSceneScripts.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"

using namespace sw;

// Move is scheduled by its string, which has to match the name given in registerPropsTypes.
void WaterMovement::start() { invokeRepeating("Move", 0.0f, 0.03f); }

void WaterMovement::Move() {
    if (Renderer* r = water.get()) r->material.textureOffset.x += 0.01f; // grows without wrapping
}

void mouse::update() {
    Camera* cam = Camera::main();
    if (!cam) return;
    Ray ray = cam->screenPointToRay(Input::get().mousePosition());
    RaycastHit hit;
    // A miss within 1000 units leaves the earlier point in place.
    if (world().service<PhysicsWorld>().raycast(ray.origin, ray.direction, 1000.0f, hit)) mousepos = hit.point;
}

void Cursors::update() {
    if (!Input::get().getMouseButtonDown(0) || PointofI.empty()) return;
    world().instantiate(PointofI, transform().position(), Quat{}, nullptr);
}

void test::onCollisionEnter(const Collision& c) {
    gameObject().setName("ok");
    if (SceneObject* other = c.gameObject) other->setName("y");
}
