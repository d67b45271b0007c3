/*
 * Keeps the process-wide list of events and the one raise observer: construction lists an event,
 * destruction takes it out, and Event::raise reports through noteRaise before it calls the
 * handlers.
 */
#include "src/events/Event.h"

namespace sw {

namespace {
// A function-local static is built on the first call, so events constructed during static
// initialization in other translation units can register.
std::vector<EventBase*>& registry() {
    static std::vector<EventBase*> r;
    return r;
}
std::function<void(const EventBase&)>& observer() {
    static std::function<void(const EventBase&)> o;
    return o;
}
} // namespace

EventBase::EventBase(const char* name) : name_(name) { registry().push_back(this); }

EventBase::~EventBase() { std::erase(registry(), this); }

const std::vector<EventBase*>& EventBase::all() { return registry(); }

EventBase* EventBase::find(std::string_view name) {
    for (EventBase* e : registry())
        if (name == e->name_) return e;
    return nullptr;
}

void EventBase::setRaiseObserver(std::function<void(const EventBase&)> fn) { observer() = std::move(fn); }

void EventBase::noteRaise() {
    ++raises_;
    if (observer()) observer()(*this);
}

} // namespace sw
