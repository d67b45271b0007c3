/*
 * Runs the entries whose kind matches the event, in list order: first an entry's scene bindings
 * and listeners, then its C++ handlers.
 */
#include "engine/ui/PointerTrigger.h"

namespace sw {

// The returned reference is valid until entries next grows or is replaced.
PointerTriggerEntry& PointerTrigger::addEntry(PointerEventKind kind, std::function<void(const PointerEventData&)> fn) {
    PointerTriggerEntry e;
    e.eventID = kind;
    if (fn) e.handlers.push_back(std::move(fn));
    entries.push_back(std::move(e));
    return entries.back();
}

bool PointerTrigger::onPointerEvent(PointerEventKind kind, const PointerEventData& data) {
    // Becomes empty when a callback destroys this component; no member may be touched after that.
    Ref<Component> self(this);
    bool ran = false;
    // By index and re-checked: a callback may add entries or destroy this object.
    for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].eventID != kind) continue;
        ran = ran || !entries[i].callback.bindings().empty() || entries[i].callback.listenerCount() > 0 || !entries[i].handlers.empty();
        entries[i].callback.invoke();
        if (!self) return true;
        // A copy, since a handler that adds entries can move the vector being walked.
        auto handlers = entries[i].handlers;
        for (auto& fn : handlers) {
            fn(data);
            if (!self) return true;
        }
    }
    return ran;
}

} // namespace sw
