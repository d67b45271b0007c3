// LineRenderer: a line through two or more world-space points, its width and colour blended
// from the start to the end along its length. Headless it only keeps the settings; the window
// draws it as a see-through ribbon that faces the camera.
#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace sw {

class LineRenderer : public Component {
public:
    std::vector<Vec3> positions{Vec3{0, 0, 0}, Vec3{0, 0, 1}}; ///< world space; fewer than two draws nothing
    float startWidth = 1.0f;                                   ///< m
    float endWidth = 1.0f;                                     ///< m
    Color startColor = Color::white();
    Color endColor = Color::white();

    int positionCount() const { return static_cast<int>(positions.size()); }
    /// Out-of-range indices are ignored.
    void setPosition(int index, Vec3 p);
    Vec3 getPosition(int index) const; ///< the origin when out of range
};

void registerLineRendererType();

} // namespace sw
