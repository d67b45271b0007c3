/*
 * Keeps the object tree and hands every change in it to the world. Each object is owned by one
 * list, its parent's children or its scene's roots, so attaching and detaching move that pointer,
 * while the parent and scene links are plain back pointers. An object without a scene, such as one
 * the loader is still building, runs no lifecycle here. Once it has a scene, changes to activity,
 * parent or components reach World, which enables or disables what is affected.
 */
#include "engine/core/SceneObject.h"

#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace sw {

SceneObject::SceneObject(World& world, std::string name)
    : name_(std::move(name)), world_(&world), transform_(*this) {}

SceneObject::~SceneObject() = default;

bool SceneObject::isDead(const Component& c) { return c.destroyed_; }

void SceneObject::setTag(std::string t) {
    tag_ = std::move(t);
    // An object in no scene is not in the tag index, so only a change inside a scene makes it
    // stale.
    if (scene_) world_->tagChanged();
}

bool SceneObject::activeInHierarchy() const {
    for (const SceneObject* o = this; o; o = o->parent_)
        if (!o->activeSelf_) return false;
    return true;
}

void SceneObject::setActive(bool active) {
    if (active == activeSelf_) return;
    // Taken before the flag changes: the world compares it with the new state and does nothing
    // when, say, an ancestor is inactive and the subtree stays off either way.
    bool was = activeInHierarchy();
    activeSelf_ = active;
    if (scene_) {
        world_->hierarchyChanged();
        world_->onActiveChanged(*this, was);
    }
}

SceneObject* SceneObject::child(int index) const {
    if (index < 0 || index >= static_cast<int>(children_.size())) return nullptr;
    return children_[static_cast<size_t>(index)].get();
}

// For "A/B" the first turn finds the child A, the second finds B under it. The first live match
// wins at each level, with no stepping back to a later twin, and an empty path gives nullptr.
SceneObject* SceneObject::findChild(std::string_view path) const {
    const SceneObject* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const SceneObject* next = nullptr;
        for (auto& c : cur->children_)
            if (c->name_ == part && !c->pendingDestroy_) {
                next = c.get();
                break;
            }
        if (!next) return nullptr;
        cur = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return cur == this ? nullptr : const_cast<SceneObject*>(cur);
}

void SceneObject::setParent(SceneObject* newParent, bool keepWorldPose) {
    if (newParent == parent_) return;
    for (SceneObject* p = newParent; p; p = p->parent_)
        if (p == this) return; // would make a cycle
    // Read while the old parent is still linked, because the transform works out its world pose
    // through parent_. Scale is not kept.
    Vec3 pos = transform_.position();
    Quat rot = transform_.rotation();
    bool was = activeInHierarchy();
    std::unique_ptr<SceneObject> self;
    if (parent_) {
        auto& v = parent_->children_;
        for (auto it = v.begin(); it != v.end(); ++it)
            if (it->get() == this) {
                self = std::move(*it);
                v.erase(it);
                break;
            }
    } else if (scene_) {
        self = scene_->detachRoot(this);
    }
    if (!self) return;
    parent_ = newParent;
    if (newParent) {
        Scene* target = newParent->scene_;
        // Every descendant carries its own scene pointer, so the whole subtree is updated.
        std::function<void(SceneObject&)> setScene = [&](SceneObject& o) {
            o.scene_ = target;
            for (auto& c : o.children_) setScene(*c);
        };
        setScene(*this);
        newParent->children_.push_back(std::move(self));
    } else if (scene_) {
        scene_->roots_.push_back(std::move(self));
    }
    if (keepWorldPose) {
        transform_.setPosition(pos);
        transform_.setRotation(rot);
    }
    world_->hierarchyChanged(); // the scene order changed
    if (scene_) world_->onActiveChanged(*this, was);
}

int SceneObject::siblingIndex() const {
    const auto& v = parent_ ? parent_->children_ : (scene_ ? scene_->roots_ : children_);
    for (size_t i = 0; i < v.size(); ++i)
        if (v[i].get() == this) return static_cast<int>(i);
    return 0;
}

std::string SceneObject::path() const {
    return parent_ ? parent_->path() + "/" + name_ : name_;
}

Component* SceneObject::attachComponent(std::unique_ptr<Component> c, bool runLifecycle) {
    c->owner_ = this;
    Component* raw = c.get();
    components_.push_back(std::move(c));
    if (scene_) world_->hierarchyChanged();
    // With runLifecycle false, or on an inactive object, the component only joins the list;
    // World::runLifecycle wakes it when the object becomes active.
    if (runLifecycle && scene_ && activeInHierarchy() && !pendingDestroy_) {
        if (!raw->awoken_) {
            raw->awoken_ = true;
            raw->awake();
        }
        // Everything is tested again because awake() may have disabled the component or
        // deactivated its object.
        if (raw->enabled_ && !raw->destroyed_ && activeInHierarchy()) world_->setComponentEnabled(*raw, true);
    }
    return raw;
}

SceneObject* Scene::findRoot(std::string_view name) const {
    for (auto& r : roots_)
        if (r->name() == name && !r->pendingDestroy()) return r.get();
    return nullptr;
}

SceneObject* Scene::addRoot(std::unique_ptr<SceneObject> obj) {
    // The scene pointers are set through the whole subtree here; detachRoot leaves them as they
    // were, so a detached object must be given a new place.
    std::function<void(SceneObject&)> setScene = [&](SceneObject& o) {
        o.scene_ = this;
        for (auto& c : o.children_) setScene(*c);
    };
    setScene(*obj);
    obj->parent_ = nullptr;
    obj->world_->hierarchyChanged();
    roots_.push_back(std::move(obj));
    return roots_.back().get();
}

std::unique_ptr<SceneObject> Scene::detachRoot(SceneObject* obj) {
    for (auto it = roots_.begin(); it != roots_.end(); ++it)
        if (it->get() == obj) {
            auto p = std::move(*it);
            roots_.erase(it);
            p->world_->hierarchyChanged();
            return p;
        }
    return nullptr;
}

} // namespace sw
