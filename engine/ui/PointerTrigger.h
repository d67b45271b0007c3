// PointerTrigger: a list of entries, each a kind of pointer event with the bindings (scene
// data) and C++ callbacks (added at run time) it runs. It receives every kind of pointer event
// that reaches its object, so nothing behind it gets them.
#pragma once
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiBinding.h"

namespace sw {

struct PointerTriggerEntry {
    SW_RECORD;
    PointerEventKind eventID = PointerEventKind::PointerDown;
    UiEvent callback;
    std::vector<std::function<void(const PointerEventData&)>> handlers;
};

class PointerTrigger : public Component, public PointerHandler {
public:
    std::vector<PointerTriggerEntry> entries;

    /// Appends an entry with one callback.
    PointerTriggerEntry& addEntry(PointerEventKind kind, std::function<void(const PointerEventData&)> fn);

    bool handlesPointer(PointerEventKind) const override { return true; }
    bool onPointerEvent(PointerEventKind kind, const PointerEventData& data) override;
};

} // namespace sw
