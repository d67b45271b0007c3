/*
 * Turns the screen size into a canvas scale, a rectangle in canvas units centred on the origin,
 * and a placement about the screen's centre. effectiveScale feeds both rect and place; place
 * corrects the transform where it differs, then returns the layout. Enabling registers the canvas
 * with the UiEventSystem, and disabling removes it.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/ui/UiEventSystem.h"

namespace sw {

float Canvas::effectiveScale() const {
    if (scaleMode == CanvasScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.0f;
    float w = static_cast<float>(world().screenWidth()), h = static_cast<float>(world().screenHeight());
    if (w <= 0 || h <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1.0f;
    // Blend in log space so that doubling the width and halving the height cancel out.
    float lw = std::log2(w / referenceResolution.x), lh = std::log2(h / referenceResolution.y);
    // A reference of 800x600 on a 1600x600 screen with a match of 0.5 blends the logs 1 and 0 to
    // 0.5, a scale of about 1.41.
    return std::exp2(mathf::lerpUnclamped(lw, lh, mathf::clamp01(matchWidthOrHeight)));
}

LocalRect Canvas::rect() const {
    float s = effectiveScale();
    Vec2 size{static_cast<float>(world().screenWidth()) / s, static_cast<float>(world().screenHeight()) / s};
    return {size * -0.5f, size};
}

LaidOut Canvas::place() {
    float s = effectiveScale();
    Vec3 centre{world().screenWidth() * 0.5f, world().screenHeight() * 0.5f, 0};
    Transform& t = transform();
    if (!t.parent()) {
        if (t.localPosition() != centre) t.setLocalPosition(centre);
    } else if ((t.position() - centre).sqrLength() > 1e-6f) {
        t.setPosition(centre);
    }
    if (t.rotation() != Quat::identity()) t.setRotation(Quat::identity());
    // Dividing by the parent's scale cancels it: with s = 3 under a parent scaled by 2, the local
    // scale is 1.5. A parent scale of 0 leaves s undivided.
    Vec3 ps = t.parent() ? t.parent()->lossyScale() : Vec3::one();
    auto safe = [](float a, float b) { return b != 0 ? a / b : a; };
    Vec3 want{safe(s, ps.x), safe(s, ps.y), safe(s, ps.z)};
    if (t.localScale() != want) t.setLocalScale(want);
    LaidOut out;
    out.rect = rect();
    out.world = Affine::translateScale(centre, s);
    out.canvas = this;
    return out;
}

bool Canvas::isNested() const {
    for (SceneObject* o = gameObject().parent(); o; o = o->parent())
        if (o->getComponent<Canvas>()) return true;
    return false;
}

void Canvas::onEnable() { world().service<UiEventSystem>().registerCanvas(this); }
void Canvas::onDisable() {
    if (auto* es = world().findService<UiEventSystem>()) es->unregisterCanvas(this);
}

} // namespace sw
