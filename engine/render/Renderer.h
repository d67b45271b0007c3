// Renderer: draws its object's mesh with a material. Headless it keeps the state the game sets
// (colour, texture, offset); the window front-end draws from it.
#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace sw {

class Renderer : public Component {
public:
    std::string mesh = "box"; ///< built-in shape: "box", "cylinder", "sphere", "plane"
    Material material;
    bool castShadows = true;
};

} // namespace sw
