// Component: the unit of behaviour attached to a scene object. The engine calls its hooks in the
// lifecycle order: created (awake), enabled, first frame (start), per frame, after frame, physics
// step, contact/trigger callbacks, disabled, destroyed, application quit.
#pragma once
#include <concepts>
#include <type_traits>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"

namespace sw {

class Collider;
struct Collision;
struct TypeInfo;

/// The per-frame hooks. The frame loop visits a component in a phase only when its class
/// overrides that phase's hook, so an inert component costs nothing per frame.
enum class FramePhase : uint8_t { FixedUpdate,
                                  Update,
                                  LateUpdate,
                                  OnGUI };
inline constexpr int kFramePhaseCount = 4;
constexpr uint8_t phaseBit(FramePhase p) { return static_cast<uint8_t>(1u << static_cast<unsigned>(p)); }
inline constexpr uint8_t kAllFramePhases = (1u << kFramePhaseCount) - 1;

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    SceneObject& gameObject() const { return *owner_; }
    Transform& transform() const { return owner_->transform(); }
    World& world() const { return owner_->world(); }
    const std::string& name() const { return owner_->name(); }
    const std::string& tag() const { return owner_->tag(); }
    bool compareTag(std::string_view t) const { return owner_->compareTag(t); }

    bool enabled() const { return enabled_; }
    void setEnabled(bool e);
    bool isActiveAndEnabled() const { return enabled_ && owner_ && owner_->activeInHierarchy(); }

    template <class T>
    T* getComponent() const { return owner_->getComponent<T>(); }
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        return owner_->getComponentInChildren<T>(includeInactive);
    }

    /// Creates a component of type T knowing which frame phases T overrides (addComponent and
    /// the type registry's factories create through this).
    template <class T>
    static std::unique_ptr<T> make();
    /// The frame phases this component's class overrides (all of them when not made by make()).
    uint8_t framePhases() const { return phases_; }

    /// Registered type (nullptr for unregistered test components).
    const TypeInfo* typeInfo() const { return type_; }
    std::string typeName() const;

    // --- lifecycle hooks ---
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void fixedUpdate() {}
    virtual void onGUI() {}
    virtual void onDestroy() {}
    virtual void onApplicationQuit() {}
    virtual void onCollisionEnter(const Collision&) {}
    virtual void onTriggerEnter(Collider&) {}
    virtual void onTriggerStay(Collider&) {}
    virtual void onTriggerExit(Collider&) {}

    // --- routines and delayed calls ---
    /// Runs the routine now up to its first suspension; it then resumes each frame it is due.
    void startRoutine(Routine r);
    void stopAllRoutines();
    /// Delayed call of a registered no-argument method by name, in scaled time.
    void invoke(std::string_view method, float delay);
    void invokeRepeating(std::string_view method, float delay, float rate);
    void cancelInvoke();
    void cancelInvoke(std::string_view method);
    bool isInvoking(std::string_view method) const;

private:
    friend class SceneObject;
    friend class World;
    SceneObject* owner_ = nullptr;
    const TypeInfo* type_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool isEnabledNow_ = false; ///< onEnable ran and onDisable did not yet
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyed_ = false;
    uint8_t phases_ = kAllFramePhases;
    uint64_t routineEpoch_ = 0; ///< bumped to end every routine started before
};

namespace component_detail {
/// True when T's hook is still Component's own: `&T::hook` then names a member of Component.
/// An override anywhere between (public, protected or private) makes it false.
template <class T>
concept InheritsFixedUpdate = requires {
    { &T::fixedUpdate } -> std::same_as<void (Component::*)()>;
};
template <class T>
concept InheritsUpdate = requires {
    { &T::update } -> std::same_as<void (Component::*)()>;
};
template <class T>
concept InheritsLateUpdate = requires {
    { &T::lateUpdate } -> std::same_as<void (Component::*)()>;
};
template <class T>
concept InheritsOnGUI = requires {
    { &T::onGUI } -> std::same_as<void (Component::*)()>;
};
} // namespace component_detail

/// The frame phases whose hooks T overrides.
template <class T>
constexpr uint8_t framePhasesOf() {
    using namespace component_detail;
    uint8_t m = 0;
    if (!InheritsFixedUpdate<T>) m |= phaseBit(FramePhase::FixedUpdate);
    if (!InheritsUpdate<T>) m |= phaseBit(FramePhase::Update);
    if (!InheritsLateUpdate<T>) m |= phaseBit(FramePhase::LateUpdate);
    if (!InheritsOnGUI<T>) m |= phaseBit(FramePhase::OnGUI);
    return m;
}

template <class T>
std::unique_ptr<T> Component::make() {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>();
    static_cast<Component&>(*c).phases_ = framePhasesOf<T>();
    return c;
}

/// What a contact callback reports about the other body.
struct Collision {
    SceneObject* gameObject = nullptr; ///< the other object
    Collider* collider = nullptr;      ///< the other collider
    Vec3 point{};
    Vec3 normal{};
    Vec3 relativeVelocity{};
};

} // namespace sw
