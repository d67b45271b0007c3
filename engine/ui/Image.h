// Image: a sprite (by name) tinted by a colour, optionally filled only in part (a bar, a dial)
// and optionally hit-tested by the sprite's alpha.
#pragma once
#include <string>
#include <vector>

#include "engine/ui/AlphaMask.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiEnums.h"

namespace sw {

class Image : public Graphic {
public:
    std::string sprite; ///< name of the picture; "" draws a plain rectangle of the colour
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    /// Where the fill starts. Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
    /// Radial360: 0 bottom, 1 right, 2 top, 3 left.
    int fillOrigin = 0;
    bool fillClockwise = true; ///< Radial360 only
    /// 0 takes every hit inside the rectangle; above 0 a hit needs the mask's alpha at the
    /// point to be at least this.
    float alphaHitTestMinimumThreshold = 0.0f;
    /// Alpha for the hit filter; when empty, data/textures/<sprite>.pgm if it exists, else opaque.
    AlphaMaskRef alphaMask;

    GraphicKind kind() const override { return GraphicKind::Image; }

    float fillAmount() const { return fillAmount_; }
    /// Kept within 0..1.
    void setFillAmount(float f);
    /// Names a mask at run time; returns "" or what is wrong (the mask is then left as it was).
    std::string setAlphaMask(const std::string& maskName);
    /// The mask the hit filter uses (nullptr: opaque).
    const AlphaMask* hitMask() const;
    /// The alpha the hit filter reads at normalised coordinates of the rectangle.
    float alphaAt(Vec2 normalized) const;

    bool acceptsHit(Vec2 localPoint, const LocalRect& rect) const override;

    /// The filled part as a polygon in normalised coordinates of the rectangle (counter-
    /// clockwise); the whole rectangle unless the type is Filled. Empty when nothing is filled.
    std::vector<Vec2> fillPolygon() const;

private:
    friend void registerUiTypes();
    float fillAmount_ = 1.0f;
    mutable std::shared_ptr<const AlphaMask> spriteMask_;
    mutable std::string spriteMaskFor_;
    mutable bool spriteMaskLooked_ = false;
};

} // namespace sw
