/*
 * Chooses a viewpoint for a world and maps world points to window pixels. choose() tries the
 * cameras first, then the vehicle, then a fixed eye; of() and chase() fill in the view that
 * viewProjection() and toScreen() later use.
 */
#include "engine/frontend/CameraView.h"

#include <functional>

#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelPhysics.h"
#include "engine/render/Camera.h"

namespace sw::gfx {

Mat4 CameraView::viewProjection(int width, int height) const {
    float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
    return projection(aspect) * view();
}

bool CameraView::toScreen(Vec3 world, int width, int height, Vec2& out) const {
    float c[4];
    viewProjection(width, height).project(world, c);
    // The divisor c[3] must be positive to give a screen point. With c[0] 5 and c[3] 10 in a
    // window 1280 wide, x is (0.25 + 0.5) * 1280 = 960; points past the window's edges still
    // return true.
    if (c[3] <= 1e-6f) return false;
    out = {(c[0] / c[3] * 0.5f + 0.5f) * static_cast<float>(width), (c[1] / c[3] * 0.5f + 0.5f) * static_cast<float>(height)};
    return true;
}

CameraView CameraView::chase(const SceneObject& target) {
    const Transform& t = target.transform();
    Vec3 fwd = t.forward();
    // The heading is flattened so that a pitching vehicle does not swing the eye up or down; one
    // pointing straight up falls back to the world's forward.
    fwd.y = 0;
    fwd = fwd.sqrLength() > 1e-6f ? fwd.normalized() : Vec3::forward();
    Vec3 look = t.position() + Vec3{0, 1.5f, 0};
    CameraView v;
    v.eye = t.position() - fwd * 12.0f + Vec3{0, 5.0f, 0};
    v.rotation = Quat::lookRotation((look - v.eye).normalized());
    return v;
}

SceneObject* CameraView::findVehicle(World& world) {
    if (SceneObject* o = world.findWithTag("Vehicle")) return o;
    for (RigidBody* b : world.findObjectsOfType<RigidBody>())
        if (!b->isKinematic && b->getComponentInChildren<WheelPhysics>()) return &b->gameObject();
    return nullptr;
}

CameraView CameraView::of(const Camera& cam) {
    CameraView v;
    v.eye = cam.transform().position();
    v.rotation = cam.transform().rotation();
    v.fieldOfView = mathf::clamp(cam.fieldOfView, 1.0f, 179.0f);
    v.zNear = cam.nearClipPlane > 0.001f ? cam.nearClipPlane : 0.001f;
    // The far plane must lie beyond the near one: near 0.3 with far 0.2 gives 1000.3.
    v.zFar = cam.farClipPlane > v.zNear + 0.01f ? cam.farClipPlane : v.zNear + 1000.0f;
    v.orthographic = cam.orthographic;
    v.orthographicSize = cam.orthographicSize;
    v.cullingMask = cam.cullingMask;
    v.fromCamera = true;
    return v;
}

CameraView CameraView::choose(World& world) {
    // Camera::main() takes no world, so this one is made current for the call and the former one
    // put back.
    World* prev = World::current();
    World::setCurrent(&world);
    Camera* cam = Camera::main();
    World::setCurrent(prev);
    if (cam && !cam->targetTexture.empty()) cam = nullptr;
    if (!cam) {
        for (Camera* c : world.findObjectsOfType<Camera>())
            if (c->isActiveAndEnabled() && c->targetTexture.empty()) {
                cam = c;
                break;
            }
    }
    if (cam) return of(*cam);
    if (SceneObject* veh = findVehicle(world)) return chase(*veh);
    CameraView v;
    v.rotation = Quat::lookRotation((Vec3{0, 0, 0} - v.eye).normalized());
    return v;
}

} // namespace sw::gfx
