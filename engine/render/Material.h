// Material: colour and texture of a surface. Texture names are files under data/textures/.
#pragma once
#include <string>

#include "engine/core/Math.h"
#include "engine/reflect/TypeRegistry.h"

namespace sw {

struct Material {
    SW_RECORD;
    Color color = Color::white();
    std::string texture;            ///< "" for none
    Vec2 textureOffset{0.0f, 0.0f}; ///< in texture widths; scrolling water and treads move it
    Vec2 textureScale{1.0f, 1.0f};
};

} // namespace sw
