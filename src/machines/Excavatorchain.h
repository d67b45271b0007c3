// Excavatorchain: scrolls a chain material by the machine's current speed (m/s as texture
// widths); the offset follows the speed itself, it is not summed over time.
#pragma once
#include "engine/core/Component.h"
#include "engine/render/Renderer.h"

class Excavatorchain : public sw::Component {
public:
    /// The renderer whose own material is the chain (materials live in their renderers here).
    sw::Ref<sw::Renderer> chainMaterial;

    void update() override;
};
