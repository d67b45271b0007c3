/*
 * Counts presses and hovers from pointer events, and sends a pointer click through the same
 * click() that code calls.
 */
#include "engine/ui/Button.h"

namespace sw {

bool Button::handlesPointer(PointerEventKind kind) const { return kind != PointerEventKind::Drag; }

bool Button::onPointerEvent(PointerEventKind kind, const PointerEventData&) {
    switch (kind) {
    case PointerEventKind::PointerDown: ++pressCount_; break;
    // Stops at 0 because onDisable clears the count while a pointer may still be down; a later
    // release would otherwise reach -1.
    case PointerEventKind::PointerUp: pressCount_ = pressCount_ > 0 ? pressCount_ - 1 : 0; break;
    case PointerEventKind::PointerEnter: ++hoverCount_; break;
    case PointerEventKind::PointerExit: hoverCount_ = hoverCount_ > 0 ? hoverCount_ - 1 : 0; break;
    case PointerEventKind::PointerClick: return click();
    case PointerEventKind::Drag: break;
    }
    return false;
}

bool Button::click() {
    if (!interactable || !isActiveAndEnabled()) return false;
    onClick.invoke();
    return true;
}

void Button::onDisable() {
    pressCount_ = 0;
    hoverCount_ = 0;
}

} // namespace sw
