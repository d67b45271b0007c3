// Component: the unit of behaviour attached to a scene object. The engine calls its hooks in the
// lifecycle order: created (awake), enabled, first frame (start), per frame, after frame, physics
// step, contact/trigger callbacks, disabled, destroyed, application quit.
#pragma once
#include <string>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"

namespace sw {

class Collider;
struct Collision;
struct TypeInfo;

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
    uint64_t routineEpoch_ = 0; ///< bumped to end every routine started before
};

/// What a contact callback reports about the other body.
struct Collision {
    SceneObject* gameObject = nullptr; ///< the other object
    Collider* collider = nullptr;      ///< the other collider
    Vec3 point{};
    Vec3 normal{};
    Vec3 relativeVelocity{};
};

} // namespace sw
