// Weak handles. Game code never owns scene objects or components; it holds Ref<T>, which reads
// as empty once its target is destroyed ("a destroyed object counts as none").
#pragma once
#include <memory>
#include <type_traits>

namespace sw {

struct LifeToken {
    bool alive = true;
};

/// Base of everything a Ref can point at.
class Object {
public:
    Object() : life_(std::make_shared<LifeToken>()) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { life_->alive = false; }
    const std::shared_ptr<LifeToken>& lifeToken() const { return life_; }
    /// Stable id for the process's lifetime (used in diagnostics and hashing).
    uint64_t instanceId() const { return reinterpret_cast<uintptr_t>(life_.get()); }

private:
    std::shared_ptr<LifeToken> life_;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) { reset(p); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) { reset(o.get()); }

    void reset(T* p = nullptr) {
        ptr_ = p;
        if (p)
            token_ = static_cast<const Object*>(p)->lifeToken();
        else
            token_.reset();
    }
    T* get() const {
        if (!ptr_) return nullptr;
        auto t = token_.lock();
        return (t && t->alive) ? ptr_ : nullptr;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }

private:
    T* ptr_ = nullptr;
    std::weak_ptr<LifeToken> token_;
};

} // namespace sw
