/*
 * Keeps the value within its range and mirrors it in the anchors of the fill and handle. Code and
 * pointer input both end in set, which clamps, rounds, stores, updates the visuals and then calls
 * the listeners if the value changed.
 */
#include "engine/ui/Slider.h"

namespace sw {

float Slider::normalizedValue() const {
    // An empty range has no span to divide by, so it counts as 0.
    if (maxValue == minValue) return 0.0f;
    return mathf::inverseLerp(minValue, maxValue, value_);
}

void Slider::setNormalizedValue(float n) { setValue(mathf::lerpUnclamped(minValue, maxValue, mathf::clamp01(n))); }

void Slider::setValue(float v) { set(v, true); }

bool Slider::set(float v, bool notify) {
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = mathf::clamp(v, lo, hi);
    if (wholeNumbers) v = mathf::round(v);
    bool changed = v != value_;
    value_ = v;
    updateVisuals();
    if (changed && notify) {
        // Walks a copy, because a listener may add another and reallocate the vector.
        auto ls = listeners_;
        for (auto& fn : ls) fn(v);
    }
    return changed;
}

void Slider::updateVisuals() {
    float n = normalizedValue();
    if (RectLayout* f = fillRect.get()) {
        f->anchorMin.x = 0.0f;
        f->anchorMax.x = n;
    }
    if (RectLayout* h = handleRect.get()) {
        h->anchorMin.x = n;
        h->anchorMax.x = n;
    }
}

// Brings the starting value into range and places the visuals without calling listeners.
void Slider::awake() { set(value_, false); }

bool Slider::handlesPointer(PointerEventKind kind) const {
    return kind == PointerEventKind::PointerDown || kind == PointerEventKind::Drag || kind == PointerEventKind::PointerUp;
}

bool Slider::onPointerEvent(PointerEventKind kind, const PointerEventData& data) {
    if (!interactable || kind == PointerEventKind::PointerUp) return false;
    auto* layout = getComponent<RectLayout>();
    if (!layout) return false;
    Vec2 local;
    if (!layout->screenPointToLocalPoint(data.position, local)) return false;
    LocalRect r = layout->rect();
    if (r.size.x <= 0) return false;
    float n = mathf::clamp01((local.x - r.min.x) / r.size.x);
    // With a range of 0..10 and a rectangle 200 wide starting at x -100, a press at local x 40
    // gives n = 0.7 and the value 7.
    return set(mathf::lerpUnclamped(minValue, maxValue, n), true);
}

} // namespace sw
