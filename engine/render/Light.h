// Light: a light source. Headless it only keeps its settings; the window front-end lights with them.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace sw {

enum class LightType : int { Spot = 0,
                             Directional = 1,
                             Point = 2 };

class Light : public Component {
public:
    LightType type = LightType::Point;
    float intensity = 1.0f; ///< brightness factor, 0..8 in practice
    Color color = Color::white();
    float range = 10.0f;     ///< m, point and spot lights
    float spotAngle = 30.0f; ///< degrees, spot lights
};

} // namespace sw
