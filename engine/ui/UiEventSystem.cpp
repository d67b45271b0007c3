/*
 * Lays out the widget trees of the canvases, lists their graphics from bottom to top, and finds
 * what a pointer hits by searching that list from its end. The register and track methods fill the
 * tables that collect walks. Queued events go through handleDown, handleMove and handleUp, which
 * use raycast, findHandler and deliver and keep the state of each pointer id in pointers_. While
 * stale_ is false, raycast may reuse scratch_; a handler that returns true, or the end of a
 * dispatch, sets it and so forces a new layout.
 */
#include "engine/ui/UiEventSystem.h"

#include <algorithm>

#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerTrigger.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectLayout.h"

namespace sw {

namespace {

/// Scene, then sibling indices from the root: orders canvases of equal sort order.
std::vector<int> hierarchyKey(const World& world, SceneObject& o) {
    // Built from the object up, then reversed: a child at index 0 under a root at index 2 in the
    // second scene gives {1, 2, 0}. Compared element by element, a parent's shorter key sorts
    // before those of its descendants.
    std::vector<int> key;
    for (SceneObject* p = &o; p; p = p->parent()) key.push_back(p->siblingIndex());
    auto scenes = world.loadedScenes();
    int rank = static_cast<int>(std::find(scenes.begin(), scenes.end(), o.scene()) - scenes.begin());
    key.push_back(rank);
    std::reverse(key.begin(), key.end());
    return key;
}

// An object counts as inside itself; a null object is inside nothing.
bool isInside(const SceneObject* o, const SceneObject* ancestor) {
    for (; o; o = o->parent())
        if (o == ancestor) return true;
    return false;
}

// One enabled filter that refuses, on the object or on an ancestor, is enough to reject the point.
bool filtersAccept(SceneObject* obj, Vec2 p) {
    for (SceneObject* o = obj; o; o = o->parent())
        for (auto& c : o->components())
            if (auto* f = dynamic_cast<PointerHitFilter*>(c.get()); f && c->isActiveAndEnabled() && !f->isRaycastLocationValid(p))
                return false;
    return true;
}

std::string pointText(Vec2 p) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "(%.1f, %.1f)", p.x, p.y);
    return buf;
}

} // namespace

// --- canvases and layout -------------------------------------------------------------------

void UiEventSystem::registerCanvas(Canvas* c) {
    // A canvas listed twice would be laid out and drawn twice.
    for (auto& r : canvases_)
        if (r.get() == c) return;
    canvases_.emplace_back(c);
}

void UiEventSystem::unregisterCanvas(Canvas* c) {
    // Also drops entries whose canvas no longer exists.
    std::erase_if(canvases_, [c](const Ref<Canvas>& r) { return !r || r.get() == c; });
}

// Nested canvases are left out because the walk from their root canvas reaches them as ordinary
// children. The keys are computed once, before sorting, instead of in every comparison.
std::vector<Canvas*> UiEventSystem::canvasesInOrder() const {
    std::vector<std::pair<Canvas*, std::vector<int>>> v;
    for (auto& r : canvases_)
        if (Canvas* c = r.get(); c && c->isActiveAndEnabled() && !c->isNested())
            v.emplace_back(c, hierarchyKey(world_, c->gameObject()));
    std::stable_sort(v.begin(), v.end(), [](const auto& a, const auto& b) {
        if (a.first->sortOrder != b.first->sortOrder) return a.first->sortOrder < b.first->sortOrder;
        return a.second < b.second;
    });
    std::vector<Canvas*> out;
    for (auto& [c, k] : v) out.push_back(c);
    return out;
}

// widgets_ holds plain pointers and owns nothing, so tracking must be turned off while the
// component and its object still exist. Turning off a layout that is not the recorded one changes
// nothing.
void UiEventSystem::trackLayout(RectLayout* r, bool on) {
    const SceneObject* o = &r->gameObject();
    if (on) {
        widgets_[o].layout = r;
    } else if (auto it = widgets_.find(o); it != widgets_.end() && it->second.layout == r) {
        it->second.layout = nullptr;
        // The entry is shared with the object's graphics and goes only when both parts are empty.
        if (it->second.graphics.empty()) widgets_.erase(it);
    }
}

