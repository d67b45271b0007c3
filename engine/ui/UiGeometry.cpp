/*
 * Places objects on the screen and converts between their layout units and pixels. layoutChain
 * goes from the root down and hands each result to layoutNode as the parent of the next;
 * layoutUnder picks the rectangle and multiplies the parent's map by the object's own.
 */
#include "engine/ui/UiGeometry.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectLayout.h"

namespace sw {

Affine Affine::local(const Transform& t) {
    Quat q = t.localRotation();
    Vec3 s = t.localScale();
    Affine a;
    a.t = t.localPosition();
    if (q.x == 0 && q.y == 0 && q.z == 0) { // most widgets are not turned
        a.cx = {s.x, 0, 0};
        a.cy = {0, s.y, 0};
        a.cz = {0, 0, s.z};
        return a;
    }
    float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z, wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    // Columns of the rotation matrix, each times its scale, so scaling acts before turning. A
    // quarter turn about z sends the x axis to (0, s.x, 0).
    a.cx = Vec3{1 - 2 * (yy + zz), 2 * (xy + wz), 2 * (xz - wy)} * s.x;
    a.cy = Vec3{2 * (xy - wz), 1 - 2 * (xx + zz), 2 * (yz + wx)} * s.y;
    a.cz = Vec3{2 * (xz + wy), 2 * (yz - wx), 1 - 2 * (xx + yy)} * s.z;
    return a;
}

bool Affine::inverseXY(Vec2 p, Vec2& local) const {
    // Looking down z, the plane's points land at (cx.xy * x + cy.xy * y + t.xy).
    float det = cx.x * cy.y - cy.x * cx.y;
    // Also true for a scale of zero; local is then left unwritten.
    if (std::fabs(det) < 1e-12f) return false;
    float dx = p.x - t.x, dy = p.y - t.y;
    // With scale 2, t (10, 10) and p (30, 50), det is 4 and the result is (10, 20).
    local = {(dx * cy.y - cy.x * dy) / det, (cx.x * dy - dx * cx.y) / det};
    return true;
}

void LaidOut::corners(Vec3 out[4]) const {
    Vec2 a = rect.min, b = rect.max();
    out[0] = world.apply({a.x, a.y, 0});
    out[1] = world.apply({a.x, b.y, 0});
    out[2] = world.apply({b.x, b.y, 0});
    out[3] = world.apply({b.x, a.y, 0});
}

Vec2 LaidOut::pixelsPerUnit() const {
    return {Vec2{world.cx.x, world.cx.y}.length(), Vec2{world.cy.x, world.cy.y}.length()};
}

float LaidOut::screenRotation() const { return std::atan2(world.cx.y, world.cx.x) * mathf::Rad2Deg; }

namespace ui {

LaidOut layoutUnder(SceneObject& obj, const LaidOut& parent, RectLayout* layout) {
    LaidOut out;
    out.canvas = parent.canvas;
    if (layout)
        out.rect = layout->apply(parent.rect);
    else
        out.rect = parent.rect; // a plain object spans its parent's rectangle
    // Must follow apply, which can change the Transform read here.
    out.world = parent.world * Affine::local(obj.transform());
    return out;
}

LaidOut layoutNode(SceneObject& obj, const LaidOut& parent) {
    // Only the first canvas from the top places itself; one below it is laid out like any other
    // object.
    if (parent.canvas == nullptr) {
        if (auto* c = obj.getComponent<Canvas>()) return c->place();
    }
    RectLayout* r = obj.getComponent<RectLayout>();
    return layoutUnder(obj, parent, r && r->enabled() ? r : nullptr);
}

LaidOut layoutChain(SceneObject& obj) {
    std::vector<SceneObject*> chain;
    for (SceneObject* o = &obj; o; o = o->parent()) chain.push_back(o);
    LaidOut placed;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) placed = layoutNode(**it, placed);
    return placed;
}

} // namespace ui
} // namespace sw
