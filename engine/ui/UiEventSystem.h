// UiEventSystem: hands pointers to widgets. The window or a play script reports pointer down,
// move and up (several pointers at once, by id); the events are queued and delivered at the
// start of the next frame, in the order they came.
//
// Who gets a pointer: the topmost graphic under it that takes the pointer (raycastTarget,
// inside its rectangle, passing its alpha filter and any PointerHitFilter on it or its parents).
// Canvases with a higher sort order are on top, then later objects in the hierarchy (a child
// above its parent, a later sibling above an earlier one). From that graphic the event goes up
// to the first object with a handler for it. Drag and up go to what took the down; a click
// fires on up when the pointer comes up over the same handler.
//
// It also gives the laid-out widgets in drawing order, for the window to draw.
#pragma once
#include <deque>
#include <map>
#include <unordered_map>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiGeometry.h"

namespace sw {

class Canvas;
class RectLayout;

/// One graphic to draw, in drawing order.
struct UiDrawItem {
    const Graphic* graphic = nullptr; ///< Image, RawImage or Text (see graphic->kind())
    SceneObject* object = nullptr;
    const Canvas* canvas = nullptr;
    Vec3 corners[4];      ///< bottom-left, top-left, top-right, bottom-right, screen px
    float rotation = 0;   ///< degrees counter-clockwise on the screen
    Vec2 size{};          ///< px along the rectangle's own axes
    Vec2 pixelsPerUnit{}; ///< px per layout unit (texts scale their font size by it)
    bool pressed = false; ///< the face of a button or held control a pointer holds down: drawn darker
};

/// Can a pointer at a widget's centre reach it?
struct PointerReach {
    bool ok = false;
    Vec2 point{}; ///< the widget's centre, screen px
    SceneObject* covering = nullptr;
    std::string reason; ///< why not, naming the covering widget's path
};

class UiEventSystem : public Service {
public:
    static constexpr int kMousePointer = -1;

    explicit UiEventSystem(World& world) : world_(world) {}

    // --- sources (window, scripts) ---
    void pointerDown(int pointerId, Vec2 position, int button = 0);
    void pointerMove(int pointerId, Vec2 position);
    void pointerUp(int pointerId, Vec2 position);
    /// Delivers the queued events now (the frame's start does this).
    void dispatchPending();
    size_t pendingCount() const { return queue_.size(); }

    // --- queries ---
    /// The topmost widget taking the pointer at a screen point, or nullptr.
    SceneObject* widgetAt(Vec2 screenPoint);
    /// The object that would receive an event of that kind at a screen point, or nullptr.
    SceneObject* handlerAt(Vec2 screenPoint, PointerEventKind kind);
    /// Whether a pointer at the centre of `target` reaches it (it, or a part of it that hands the
    /// event on to it); otherwise the reason: inactive, not on a canvas, covered by another
    /// widget (named by its path), or nothing there takes the pointer.
    PointerReach reach(SceneObject& target);
    /// The same question for a pointer at a screen point on `target` (a ring, a stick's rim).
    PointerReach reachAt(SceneObject& target, Vec2 point);
    bool isPointerDown(int pointerId) const;
    /// Pointers held down now.
    int pressedCount() const;

    // --- drawing ---
    /// Lays out every active canvas (keeping the widgets' Transforms in step).
    void layout();
    /// Every enabled graphic of the active canvases, laid out, in drawing order.
    std::vector<UiDrawItem> drawList();
    /// Root canvases that are enabled and active, in drawing order.
    std::vector<Canvas*> canvasesInOrder() const;

    // --- engine ---
    void registerCanvas(Canvas* c);
    void unregisterCanvas(Canvas* c);
    /// Enabled layouts and graphics of active objects, so a frame's layout needs no type tests.
    void trackLayout(RectLayout* r, bool on);
    void trackGraphic(Graphic* g, bool on);
    /// The frame's layout (Transforms in step), then the queued pointer events.
    void beginFrame(float) override;

private:
    struct Queued {
        enum class Type { Down,
                          Move,
                          Up } type;
        int id;
        Vec2 pos;
        int button;
    };
    struct Pointer {
        bool pressed = false;
        int button = 0;
        Vec2 position{};
        Vec2 pressPosition{};
        Ref<SceneObject> press; ///< took the down (or, with no down handler, the click)
        Ref<SceneObject> drag;
        Ref<SceneObject> hover; ///< got the last enter
    };
    struct Widgets {
        RectLayout* layout = nullptr;
        std::vector<Graphic*> graphics;
    };
    struct Candidate {
        Graphic* graphic;
        SceneObject* object;
        LaidOut placed;
    };

    bool looksPressed(SceneObject& o) const;
    void handleDown(int id, Vec2 pos, int button);
    void handleMove(int id, Vec2 pos);
    void handleUp(int id, Vec2 pos);
    PointerReach reachImpl(SceneObject& target, const Vec2* point);
    void updateHover(Pointer& p, SceneObject* hit, const PointerEventData& data);
    /// The graphics that could take a pointer, bottom to top.
    void collect(std::vector<Candidate>* out, bool drawAll);
    void visit(SceneObject& obj, const LaidOut& parent, std::vector<Candidate>* out, bool drawAll);
    void visitContent(SceneObject& obj, const LaidOut& me, const Widgets* w, std::vector<Candidate>* out, bool drawAll);
    /// Topmost taker at p; `fresh` lays out anew, otherwise the frame's layout is reused until a
    /// handler may have changed something.
    SceneObject* raycast(Vec2 p, bool fresh);
    static SceneObject* findHandler(SceneObject* from, PointerEventKind kind);
    void deliver(SceneObject* obj, PointerEventKind kind, const PointerEventData& data);
    PointerEventData makeData(int id, const Pointer& p, Vec2 pos, Vec2 delta, SceneObject* hit) const;

    World& world_;
    std::vector<Ref<Canvas>> canvases_;
    std::unordered_map<const SceneObject*, Widgets> widgets_;
    std::deque<Queued> queue_;
    std::map<int, Pointer> pointers_;
    std::vector<Candidate> scratch_; ///< raycast candidates of the last layout
    bool stale_ = true;
};

} // namespace sw