void UiEventSystem::trackGraphic(Graphic* g, bool on) {
    const SceneObject* o = &g->gameObject();
    if (on) {
        auto& v = widgets_[o].graphics;
        if (std::find(v.begin(), v.end(), g) != v.end()) return;
        v.push_back(g);
        // Several graphics on one object draw in component order.
        if (v.size() > 1) {
            // A graphic not found among the components gets the highest index and sorts last.
            auto index = [o](const Graphic* x) {
                const auto& cs = o->components();
                for (size_t i = 0; i < cs.size(); ++i)
                    if (cs[i].get() == x) return i;
                return cs.size();
            };
            std::stable_sort(v.begin(), v.end(), [&](const Graphic* a, const Graphic* b) { return index(a) < index(b); });
        }
    } else if (auto it = widgets_.find(o); it != widgets_.end()) {
        std::erase(it->second.graphics, g);
        if (it->second.graphics.empty() && !it->second.layout) widgets_.erase(it);
    }
}

// An inactive object hides its whole subtree. An object without an entry in widgets_ is still laid
// out, because its children need its rectangle and map.
void UiEventSystem::visit(SceneObject& obj, const LaidOut& parent, std::vector<Candidate>* out, bool drawAll) {
    if (!obj.activeSelf()) return;
    auto it = widgets_.find(&obj);
    const Widgets* w = it == widgets_.end() ? nullptr : &it->second;
    LaidOut me = ui::layoutUnder(obj, parent, w ? w->layout : nullptr);
    visitContent(obj, me, w, out, drawAll);
}

// Adds the object's own graphics before visiting its children, which puts children on top. A null
// out still walks the tree, for the layout alone.
void UiEventSystem::visitContent(SceneObject& obj, const LaidOut& me, const Widgets* w, std::vector<Candidate>* out, bool drawAll) {
    if (out && w)
        for (Graphic* g : w->graphics)
            if (drawAll || g->raycastTarget) out->push_back({g, &obj, me});
    for (auto& ch : obj.children()) visit(*ch, me, out, drawAll);
}

void UiEventSystem::collect(std::vector<Candidate>* out, bool drawAll) {
    if (out) out->clear();
    for (Canvas* c : canvasesInOrder()) {
        SceneObject& root = c->gameObject();
        auto it = widgets_.find(&root);
        // The root's placement comes from the canvas itself, so the walk starts at visitContent
        // and skips the layout step in visit.
        visitContent(root, c->place(), it == widgets_.end() ? nullptr : &it->second, out, drawAll);
    }
}

// The walk is enough here, since visit applies each tracked RectLayout on the way; no list is
// needed.
void UiEventSystem::layout() { collect(nullptr, true); }

std::vector<UiDrawItem> UiEventSystem::drawList() {
    std::vector<Candidate> all;
    // Fills a list of its own, because scratch_ holds only the graphics that can take a pointer.
    collect(&all, true);
    std::vector<UiDrawItem> items;
    items.reserve(all.size());
    for (auto& c : all) {
        UiDrawItem d;
        d.graphic = c.graphic;
        d.object = c.object;
        d.canvas = c.placed.canvas;
        c.placed.corners(d.corners);
        d.rotation = c.placed.screenRotation();
        d.pixelsPerUnit = c.placed.pixelsPerUnit();
        // A 100 x 40 rectangle at 1.5 pixels per unit gives 150 x 60.
        d.size = {c.placed.rect.size.x * d.pixelsPerUnit.x, c.placed.rect.size.y * d.pixelsPerUnit.y};
        if (c.graphic->kind() == GraphicKind::Image) d.pressed = looksPressed(*c.object);
        items.push_back(d);
    }
    return items;
}

