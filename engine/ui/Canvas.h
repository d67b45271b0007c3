// Canvas: the root of a set of widgets drawn over the screen. It covers the whole screen and
// scales its layout units with the screen size, so a layout made for the reference resolution
// keeps its proportions on other screens. Canvases with a higher sort order draw on top and get
// the pointer first; a canvas inside another one is laid out as an ordinary rectangle of it.
#pragma once
#include "engine/core/Component.h"
#include "engine/ui/UiEnums.h"
#include "engine/ui/UiGeometry.h"

namespace sw {

class Canvas : public Component {
public:
    CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution{1280, 720}; ///< px, the screen the layout was made for
    float matchWidthOrHeight = 0.5f;     ///< 0 follows the width, 1 the height, between: a blend
    float scaleFactor = 1.0f;            ///< pixels per unit with ConstantPixelSize
    int sortOrder = 0;                   ///< higher draws on top and receives pointers first

    /// Pixels per layout unit for the current screen.
    float effectiveScale() const;
    /// The canvas's own rectangle in layout units (the screen divided by the scale), centred.
    LocalRect rect() const;
    /// Places the canvas object over the screen (its Transform follows) and returns its layout.
    LaidOut place();
    /// True when another canvas is above this one in the hierarchy.
    bool isNested() const;

    void onEnable() override;
    void onDisable() override;
};

} // namespace sw
