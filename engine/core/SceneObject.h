// SceneObject: a named, tagged node of a scene with a transform, ordered children and components.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace sw {

class Component;
class Scene;
class World;

class SceneObject : public Object {
public:
    SceneObject(World& world, std::string name);
    ~SceneObject() override;

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string t);
    bool compareTag(std::string_view t) const { return tag_ == t; }
    /// 0..31: cameras draw the layers their culling mask holds (map markers sit on their own).
    int layer() const { return layer_; }
    void setLayer(int l) { layer_ = l; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    /// Activation enables the subtree's components at once; deactivation disables them at once.
    void setActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    World& world() const { return *world_; }
    Scene* scene() const { return scene_; }

    SceneObject* parent() const { return parent_; }
    const std::vector<std::unique_ptr<SceneObject>>& children() const { return children_; }
    SceneObject* child(int index) const;
    /// Direct child by name; "a/b" descends.
    SceneObject* findChild(std::string_view path) const;
    /// Reparent, keeping the world pose. nullptr makes it a root of its scene.
    void setParent(SceneObject* newParent, bool keepWorldPose = true);
    int siblingIndex() const;
    /// Path from the scene root, "A/B/C".
    std::string path() const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    /// Creates a component of a registered or plain type; it is created (and enabled if the object
    /// is active) at once.
    template <class T>
    T* addComponent() {
        auto c = T::template make<T>(); // Component::make (Component is incomplete here)
        T* raw = c.get();
        attachComponent(std::move(c));
        return raw;
    }
    /// Attach an already constructed component (the scene loader and registry use this).
    Component* attachComponent(std::unique_ptr<Component> c, bool runLifecycle = true);

    template <class T>
    T* getComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !isDead(*c)) return t;
        return nullptr;
    }
    /// The first live component of type T for which pred holds (no list is built).
    template <class T, class F>
    T* getComponentWhere(F&& pred) const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !isDead(*c) && pred(*t)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !isDead(*c)) out.push_back(t);
        return out;
    }
    /// Depth first, this object first. Inactive objects only when asked.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (auto* t = getComponent<T>()) return t;
        for (auto& ch : children_)
            if (auto* t = ch->getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        collect<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* getComponentInParent() const {
        for (const SceneObject* o = this; o; o = o->parent_)
            if (auto* t = o->getComponent<T>()) return t;
        return nullptr;
    }

    /// Loader use: sets the flag without running lifecycles (the object is in no scene yet).
    void initActive(bool a) { activeSelf_ = a; }
    /// Loader use: appends a child that is in no scene yet.
    SceneObject* adoptChild(std::unique_ptr<SceneObject> c) {
        c->parent_ = this;
        children_.push_back(std::move(c));
        return children_.back().get();
    }

    /// Marked for destruction at the end of the frame.
    bool pendingDestroy() const { return pendingDestroy_; }

private:
    friend class World;
    friend class Scene;
    template <class T>
    void collect(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !isDead(*c)) out.push_back(t);
        for (auto& ch : children_) ch->template collect<T>(out, includeInactive);
    }
    static bool isDead(const Component& c);

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool pendingDestroy_ = false;
    SceneObject* parent_ = nullptr;
    Scene* scene_ = nullptr;
    World* world_;
    std::vector<std::unique_ptr<SceneObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Transform transform_;
};

} // namespace sw