// A Button held down, or a held control (a trigger that acts on the press) a pointer holds.
bool UiEventSystem::looksPressed(SceneObject& o) const {
    // With a Button present, a trigger on the same object is not considered.
    if (const Button* b = o.getComponent<Button>()) return b->interactable && b->isPressed();
    const PointerTrigger* t = o.getComponent<PointerTrigger>();
    if (!t || !t->isActiveAndEnabled()) return false;
    bool acts = std::any_of(t->entries.begin(), t->entries.end(),
                            [](const PointerTriggerEntry& e) { return e.eventID == PointerEventKind::PointerDown; });
    if (!acts) return false;
    // Compares with the object that took the press, so a trigger stays pressed while the pointer
    // slides off it.
    return std::any_of(pointers_.begin(), pointers_.end(),
                       [&](const auto& kv) { return kv.second.pressed && kv.second.press.get() == &o; });
}

// --- hit testing ---------------------------------------------------------------------------

SceneObject* UiEventSystem::raycast(Vec2 p, bool fresh) {
    // The public queries pass fresh, as they can be called after game code has moved things; the
    // pointer handlers rely on stale_ to save a layout per event.
    if (fresh || stale_) {
        collect(&scratch_, false);
        stale_ = false;
    }
    for (auto it = scratch_.rbegin(); it != scratch_.rend(); ++it) {
        Vec2 local;
        // The point is taken back into the widget's own units, so the rectangle test also holds
        // for turned and scaled widgets.
        if (!it->placed.world.inverseXY(p, local) || !it->placed.rect.contains(local)) continue;
        if (!it->graphic->acceptsHit(local, it->placed.rect)) continue;
        // Filters get the screen point, while acceptsHit above gets the local one.
        if (!filtersAccept(it->object, p)) continue;
        return it->object;
    }
    return nullptr;
}

// Searches upward from the object itself and passes over disabled components; a null start gives
// null.
SceneObject* UiEventSystem::findHandler(SceneObject* from, PointerEventKind kind) {
    for (SceneObject* o = from; o; o = o->parent())
        for (auto& c : o->components())
            if (auto* h = dynamic_cast<PointerHandler*>(c.get()); h && c->isActiveAndEnabled() && h->handlesPointer(kind))
                return o;
    return nullptr;
}

void UiEventSystem::deliver(SceneObject* obj, PointerEventKind kind, const PointerEventData& data) {
    if (!obj) return;
    // Handlers are gathered first because a call may add, remove or destroy components. Each Ref
    // is checked again before its call, so a component that an earlier handler destroyed or
    // disabled is skipped.
    std::vector<std::pair<Ref<Component>, PointerHandler*>> targets;
    for (auto& c : obj->components())
        if (auto* h = dynamic_cast<PointerHandler*>(c.get()); h && h->handlesPointer(kind)) targets.emplace_back(c.get(), h);
    for (auto& [ref, h] : targets)
        if (Component* c = ref.get(); c && c->isActiveAndEnabled())
            if (h->onPointerEvent(kind, data)) stale_ = true;
}

SceneObject* UiEventSystem::widgetAt(Vec2 screenPoint) { return raycast(screenPoint, true); }

SceneObject* UiEventSystem::handlerAt(Vec2 screenPoint, PointerEventKind kind) {
    return findHandler(raycast(screenPoint, true), kind);
}

PointerReach UiEventSystem::reach(SceneObject& target) { return reachImpl(target, nullptr); }

PointerReach UiEventSystem::reachAt(SceneObject& target, Vec2 point) { return reachImpl(target, &point); }

