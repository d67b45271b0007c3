/*
 * Flips the state on a click, matches the checkmark to it and tells the listeners of a change.
 */
#include "engine/ui/Toggle.h"

#include "engine/core/SceneObject.h"

namespace sw {

void Toggle::setIsOn(bool on) {
    bool changed = on != isOn_;
    isOn_ = on;
    if (SceneObject* c = checkmark.get()) c->setActive(on);
    if (changed) {
        auto ls = listeners_;
        for (auto& fn : ls) fn(on);
    }
}

void Toggle::awake() {
    if (SceneObject* c = checkmark.get()) c->setActive(isOn_);
}

// Drags are left for a parent to handle; the other kinds stop here, though a click alone acts.
bool Toggle::handlesPointer(PointerEventKind kind) const { return kind != PointerEventKind::Drag; }

bool Toggle::onPointerEvent(PointerEventKind kind, const PointerEventData&) {
    if (kind != PointerEventKind::PointerClick || !interactable || !isActiveAndEnabled()) return false;
    setIsOn(!isOn_);
    return true;
}

} // namespace sw
