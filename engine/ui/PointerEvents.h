// What pointer handlers receive, and the two hooks a component can implement to take part in
// pointer handling: receiving events (PointerHandler) and vetoing hits (PointerHitFilter).
#pragma once
#include "engine/core/Math.h"
#include "engine/ui/UiEnums.h"

namespace sw {

class SceneObject;

struct PointerEventData {
    int pointerId = 0; ///< touches 0, 1, ...; the mouse is UiEventSystem::kMousePointer
    int button = 0;    ///< mouse button (0 left); touches are 0
    Vec2 position{};   ///< screen pixels, origin bottom-left, y up
    Vec2 delta{};      ///< movement since this pointer's previous event
    Vec2 pressPosition{};
    /// Valid during the call only: the topmost widget under the pointer now, and the object
    /// that received the pointer down (or none).
    SceneObject* hitObject = nullptr;
    SceneObject* pressObject = nullptr;
};

/// A component that receives pointer events. Events bubble from the widget hit up through its
/// parents to the first object with an enabled handler for that kind of event.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual bool handlesPointer(PointerEventKind kind) const = 0;
    /// Returns true when it ran anything that may have changed the widgets (game code, a value),
    /// so the next pointer event of the frame looks at the screen afresh.
    virtual bool onPointerEvent(PointerEventKind kind, const PointerEventData& data) = 0;
};

/// A component on a widget (or one of its parents) that may refuse a hit at a screen point.
class PointerHitFilter {
public:
    virtual ~PointerHitFilter() = default;
    virtual bool isRaycastLocationValid(Vec2 screenPoint) const = 0;
};

} // namespace sw