// A null point means the target's centre. The checks run from the target's own state to what lies
// over it, and the first that fails supplies the reason.
PointerReach UiEventSystem::reachImpl(SceneObject& target, const Vec2* point) {
    PointerReach r;
    if (!target.activeInHierarchy()) {
        r.reason = "'" + target.path() + "' is inactive";
        return r;
    }
    LaidOut l = ui::layoutChain(target);
    if (!l.canvas) {
        r.reason = "'" + target.path() + "' is not on a canvas";
        return r;
    }
    if (!l.canvas->isActiveAndEnabled()) {
        r.reason = "the canvas of '" + target.path() + "' is disabled";
        return r;
    }
    r.point = point ? *point : l.world.applyXY(l.rect.center());
    // A widget shaped by its hit filter (a ring) may have a hole at its centre: aim at the first of
    // a few points on its shape instead, the one above the centre first (where a thumb turns a wheel).
    const Graphic* g = point ? nullptr : target.getComponent<Graphic>();
    if (g && !g->acceptsHit(l.rect.center(), l.rect)) {
        Vec2 c = l.rect.center(), h = l.rect.size * 0.5f;
        // Offsets are fractions of the half size: in a 200 x 200 rectangle centred on the origin
        // the first try is (0, 75). If none is accepted, the centre stays.
        for (Vec2 d : {Vec2{0, 0.75f}, Vec2{0, -0.75f}, Vec2{0.75f, 0}, Vec2{-0.75f, 0}}) {
            Vec2 p{c.x + d.x * h.x, c.y + d.y * h.y};
            if (g->acceptsHit(p, l.rect)) {
                r.point = l.world.applyXY(p);
                break;
            }
        }
    }
    SceneObject* hit = raycast(r.point, true);
    if (!hit) {
        r.reason = "nothing takes the pointer " + (point ? "at " + pointText(r.point) + " on '" + target.path() + "'"
                                                         : "at the centre of '" + target.path() + "' " + pointText(r.point));
        return r;
    }
    // Same preference as in handleDown, so the answer matches what a real press would do.
    SceneObject* handler = findHandler(hit, PointerEventKind::PointerDown);
    if (!handler) handler = findHandler(hit, PointerEventKind::PointerClick);
    // The hit must be the target or a descendant. It then counts as reached unless a handler
    // strictly inside the target would take the event; a handler on the target or above it, or
    // none at all, is fine.
    if (!isInside(hit, &target)) {
        r.covering = hit;
    } else if (handler && handler != &target && isInside(handler, &target)) {
        r.covering = handler; // a control inside the target takes the pointer first
    }
    if (r.covering) {
        r.reason = "'" + target.path() + "' is covered " + (point ? "at " + pointText(r.point) : std::string("at its centre")) +
                   " by '" + r.covering->path() + "'";
        return r;
    }
    r.ok = true;
    return r;
}

// --- pointers ------------------------------------------------------------------------------

void UiEventSystem::pointerDown(int id, Vec2 pos, int button) { queue_.push_back({Queued::Type::Down, id, pos, button}); }
void UiEventSystem::pointerMove(int id, Vec2 pos) { queue_.push_back({Queued::Type::Move, id, pos, 0}); }
void UiEventSystem::pointerUp(int id, Vec2 pos) { queue_.push_back({Queued::Type::Up, id, pos, 0}); }

// Layout comes first, even with an empty queue, so that Transforms are up to date and the events
// are tested against this frame's positions.
void UiEventSystem::beginFrame(float) {
    collect(&scratch_, false);
    stale_ = false;
    dispatchPending();
    stale_ = true; // game code runs before the next look
}

void UiEventSystem::dispatchPending() {
    if (queue_.empty()) return;
    // Handlers run with this world as the current one. The previous one is put back afterwards; if
    // there was none, this world stays current.
    World* prev = World::current();
    World::setCurrent(&world_);
    while (!queue_.empty()) {
        // Taken off the queue before it is handled, so a handler that calls dispatchPending does
        // not get the same event again. Events queued by a handler are delivered in this same
        // loop.
        Queued q = queue_.front();
        queue_.pop_front();
        switch (q.type) {
        case Queued::Type::Down: handleDown(q.id, q.pos, q.button); break;
        case Queued::Type::Move: handleMove(q.id, q.pos); break;
        case Queued::Type::Up: handleUp(q.id, q.pos); break;
        }
    }
    World::setCurrent(prev ? prev : &world_);
    stale_ = true; // game code runs before the next look
}

bool UiEventSystem::isPointerDown(int id) const {
    auto it = pointers_.find(id);
    // An entry alone is not enough, since a hovering pointer has one too.
    return it != pointers_.end() && it->second.pressed;
}

int UiEventSystem::pressedCount() const {
    int n = 0;
    for (auto& [id, p] : pointers_) n += p.pressed ? 1 : 0;
    return n;
}

PointerEventData UiEventSystem::makeData(int id, const Pointer& p, Vec2 pos, Vec2 delta, SceneObject* hit) const {
    PointerEventData d;
    d.pointerId = id;
    d.button = p.button;
    d.position = pos;
    d.delta = delta;
    d.pressPosition = p.pressPosition;
    d.hitObject = hit;
    d.pressObject = p.press.get();
    return d;
}

