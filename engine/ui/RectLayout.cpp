/*
 * Turns anchors, pivot and offset into a rectangle around the pivot and keeps the Transform in
 * step with it. The queries go through ui::layoutChain first, so they answer from a layout made
 * during the call. lastLocal_ carries the last written position to the next step, which tells a
 * move by game code from the layout's own.
 */
#include "engine/ui/RectLayout.h"

#include "engine/core/World.h"
#include "engine/ui/UiEventSystem.h"

namespace sw {

LocalRect RectLayout::apply(const LocalRect& parentRect) {
    Vec2 span{anchorMax.x - anchorMin.x, anchorMax.y - anchorMin.y};
    // A parent 200 wide with anchors at 0.25 and 0.75 and a sizeDelta of 10 gives 200 * 0.5 + 10 =
    // 110.
    Vec2 size{parentRect.size.x * span.x + sizeDelta.x, parentRect.size.y * span.y + sizeDelta.y};
    Vec2 ref = parentRect.at({anchorMin.x + span.x * pivot.x, anchorMin.y + span.y * pivot.y});
    Transform& t = transform();
    Vec3 cur = t.localPosition();
    // A local position that is not the one written last came from game code: it moves the widget.
    if (synced_ && (cur.x != lastLocal_.x || cur.y != lastLocal_.y)) anchoredPosition = {cur.x - ref.x, cur.y - ref.y};
    Vec3 want{ref.x + anchoredPosition.x, ref.y + anchoredPosition.y, cur.z};
    if (want != cur) t.setLocalPosition(want);
    lastLocal_ = want;
    // Until the first step has run, the Transform's position is overwritten rather than taken as a
    // move.
    synced_ = true;
    return {{-pivot.x * size.x, -pivot.y * size.y}, size};
}

void RectLayout::awake() { ui::layoutChain(gameObject()); }
void RectLayout::onEnable() {
    world().service<UiEventSystem>().trackLayout(this, true);
    ui::layoutChain(gameObject());
}

void RectLayout::onDisable() {
    if (auto* es = world().findService<UiEventSystem>()) es->trackLayout(this, false);
}

LocalRect RectLayout::rect() { return ui::layoutChain(gameObject()).rect; }

void RectLayout::getWorldCorners(Vec3 corners[4]) { ui::layoutChain(gameObject()).corners(corners); }

Vec2 RectLayout::screenCenter() {
    LaidOut l = ui::layoutChain(gameObject());
    return l.world.applyXY(l.rect.center());
}

bool RectLayout::screenPointToLocalPoint(Vec2 screenPoint, Vec2& local) {
    return ui::layoutChain(gameObject()).world.inverseXY(screenPoint, local);
}

bool RectLayout::containsScreenPoint(Vec2 screenPoint) {
    LaidOut l = ui::layoutChain(gameObject());
    Vec2 local;
    return l.world.inverseXY(screenPoint, local) && l.rect.contains(local);
}

void RectLayout::setScreenPosition(Vec2 screenPoint) {
    // Brings the local position up to date, taking in any pending move, before it is read below.
    ui::layoutChain(gameObject());
    Vec3 cur = transform().localPosition();
    SceneObject* parent = gameObject().parent();
    LaidOut p = parent ? ui::layoutChain(*parent) : LaidOut{};
    Vec2 local;
    if (!p.world.inverseXY(screenPoint, local)) return;
    // The pivot sits at the local origin, so moving the origin there moves the pivot there.
    anchoredPosition = anchoredPosition + (local - Vec2{cur.x, cur.y});
    ui::layoutChain(gameObject());
}

} // namespace sw
