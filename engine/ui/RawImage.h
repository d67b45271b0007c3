// RawImage: a texture (by name) shown through a uv rectangle, tinted by a colour.
#pragma once
#include <string>

#include "engine/ui/Graphic.h"

namespace sw {

class RawImage : public Graphic {
public:
    std::string texture;       ///< "" draws a plain rectangle of the colour
    UiRect uvRect{0, 0, 1, 1}; ///< part of the texture shown: x, y, width, height in 0..1

    GraphicKind kind() const override { return GraphicKind::RawImage; }
};

} // namespace sw
