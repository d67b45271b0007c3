// Toggle: an on/off switch flipped by a click; its checkmark object is active while it is on.
#pragma once
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"

namespace sw {

class Toggle : public Component, public PointerHandler {
public:
    bool interactable = true;
    Ref<SceneObject> checkmark;

    bool isOn() const { return isOn_; }
    void setIsOn(bool on);
    void addListener(std::function<void(bool)> fn) { listeners_.push_back(std::move(fn)); }

    void awake() override;
    bool handlesPointer(PointerEventKind kind) const override;
    bool onPointerEvent(PointerEventKind kind, const PointerEventData& data) override;

private:
    friend void registerUiTypes();
    bool isOn_ = false;
    std::vector<std::function<void(bool)>> listeners_;
};

} // namespace sw
