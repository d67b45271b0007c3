// Slider: a value between a minimum and a maximum, shown by stretching a fill rectangle and
// moving a handle, and set by pressing or dragging a pointer along it (left to right).
#pragma once
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectLayout.h"

namespace sw {

class Slider : public Component, public PointerHandler {
public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    bool interactable = true;
    Ref<RectLayout> fillRect;   ///< optional: its anchorMax.x follows the value
    Ref<RectLayout> handleRect; ///< optional: its anchors' x follow the value

    float value() const { return value_; }
    /// Clamped to min..max (rounded with wholeNumbers); listeners hear a change.
    void setValue(float v);
    /// 0..1 across the range.
    float normalizedValue() const;
    void setNormalizedValue(float n);
    void addListener(std::function<void(float)> fn) { listeners_.push_back(std::move(fn)); }

    void awake() override;
    bool handlesPointer(PointerEventKind kind) const override;
    bool onPointerEvent(PointerEventKind kind, const PointerEventData& data) override;

private:
    friend void registerUiTypes();
    bool set(float v, bool notify);
    void updateVisuals();
    float value_ = 0.0f;
    std::vector<std::function<void(float)>> listeners_;
};

} // namespace sw
