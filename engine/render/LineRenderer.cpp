/*
 * Gives bounds-checked access to a line's points and registers its settings under the names used
 * to set them.
 */
#include "engine/render/LineRenderer.h"

#include "engine/reflect/TypeRegistry.h"

namespace sw {

// Never grows the list: an index equal to positionCount() is ignored too, so resize positions
// before setting further points.
void LineRenderer::setPosition(int index, Vec3 p) {
    if (index < 0 || index >= positionCount()) return;
    positions[static_cast<size_t>(index)] = p;
}

Vec3 LineRenderer::getPosition(int index) const {
    if (index < 0 || index >= positionCount()) return {};
    return positions[static_cast<size_t>(index)];
}

void registerLineRendererType() {
    registerComponent<LineRenderer>("LineRenderer")
        .field("positions", &LineRenderer::positions)
        .field("startWidth", &LineRenderer::startWidth)
        .range(0.0, 1e4)
        .field("endWidth", &LineRenderer::endWidth)
        .range(0.0, 1e4)
        .field("startColor", &LineRenderer::startColor)
        .field("endColor", &LineRenderer::endColor);
}

} // namespace sw
