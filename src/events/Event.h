// A multicast callback with handler identity (target, method): attach appends, detach removes
// the last equal entry, a raise calls the handlers held when it began, in attach order.
#pragma once
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"

namespace sw {

/// What every event shares: its name and how often it was raised (scripts count raises).
class EventBase {
public:
    explicit EventBase(const char* name);
    virtual ~EventBase();
    EventBase(const EventBase&) = delete;
    EventBase& operator=(const EventBase&) = delete;
    const char* name() const { return name_; }
    uint64_t raiseCount() const { return raises_; }
    virtual size_t handlerCount() const = 0;
    virtual void clearHandlers() = 0;
    /// Every event of the process, in declaration order.
    static const std::vector<EventBase*>& all();
    static EventBase* find(std::string_view name);
    /// Called after every raise of any event (scripts wait for events with it).
    static void setRaiseObserver(std::function<void(const EventBase&)> fn);

protected:
    void noteRaise();

private:
    const char* name_;
    uint64_t raises_ = 0;
};

template <class... Args>
class Event : public EventBase {
public:
    using EventBase::EventBase;

    template <class T>
    void add(T* target, void (T::*method)(Args...)) {
        Entry e;
        e.target = target;
        e.method = methodKey(method);
        if constexpr (std::is_base_of_v<Object, T>) {
            e.life = static_cast<Object*>(target)->lifeToken();
            e.tracked = true;
        }
        e.fn = [target, method](Args... a) { (target->*method)(a...); };
        list_.push_back(std::move(e));
    }
    template <class T>
    void remove(T* target, void (T::*method)(Args...)) {
        auto key = methodKey(method);
        for (auto it = list_.rbegin(); it != list_.rend(); ++it)
            if (it->target == target && it->method == key) {
                list_.erase(std::next(it).base());
                return;
            }
    }
    /// Calls the handlers held at the moment of the raise; one whose component has gone since
    /// (destroyed mid-raise) is skipped.
    void raise(Args... args) {
        noteRaise();
        if (list_.empty()) return;
        std::vector<Entry> snapshot = list_;
        for (auto& e : snapshot) {
            if (e.tracked) {
                auto t = e.life.lock();
                if (!t || !t->alive) continue;
            }
            e.fn(args...);
        }
    }
    size_t handlerCount() const override { return list_.size(); }
    void clearHandlers() override { list_.clear(); }

private:
    using Key = std::array<unsigned char, 2 * sizeof(void*)>;
    template <class M>
    static Key methodKey(M m) {
        static_assert(sizeof(M) <= sizeof(Key));
        Key k{};
        std::memcpy(k.data(), &m, sizeof(M));
        return k;
    }
    struct Entry {
        const void* target = nullptr;
        Key method{};
        std::weak_ptr<LifeToken> life;
        std::function<void(Args...)> fn;
        bool tracked = false;
    };
    std::vector<Entry> list_;
};

} // namespace sw
