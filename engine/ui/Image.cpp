/*
 * Works out which part of an image is filled and where it takes the pointer. A hit test turns the
 * local point into 0..1 coordinates of the rectangle, reads the mask's alpha there and compares it
 * with the threshold. A mask set explicitly goes before the one found for the sprite name.
 */
#include "engine/ui/Image.h"

#include <algorithm>

namespace sw {

void Image::setFillAmount(float f) { fillAmount_ = mathf::clamp01(f); }

std::string Image::setAlphaMask(const std::string& maskName) {
    if (maskName.empty()) {
        alphaMask = {};
        return "";
    }
    std::string error;
    auto m = world().service<AlphaMaskLibrary>().get(maskName, error);
    if (!m) return error;
    alphaMask = {maskName, m};
    return "";
}

const AlphaMask* Image::hitMask() const {
    if (alphaMask.mask) return alphaMask.mask.get();
    // A lookup that found nothing is remembered too, so the library is asked again only when the
    // sprite name changes.
    if (!spriteMaskLooked_ || spriteMaskFor_ != sprite) {
        spriteMaskLooked_ = true;
        spriteMaskFor_ = sprite;
        spriteMask_ = world().service<AlphaMaskLibrary>().forSprite(sprite);
    }
    return spriteMask_.get();
}

float Image::alphaAt(Vec2 n) const {
    const AlphaMask* m = hitMask();
    return m ? m->sample(n.x, n.y) : 1.0f;
}

bool Image::acceptsHit(Vec2 localPoint, const LocalRect& rect) const {
    if (alphaHitTestMinimumThreshold <= 0.0f) return true;
    // An empty rectangle takes no filtered hit, and the divisions below need a nonzero size.
    if (rect.size.x == 0 || rect.size.y == 0) return false;
    Vec2 n{(localPoint.x - rect.min.x) / rect.size.x, (localPoint.y - rect.min.y) / rect.size.y};
    return alphaAt(n) >= alphaHitTestMinimumThreshold;
}

namespace {

/// Where a ray from the centre at `a` radians leaves the unit square.
Vec2 squareEdge(float a) {
    float c = std::cos(a), s = std::sin(a);
    // Scaling the longer component to 0.5 puts the point on the edge: at 45 degrees k is about
    // 0.707, which gives the corner (1, 1).
    float k = 0.5f / std::max(std::fabs(c), std::fabs(s));
    return {0.5f + c * k, 0.5f + s * k};
}

} // namespace

std::vector<Vec2> Image::fillPolygon() const {
    const std::vector<Vec2> whole{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    if (type != ImageType::Filled) return whole;
    float f = fillAmount_;
    if (f <= 0.0f) return {};
    if (f >= 1.0f) return whole;
    switch (fillMethod) {
    case FillMethod::Horizontal:
        if (fillOrigin == 1) return {{1 - f, 0}, {1, 0}, {1, 1}, {1 - f, 1}};
        return {{0, 0}, {f, 0}, {f, 1}, {0, 1}};
    case FillMethod::Vertical:
        if (fillOrigin == 1) return {{0, 1 - f}, {1, 1 - f}, {1, 1}, {0, 1}};
        return {{0, 0}, {1, 0}, {1, f}, {0, f}};
    case FillMethod::Radial360: break;
    }
    // A fan around the centre from the origin's side, swept by f turns.
    const float quarter = mathf::PI * 0.5f;
    int origin = std::clamp(fillOrigin, 0, 3);
    float a0 = -quarter + quarter * static_cast<float>(origin); // bottom, right, top, left
    float sweep = 2.0f * mathf::PI * f;
    // With origin 0, clockwise and f = 0.25, lo is -180 and hi -90 degrees: the fan is the centre,
    // (0, 0.5), the corner (0, 0) and (0.5, 0).
    float lo = fillClockwise ? a0 - sweep : a0, hi = fillClockwise ? a0 : a0 + sweep;
    std::vector<Vec2> fan{{0.5f, 0.5f}, squareEdge(lo)};
    // Square corners lie at 45 degrees plus quarter turns.
    float first = std::ceil((lo - quarter * 0.5f) / quarter) * quarter + quarter * 0.5f;
    for (float c = first; c < hi; c += quarter)
        if (c > lo) fan.push_back(squareEdge(c));
    fan.push_back(squareEdge(hi));
    return fan;
}

} // namespace sw
