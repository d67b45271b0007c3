/*
 * Finds the active main camera and converts between screen pixels and world space. Both
 * conversions go through coordinates that run from -1 to 1 across the view, and both take the
 * width-to-height ratio from aspect(), so picking and projecting agree only while they share the
 * same formulas. The screen size comes from the world the camera belongs to.
 */
#include "engine/render/Camera.h"

#include <cmath>

#include "engine/core/World.h"

namespace sw {

Camera* Camera::main() {
    World* w = World::current();
    if (!w) return nullptr;
    Camera* found = nullptr;
    w->firstWithTag("MainCamera", [&](SceneObject& o) {
        // A tagged object whose cameras are all disabled leaves found null and the callback
        // returns false, so it does not count as the match.
        found = o.getComponentWhere<Camera>([](Camera& c) { return c.isActiveAndEnabled(); });
        return found != nullptr;
    });
    return found;
}

float Camera::aspect() const {
    const World& w = world();
    // A screen with no height gives a square view instead of a division by zero. The casts keep
    // the fraction: 1920 x 1080 gives about 1.78, not 1.
    return w.screenHeight() > 0 ? static_cast<float>(w.screenWidth()) / static_cast<float>(w.screenHeight()) : 1.0f;
}

Ray Camera::screenPointToRay(Vec2 p) const {
    const World& w = world();
    float width = static_cast<float>(std::max(1, w.screenWidth()));
    float height = static_cast<float>(std::max(1, w.screenHeight()));
    // Maps 0..width to -1..1: with a width of 800, pixel 600 gives 0.5, and the centre, 400, gives
    // 0.
    float nx = (p.x / width) * 2.0f - 1.0f;
    float ny = (p.y / height) * 2.0f - 1.0f;
    if (orthographic) {
        Ray r;
        // Orthographic rays are parallel, so the pixel moves the origin and not the direction.
        // With size 5, aspect 2 and nx 0.5 the origin lies 5 m to the camera's right.
        r.origin = transform().position() + transform().rotation() * Vec3{nx * orthographicSize * aspect(), ny * orthographicSize, 0.0f};
        r.direction = transform().forward();
        return r;
    }
    float tanHalf = std::tan(fieldOfView * 0.5f * 3.14159265f / 180.0f);
    // A point on the plane one unit ahead, where the view is tanHalf high above its centre (about
    // 0.577 at 60 degrees). It is normalized below because a Ray's direction has unit length.
    Vec3 local{nx * tanHalf * aspect(), ny * tanHalf, 1.0f};
    Ray r;
    r.origin = transform().position();
    r.direction = transform().transformDirection(local).normalized();
    return r;
}

Vec3 Camera::worldToScreenPoint(Vec3 world) const {
    const World& w = this->world();
    Vec3 local = transform().inverseTransformDirection(world - transform().position());
    if (orthographic) {
        float half = orthographicSize > 1e-6f ? orthographicSize : 1e-6f;
        return {(local.x / (half * aspect()) + 1.0f) * 0.5f * static_cast<float>(w.screenWidth()),
                (local.y / half + 1.0f) * 0.5f * static_cast<float>(w.screenHeight()), local.z};
    }
    float tanHalf = std::tan(fieldOfView * 0.5f * 3.14159265f / 180.0f);
    // A point level with the camera has no projection, so x and y are 0 here and mean nothing.
    // Behind the camera the division by a negative z mirrors x and y, so check the sign of z
    // before using them.
    if (std::fabs(local.z) < 1e-6f) return {0, 0, local.z};
    float nx = local.x / (local.z * tanHalf * aspect());
    float ny = local.y / (local.z * tanHalf);
    return {(nx + 1.0f) * 0.5f * static_cast<float>(w.screenWidth()), (ny + 1.0f) * 0.5f * static_cast<float>(w.screenHeight()),
            local.z};
}

} // namespace sw
