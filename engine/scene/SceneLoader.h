// Scene and template files (JSON) -> scene objects. A bad file never half-loads: every error
// names the file, the JSON path and what is wrong, and nothing of the file is kept.
#pragma once
#include <memory>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Scene.h"

namespace sw {

class World;

struct SceneError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class SceneLoader {
public:
    /// Reads and parses a JSON file. Throws SceneError "FILE:LINE:COL: not JSON: ...".
    static nlohmann::json parseFile(const std::string& path);
    /// Parses text (fuzzing and tests). Throws SceneError.
    static nlohmann::json parseText(const std::string& text, const std::string& fileName);
    /// Builds a scene from its parsed file; lifecycles do not run yet. Throws SceneError.
    static std::unique_ptr<Scene> build(World& world, const nlohmann::json& doc, const std::string& file,
                                        int buildIndex);
    /// Builds a template's object (data/templates/NAME.json). Throws SceneError.
    static std::unique_ptr<SceneObject> buildTemplate(World& world, std::string_view name);
    /// Drops cached template files (tests that write templates).
    static void clearTemplateCache();
};

} // namespace sw
