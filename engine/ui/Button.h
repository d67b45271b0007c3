// Button: fires onClick when a pointer goes down and comes up on it (the up over the same
// button). A button that is not interactable still takes the pointer but does nothing.
#pragma once
#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiBinding.h"

namespace sw {

class Button : public Component, public PointerHandler {
public:
    bool interactable = true;
    UiEvent onClick;

    /// A pointer holds the button down.
    bool isPressed() const { return pressCount_ > 0; }
    bool isHovered() const { return hoverCount_ > 0; }
    void Click() { click(); } ///< for bindings and scripts
    /// What a click does, from code: fires onClick when interactable and active (then true).
    bool click();

    bool handlesPointer(PointerEventKind kind) const override;
    bool onPointerEvent(PointerEventKind kind, const PointerEventData& data) override;
    void onDisable() override;

private:
    int pressCount_ = 0;
    int hoverCount_ = 0;
};

} // namespace sw
