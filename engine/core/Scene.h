// Scene: the root objects of one loaded scene file (or the persistent scene that keeps objects
// across loads).
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"

namespace sw {

class Scene {
public:
    Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    const std::vector<std::unique_ptr<SceneObject>>& roots() const { return roots_; }
    SceneObject* findRoot(std::string_view name) const;
    /// Adds a root object (takes ownership).
    SceneObject* addRoot(std::unique_ptr<SceneObject> obj);
    std::unique_ptr<SceneObject> detachRoot(SceneObject* obj);

private:
    friend class World;
    friend class SceneObject;
    std::string name_;
    int buildIndex_;
    std::vector<std::unique_ptr<SceneObject>> roots_;
};

} // namespace sw
