// Camera: a perspective view from its object's transform, looking along the object's forward (+z).
// The main camera is the first enabled camera on an active object tagged "MainCamera"; it turns
// screen points into rays for picking.
#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace sw {

struct Ray {
    Vec3 origin{};
    Vec3 direction{0, 0, 1}; ///< unit length
};

class Camera : public Component {
public:
    float fieldOfView = 60.0f;    ///< degrees, vertical
    float nearClipPlane = 0.3f;   ///< m
    float farClipPlane = 1000.0f; ///< m
    bool orthographic = false;
    float orthographicSize = 5.0f; ///< half the view's height, m (orthographic only)
    /// "" draws to the screen; otherwise the camera draws into a picture of that name, which raw
    /// images show (the minimap).
    std::string targetTexture;
    int cullingMask = -1; ///< one bit per layer the camera sees
    bool sees(int layer) const { return layer >= 0 && layer < 32 && (static_cast<unsigned>(cullingMask) >> layer & 1u); }

    /// The first enabled camera on an active object tagged "MainCamera" (nullptr when none).
    static Camera* main();

    /// Screen pixels (origin bottom-left, y up) -> a ray from the camera through that point.
    Ray screenPointToRay(Vec2 screenPoint) const;
    /// World point -> screen pixels, z the distance in front of the camera (negative behind).
    Vec3 worldToScreenPoint(Vec3 world) const;

private:
    float aspect() const;
};

} // namespace sw
