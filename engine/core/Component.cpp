/*
 * Forwards enable changes, routines and delayed calls to the component's World, which does the
 * scheduling. They reach it through the owner, so the component must be attached first; of these
 * only setEnabled tests for that.
 */
#include "engine/core/Component.h"

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"

namespace sw {

void Component::setEnabled(bool e) {
    if (e == enabled_) return;
    enabled_ = e;
    // Before awake, or on an inactive object, only the flag changes and the world is not told.
    if (owner_ && owner_->scene() && owner_->activeInHierarchy() && awoken_) world().setComponentEnabled(*this, e);
}

std::string Component::typeName() const {
    const TypeInfo* t = TypeRegistry::instance().typeOf(*this);
    return t ? t->name : std::string(typeid(*this).name());
}

void Component::startRoutine(Routine r) { world().startRoutine(*this, std::move(r)); }
void Component::stopAllRoutines() { world().stopAllRoutines(*this); }
// Shares scheduleInvoke with invokeRepeating; the negative rate stands for a single call.
void Component::invoke(std::string_view method, float delay) { world().scheduleInvoke(*this, method, delay, -1.0f); }
void Component::invokeRepeating(std::string_view method, float delay, float rate) {
    world().scheduleInvoke(*this, method, delay, rate);
}
void Component::cancelInvoke() { world().cancelInvokes(*this, ""); }
void Component::cancelInvoke(std::string_view method) { world().cancelInvokes(*this, method); }
bool Component::isInvoking(std::string_view method) const { return world().isInvoking(*this, method); }

} // namespace sw
