// RectLayout: a widget's rectangle, placed relative to its parent's rectangle by anchors (points
// of the parent's unit square), a pivot (a point of its own unit square) and an offset of the
// pivot from the anchors' reference point. Units are the canvas's layout units; the object's
// Transform supplies rotation (about z) and scale, and its local position is kept in step with
// the layout: moving the Transform moves the anchored position, so an overlay widget's world
// position reads as screen pixels.
#pragma once
#include "engine/core/Component.h"
#include "engine/ui/UiGeometry.h"

namespace sw {

class RectLayout : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{};  ///< units, pivot minus the anchors' reference point
    Vec2 sizeDelta{100, 100}; ///< units, size minus the anchors' span

    /// The rectangle in local units relative to the pivot (laid out now).
    LocalRect rect();
    /// Bottom-left, top-left, top-right, bottom-right in screen pixels (overlay canvas).
    void getWorldCorners(Vec3 corners[4]);
    /// Centre of the rectangle in screen pixels.
    Vec2 screenCenter();
    bool containsScreenPoint(Vec2 screenPoint);
    /// Screen point -> local point (relative to the pivot); false when seen edge-on.
    bool screenPointToLocalPoint(Vec2 screenPoint, Vec2& local);
    /// Sets the anchored position so that the pivot lands on a screen point.
    void setScreenPosition(Vec2 screenPoint);

    void awake() override;
    void onEnable() override;
    void onDisable() override;

    /// Layout step (engine use): computes the rectangle inside the parent's rectangle, takes
    /// over a local position that game code wrote to the Transform, and writes the Transform's
    /// local position from the anchored position.
    LocalRect apply(const LocalRect& parentRect);

private:
    bool synced_ = false;
    Vec3 lastLocal_{};
};

} // namespace sw
