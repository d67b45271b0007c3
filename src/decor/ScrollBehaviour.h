// ScrollBehaviour: scrolls a texture of its object's renderer by a fixed rate, after every
// frame's other work. The offset keeps growing (no wrap) and keeps counting while the renderer
// is off; it is written only while the renderer is enabled.
#pragma once
#include <string>

#include "engine/core/Component.h"

class ScrollBehaviour : public sw::Component {
public:
    int materialIndex = 0;                ///< our renderers hold one material: only 0 names one
    sw::Vec2 uvAnimationRate{1.0f, 0.0f}; ///< texture widths per second
    std::string textureName = "_MainTex"; ///< the slot; a material's one texture is "_MainTex"

    sw::Vec2 offset() const { return uvOffset; }

    void lateUpdate() override;

private:
    sw::Vec2 uvOffset{0.0f, 0.0f};
};
