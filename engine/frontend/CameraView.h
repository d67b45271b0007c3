// CameraView: where the window looks from. The main camera (Camera::main), else the first
// enabled camera, else a chase view behind the vehicle (the object tagged "Vehicle", or the
// first active body on wheels), so a scene without cameras still shows its machine.
#pragma once
#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/frontend/GlMath.h"

namespace sw {
class Camera;
}

namespace sw::gfx {

struct CameraView {
    Vec3 eye{0, 10, -20};
    Quat rotation{};
    float fieldOfView = 60.0f; ///< degrees, vertical
    float zNear = 0.3f;
    float zFar = 1000.0f;
    bool fromCamera = false; ///< a Camera component, not the fallback chase view
    bool orthographic = false;
    float orthographicSize = 5.0f; ///< half the height seen, m
    int cullingMask = -1;          ///< layers drawn

    Mat4 view() const { return Mat4::view(eye, rotation); }
    Mat4 projection(float aspect) const {
        return orthographic ? Mat4::orthographic(orthographicSize, aspect, zNear, zFar) : Mat4::perspective(fieldOfView, aspect, zNear, zFar);
    }
    Mat4 viewProjection(int width, int height) const;
    /// Screen pixels (origin bottom-left, y up) of a world point; false when it is behind the eye.
    bool toScreen(Vec3 world, int width, int height, Vec2& out) const;

    /// The view the window draws for this world now (cameras that draw into a picture are not
    /// candidates).
    static CameraView choose(World& world);
    /// The view of that camera.
    static CameraView of(const Camera& cam);
    /// 12 m behind and 5 m above the target's heading, looking at a point above it.
    static CameraView chase(const SceneObject& target);
    /// The object the fallback view follows, or nullptr.
    static SceneObject* findVehicle(World& world);
};

} // namespace sw::gfx