void UiEventSystem::updateHover(Pointer& p, SceneObject* hit, const PointerEventData& data) {
    SceneObject* h = findHandler(hit, PointerEventKind::PointerEnter);
    SceneObject* old = p.hover.get();
    // Moving between two children of the same handler changes nothing and sends no events.
    if (h == old) return;
    p.hover.reset(h);
    if (old) deliver(old, PointerEventKind::PointerExit, data);
    if (h) deliver(h, PointerEventKind::PointerEnter, data);
}

void UiEventSystem::handleDown(int id, Vec2 pos, int button) {
    // The first press gets its up at the last known position. This must come before p is taken,
    // because handleUp erases the entry of a pointer other than the mouse.
    if (isPointerDown(id)) handleUp(id, pointers_[id].position); // a lost up: release first
    Pointer& p = pointers_[id];
    // The mouse keeps its entry between presses, so going from (100, 50) to (104, 50) gives (4,
    // 0). Other pointers start with no movement.
    Vec2 delta = id == kMousePointer ? pos - p.position : Vec2{};
    p.position = pos;
    p.pressPosition = pos;
    p.button = button;
    p.pressed = true;
    SceneObject* hit = raycast(pos, false);
    // Cleared before the data is made, so enter and exit handlers do not see the previous press
    // object.
    p.press.reset();
    PointerEventData data = makeData(id, p, pos, delta, hit);
    updateHover(p, hit, data);
    SceneObject* press = findHandler(hit, PointerEventKind::PointerDown);
    // Lets an object that handles only clicks hold the press, which handleUp needs to fire the
    // click.
    if (!press) press = findHandler(hit, PointerEventKind::PointerClick);
    p.press.reset(press);
    // Looked up on its own, so the drag may go to a different object than the press, such as a
    // parent.
    p.drag.reset(findHandler(hit, PointerEventKind::Drag));
    data.pressObject = press;
    deliver(press, PointerEventKind::PointerDown, data);
}

void UiEventSystem::handleMove(int id, Vec2 pos) {
    Pointer& p = pointers_[id];
    Vec2 delta = pos - p.position;
    p.position = pos;
    SceneObject* hit = raycast(pos, false);
    PointerEventData data = makeData(id, p, pos, delta, hit);
    updateHover(p, hit, data);
    // Goes to the object captured at the down, wherever the pointer is now; any movement other
    // than zero counts.
    if (p.pressed && (delta.x != 0 || delta.y != 0)) deliver(p.drag.get(), PointerEventKind::Drag, data);
    // Without a press or a hover the entry holds nothing of use, but the mouse's is kept for its
    // next delta. p is invalid after the erase.
    if (!p.pressed && id != kMousePointer && !p.hover) pointers_.erase(id);
}

void UiEventSystem::handleUp(int id, Vec2 pos) {
    auto it = pointers_.find(id);
    if (it == pointers_.end() || !it->second.pressed) {
        // A mouse up without a press still updates position and hover; for other pointers it is
        // ignored.
        if (id == kMousePointer) handleMove(id, pos);
        return;
    }
    Pointer& p = it->second;
    Vec2 delta = pos - p.position;
    p.position = pos;
    SceneObject* hit = raycast(pos, false);
    // Made before the press is cleared, so the handlers still see the press object; a handler that
    // asks isPointerDown already gets false.
    PointerEventData data = makeData(id, p, pos, delta, hit);
    SceneObject* press = p.press.get();
    p.pressed = false;
    p.press.reset();
    p.drag.reset();
    deliver(press, PointerEventKind::PointerUp, data);
    // Compares handlers, not graphics: down on a button's label and up on its icon is still a
    // click. An object that took the down but does not handle clicks gets none.
    if (press && findHandler(hit, PointerEventKind::PointerClick) == press) deliver(press, PointerEventKind::PointerClick, data);
    if (id == kMousePointer) {
        updateHover(p, hit, data);
    } else {
        // A finger that lifts leaves the screen.
        if (SceneObject* h = p.hover.get()) deliver(h, PointerEventKind::PointerExit, data);
        pointers_.erase(id);
    }
}

} // namespace sw
