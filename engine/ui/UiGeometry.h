// Geometry shared by the widgets: rectangles in an object's own layout units and the affine map
// from those units to screen pixels (origin bottom-left, y up). Overlay canvases only: a screen
// point looks straight down the z axis.
#pragma once
#include "engine/core/Math.h"
#include "engine/reflect/TypeRegistry.h"

namespace sw {

class Canvas;
class RectLayout;
class SceneObject;
class Transform;

/// x, y, width, height (a texture's uv rectangle, an immediate-mode label's box ...).
struct UiRect {
    float x = 0, y = 0, width = 0, height = 0;
    bool operator==(const UiRect&) const = default;
};

template <>
struct FieldCodec<UiRect> {
    static void read(UiRect& out, const json& v, LoadContext&) {
        float f[4];
        detail::readFloats(f, v, "an array of 4 numbers [x, y, width, height]");
        out = {f[0], f[1], f[2], f[3]};
    }
    static json write(const UiRect& r) { return json::array({r.x, r.y, r.width, r.height}); }
};

/// A rectangle in an object's local layout units, relative to its pivot (the local origin).
struct LocalRect {
    Vec2 min{};
    Vec2 size{};
    Vec2 max() const { return min + size; }
    Vec2 center() const { return min + size * 0.5f; }
    /// Point at normalised coordinates (0, 0 bottom-left; 1, 1 top-right).
    Vec2 at(Vec2 n) const { return {min.x + size.x * n.x, min.y + size.y * n.y}; }
    bool contains(Vec2 p) const { return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y; }
};

/// p -> m * p + t, m stored by columns.
struct Affine {
    Vec3 cx{1, 0, 0}, cy{0, 1, 0}, cz{0, 0, 1};
    Vec3 t{};

    Vec3 apply(Vec3 p) const { return cx * p.x + cy * p.y + cz * p.z + t; }
    Vec2 applyXY(Vec2 p) const {
        Vec3 r = cx * p.x + cy * p.y + t;
        return {r.x, r.y};
    }
    Vec3 applyDir(Vec3 d) const { return cx * d.x + cy * d.y + cz * d.z; }
    Affine operator*(const Affine& b) const {
        Affine r;
        r.cx = applyDir(b.cx);
        r.cy = applyDir(b.cy);
        r.cz = applyDir(b.cz);
        r.t = apply(b.t);
        return r;
    }
    /// The map of a transform's local position, rotation and scale.
    static Affine local(const Transform& t);
    static Affine translateScale(Vec3 t, float s) {
        Affine a;
        a.cx = {s, 0, 0};
        a.cy = {0, s, 0};
        a.cz = {0, 0, s};
        a.t = t;
        return a;
    }
    /// The local (x, y) in the plane z = 0 that lands on screen point p; false when the plane is
    /// seen edge-on.
    bool inverseXY(Vec2 p, Vec2& local) const;
};

/// An object placed on the screen: its rectangle and the map from its local units to pixels.
struct LaidOut {
    LocalRect rect{};
    Affine world{};
    Canvas* canvas = nullptr; ///< the root canvas above (or at) the object; none when not on one

    /// Bottom-left, top-left, top-right, bottom-right in screen pixels (z as the map gives it).
    void corners(Vec3 out[4]) const;
    /// Pixels per layout unit along the local x and y axes.
    Vec2 pixelsPerUnit() const;
    /// Rotation of the local x axis on the screen, degrees counter-clockwise.
    float screenRotation() const;
};

namespace ui {
/// Lays out one object given its parent's result (or the placement of a non-widget parent):
/// a root canvas covers the screen, a RectLayout places itself in the parent's rectangle (and
/// keeps the object's Transform in step), any other object spans its parent's rectangle.
LaidOut layoutNode(SceneObject& obj, const LaidOut& parent);
/// The same with the object's layout already known (nullptr: none or disabled); not for root canvases.
LaidOut layoutUnder(SceneObject& obj, const LaidOut& parent, RectLayout* layout);
/// The placement of an object, laid out from the top of its hierarchy down.
LaidOut layoutChain(SceneObject& obj);
} // namespace ui

} // namespace sw
