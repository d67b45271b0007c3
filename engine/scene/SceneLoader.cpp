/*
 * Builds scenes and template instances from JSON. The work runs in two phases: a Builder first
 * reads objects recursively, attaching components and setting fields, and then runs the collected
 * fix-ups once the whole tree exists. While reading, the Builder tracks the current file, JSON
 * path and reference base, so an error can say exactly where it arose. Errors inside the Builder
 * travel as PathError or FieldError and leave the loader as SceneError. Parsed template files stay
 * in a cache shared by all builds until it is cleared.
 */
#include "engine/scene/SceneLoader.h"

#include <fstream>
#include <map>
#include <sstream>

#include "engine/core/DataFile.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"

namespace sw {

using json = nlohmann::json;

namespace {

constexpr int kMaxTemplateDepth = 16;

// Carries its own copy of the path, because the PathScope objects cut the shared one back while
// the exception unwinds, before a handler could read it.
struct PathError : std::runtime_error {
    PathError(std::string p, const std::string& what) : std::runtime_error(what), path(std::move(p)) {}
    std::string path;
};

// Must stay a container whose elements do not move: instantiateTemplate() holds a pointer to one
// document while nested templates add others.
std::map<std::string, json>& templateCache() {
    static std::map<std::string, json> cache;
    return cache;
}

// State for one build. The SceneObject pointers in ids and roots do not own anything; the objects
// belong to their parents, the scene or a unique_ptr still being passed up.
struct Builder {
    World& world;
    std::string file;
    LoadContext ctx;
    std::map<std::string, SceneObject*> ids;
    std::vector<SceneObject*> roots; ///< roots of the file being built
    int depth = 0;

    Builder(World& w, std::string f) : world(w), file(std::move(f)) {
        ctx.world = &w;
        ctx.file = file;
        // The callback captures this, so a Builder must not be copied or moved once constructed.
        ctx.resolve = [this](SceneObject* base, const std::string& ref) { return resolve(base, ref); };
    }

    static SceneObject* findUnder(SceneObject* from, std::string_view path) {
        if (path == "." || path.empty()) return from;
        return from->findChild(path);
    }

    // Tries in order: "#id", a path below base, a path from the roots of this build, then the
    // world. An unknown id returns nullptr at once without trying the rest.
    SceneObject* resolve(SceneObject* base, const std::string& ref) {
        if (!ref.empty() && ref[0] == '#') {
            auto it = ids.find(ref.substr(1));
            return it == ids.end() ? nullptr : it->second;
        }
        if (base) {
            // A match below the base wins over a root of the same name, so an instance of a
            // template finds its own parts first.
            if (SceneObject* o = findUnder(base, ref)) return o;
        }
        std::string_view p = ref;
        size_t slash = p.find('/');
        // "Tank/Turret" splits into the root "Tank" and the rest "Turret"; without a slash the
        // root itself is the match.
        std::string_view root = p.substr(0, slash);
        SceneObject* found = nullptr;
        int matches = 0;
        for (SceneObject* r : roots) {
            if (r->name() != root) continue;
            SceneObject* o = slash == std::string_view::npos ? r : r->findChild(p.substr(slash + 1));
            if (o) {
                if (!found) found = o;
                ++matches;
            }
        }
        // Roots may share a name, so a path that fits several of them is an error rather than a
        // silent choice of the first.
        if (matches > 1) throw FieldError("", "ambiguous reference '" + ref + "': " + std::to_string(matches) +
                                                  " objects have that path");
        if (found) return found;
        // Objects kept across loads (persistent scene) can be named too.
        return world.find(ref);
    }

    // The JSON path of the value being read lives in ctx.currentPath (field codecs and fix-ups see
    // the same text); PathScope grows and cuts it, so a string is only built when an error is thrown.
    std::string& path() { return ctx.currentPath; }

    void expectObject(const json& v) {
        if (!v.is_object()) throw PathError(path(), "expected an object, got " + jsonKindName(v));
    }

    static void readVec3(Vec3& out, const json& v, LoadContext& c) { FieldCodec<Vec3>::read(out, v, c); }

    // Keys that are absent leave the transform as it was, so an instance can move a template's
    // object and keep its rotation and scale.
    void readTransform(SceneObject& o, const json& t) {
        expectObject(t);
        for (auto it = t.begin(); it != t.end(); ++it) {
            std::string_view k = it.key();
            detail::PathScope at(path(), k);
            try {
                Vec3 v;
                if (k == "position") {
                    readVec3(v, it.value(), ctx);
                    o.transform().setLocalPosition(v);
                } else if (k == "rotation") {
                    readVec3(v, it.value(), ctx);
                    o.transform().setLocalEulerAngles(v);
                } else if (k == "scale") {
                    readVec3(v, it.value(), ctx);
                    o.transform().setLocalScale(v);
                } else {
                    throw PathError(path(), "unknown transform key '" + it.key() + "' (position, rotation, scale)");
                }
            } catch (const FieldError& e) {
                throw PathError(path() + e.where, e.what());
            }
        }
    }

    /// Sets one field; the path already ends with the field's key.
    void setField(const TypeInfo& info, Component& c, std::string_view key, const json& value) {
        const FieldInfo* f = info.field(key);
        // Fields that exist but cannot be set are reported as unknown too.
        if (!f || !f->settable) throw PathError(path(), "unknown field '" + std::string(key) + "' of " + info.name);
        try {
            f->set(info.fromComponent(&c), value, ctx);
        } catch (const FieldError& e) {
            // The codec knows only the place within the value, so e.where is appended to the path
            // of the field.
            throw PathError(path() + e.where, e.what());
        }
    }

    void readComponent(SceneObject& o, const json& cj) {
        expectObject(cj);
        auto typeIt = cj.find(std::string_view("type"));
        // The type is looked up before the loop because the component must exist before its other
        // keys can be applied, wherever "type" stands among them.
        if (typeIt == cj.end()) throw PathError(path(), "component without \"type\"");
        const TypeInfo* info = nullptr;
        {
            detail::PathScope at(path(), "type");
            const json& tj = *typeIt;
            if (!tj.is_string()) throw PathError(path(), "expected a string, got " + jsonKindName(tj));
            const std::string& type = tj.get_ref<const std::string&>();
            info = TypeRegistry::instance().find(type);
            if (!info || !info->isComponent) throw PathError(path(), "unknown component type '" + type + "'");
            if (!info->factory) throw PathError(path(), "component type '" + type + "' cannot be created");
        }
        Component* raw = o.attachComponent(info->factory(), false);
        for (auto it = cj.begin(); it != cj.end(); ++it) {
            std::string_view k = it.key();
            if (k == "type") continue;
            detail::PathScope at(path(), k);
            if (k == "enabled") {
                if (!it.value().is_boolean()) throw PathError(path(), "expected a boolean, got " + jsonKindName(it.value()));
                raw->setEnabled(it.value().get<bool>());
                continue;
            }
            setField(*info, *raw, k, it.value());
        }
    }

    const std::string& stringValue(const json& v) {
        if (!v.is_string()) throw PathError(path(), "expected a string, got " + jsonKindName(v));
        return v.get_ref<const std::string&>();
    }

    bool boolValue(const json& v) {
        if (!v.is_boolean()) throw PathError(path(), "expected a boolean, got " + jsonKindName(v));
        return v.get<bool>();
    }

    /// Reads an object at the current path.
    std::unique_ptr<SceneObject> readObject(const json& oj, bool templateRoot = false) {
        expectObject(oj);
        const json* tmpl = nullptr;
        const json* overrides = nullptr;
        // A first pass finds the template, since the object has to be created from it before keys
        // such as "name" can change it.
        for (auto it = oj.begin(); it != oj.end(); ++it) {
            std::string_view k = it.key();
            if (k == "template") tmpl = &it.value();
            else if (k == "overrides") overrides = &it.value();
        }
        std::unique_ptr<SceneObject> obj =
            tmpl ? instantiateTemplate(*tmpl) : std::make_unique<SceneObject>(world, "GameObject");
        SceneObject* prevBase = ctx.base;
        // References inside a template are read against the template's own root.
        if (tmpl || templateRoot) ctx.base = obj.get();
        for (auto it = oj.begin(); it != oj.end(); ++it) {
            std::string_view k = it.key();
            const json& v = it.value();
            if (k == "template" || k == "overrides" || k == "comment") continue; // comment: free text for people
            detail::PathScope at(path(), k);
            if (k == "name") {
                obj->setName(stringValue(v));
            } else if (k == "tag") {
                obj->setTag(stringValue(v));
            } else if (k == "layer") {
                // Layers stop at 31 because a camera's culling mask has one bit per layer. The
                // test reads a long long so that a large number is refused before it is narrowed
                // to int.
                if (!v.is_number_integer() || v.get<long long>() < 0 || v.get<long long>() > 31)
                    throw PathError(path(), "expected a layer 0..31, got " + (v.is_number_integer() ? v.dump() : jsonKindName(v)));
                obj->setLayer(v.get<int>());
            } else if (k == "active") {
                obj->initActive(boolValue(v));
            } else if (k == "id") {
                const std::string& id = stringValue(v);
                // Ids are shared by the whole build, including objects that come from templates.
                // The stored pointer stays valid when ownership passes to a parent, since the
                // object itself does not move.
                if (!ids.emplace(id, obj.get()).second) throw PathError(path(), "duplicate id '" + id + "'");
            } else if (k == "transform") {
                readTransform(*obj, v);
            } else if (k == "components") {
                if (!v.is_array()) throw PathError(path(), "expected an array, got " + jsonKindName(v));
                for (size_t i = 0; i < v.size(); ++i) {
                    detail::PathScope item(path(), i);
                    readComponent(*obj, v[i]);
                }
            } else if (k == "children") {
                if (!v.is_array()) throw PathError(path(), "expected an array, got " + jsonKindName(v));
                for (size_t i = 0; i < v.size(); ++i) {
                    detail::PathScope item(path(), i);
                    obj->adoptChild(readObject(v[i]));
                }
            } else {
                throw PathError(path(), "unknown key '" + it.key() + "' of an object");
            }
        }
        // Applied after the loop, so overrides have the last word over the template's values and
        // can also reach children and components that the instance itself added.
        if (tmpl && overrides) {
            detail::PathScope at(path(), "overrides");
            applyOverrides(*obj, *overrides);
        }
        ctx.base = prevBase;
        return obj;
    }

    void applyOverrides(SceneObject& root, const json& ov) {
        expectObject(ov);
        for (auto it = ov.begin(); it != ov.end(); ++it) {
            // "Child/Path:Type.field" or ":Type.field" for the instance's root.
            const std::string& key = it.key();
            detail::PathScope at(path(), escapePointer(key));
            // The last colon splits off the object path, and the dot is searched from there, so
            // names in the path may contain dots. "Hull/Gun.L:Light.intensity" gives the path
            // "Hull/Gun.L", the type "Light" and the field "intensity".
            size_t colon = key.rfind(':');
            size_t dot = key.find('.', colon == std::string::npos ? 0 : colon);
            if (colon == std::string::npos || dot == std::string::npos)
                throw PathError(path(), "override key must be \"Child/Path:Type.field\" or \":Type.field\"");
            std::string_view keyView = key;
            std::string_view objPath = keyView.substr(0, colon);
            std::string_view type = keyView.substr(colon + 1, dot - colon - 1);
            std::string_view field = keyView.substr(dot + 1);
            SceneObject* target = objPath.empty() ? &root : root.findChild(objPath);
            if (!target) throw PathError(path(), "override names no object '" + std::string(objPath) + "' in the template");
            const TypeInfo* info = TypeRegistry::instance().find(type);
            if (!info || !info->isComponent) throw PathError(path(), "unknown component type '" + std::string(type) + "'");
            Component* comp = nullptr;
            // With several components of the type on one object, the first one takes the override.
            for (auto& c : target->components())
                if (info->isInstance(c.get())) {
                    comp = c.get();
                    break;
                }
            if (!comp) throw PathError(path(), "object '" + target->name() + "' has no " + std::string(type) + " component");
            if (field == "enabled") {
                comp->setEnabled(boolValue(it.value()));
                continue;
            }
            setField(*info, *comp, field, it.value());
        }
    }

    // Escapes a key as JSON Pointer does, so a slash inside it does not look like a further level:
    // "Hull/Gun" becomes "Hull~1Gun".
    static std::string escapePointer(const std::string& s) {
        std::string out;
        out.reserve(s.size() + 4);
        for (char c : s) {
            if (c == '~') out += "~0";
            else if (c == '/') out += "~1";
            else out += c;
        }
        return out;
    }

    /// The object of a template; the current path is the instance's own (for "template used at").
    std::unique_ptr<SceneObject> instantiateTemplate(const json& tv) {
        std::string name;
        std::string tfile;
        const json* doc = nullptr;
        {
            // This scope must close before the paths are swapped below, so that usedAt receives
            // the path of the instance without "/template".
            detail::PathScope at(path(), "template");
            name = stringValue(tv);
            // Depth starts at 0, so 16 nested templates are read and the seventeenth is refused.
            // This is what ends a template that includes itself, directly or through others.
            if (depth >= kMaxTemplateDepth)
                throw PathError(path(), "templates nested deeper than " + std::to_string(kMaxTemplateDepth) +
                                            " (a template that includes itself?)");
            if (std::string why = resolveDataPath(world.dataDir(), "templates", name + ".json", tfile); !why.empty())
                throw PathError(path(), "template " + why);
            doc = findTemplateFile(tfile);
            if (!doc) throw PathError(path(), "missing template '" + name + "' (" + tfile + ")");
        }
        auto objIt = doc->is_object() ? doc->find(std::string_view("object")) : doc->end();
        if (!doc->is_object() || objIt == doc->end())
            throw SceneError(tfile + ": /object: a template file holds one \"object\"");
        // The template is read with its own paths; the instance's path is kept for the error text.
        std::string usedAt = "/object";
        // From here path() starts at "/object" inside the template file, and usedAt holds the
        // instance's path until the second swap.
        usedAt.swap(path());
        std::string savedFile = std::move(file);
        file = tfile;
        SceneObject* savedBase = ctx.base;
        ++depth;
        std::unique_ptr<SceneObject> obj;
        try {
            obj = readObject(*objIt, true);
        } catch (const PathError& e) {
            // Turning the error into a SceneError here means that outer templates let it pass
            // unchanged, so the message names the innermost template and the place that used it.
            throw SceneError(tfile + ": " + e.path + ": " + e.what() + " (template used at " + savedFile + ": " + usedAt + ")");
        }
        // The state is put back only on success. After an exception the build is abandoned, and
        // file still names the template being read.
        --depth;
        file = std::move(savedFile);
        path().swap(usedAt);
        ctx.base = savedBase;
        return obj;
    }

    /// The parsed template file, read once per process; nullptr when there is no such file.
    const json* findTemplateFile(const std::string& tfile) {
        auto& cache = templateCache();
        auto it = cache.find(tfile);
        if (it != cache.end()) return &it->second;
        // Probed separately so that a missing file returns nullptr while a file with bad content
        // throws from parseFile(). A missing file is not cached, so it is looked for again next
        // time.
        if (!std::ifstream(tfile)) return nullptr;
        json j = SceneLoader::parseFile(tfile);
        return &cache.emplace(tfile, std::move(j)).first->second;
    }

    // Runs after the objects have been read, so a fix-up can reach objects that stand later in the
    // file. Each one brings the path saved with it, because the current path has moved on by then.
    void runFixups() {
        for (auto& f : ctx.fixups) {
            try {
                f.fn();
            } catch (const FieldError& e) {
                throw PathError(f.path + e.where, e.what());
            }
        }
        ctx.fixups.clear();
    }
};

} // namespace

json SceneLoader::parseText(const std::string& text, const std::string& fileName) {
    try {
        return parseDataJson(text, fileName);
    } catch (const DataError& e) {
        // Converts the data layer's error so that callers of the loader have one exception type to
        // handle.
        throw SceneError(e.what());
    }
}

json SceneLoader::parseFile(const std::string& path) {
    std::string text;
    try {
        text = readDataFile(path);
    } catch (const DataError& e) {
        throw SceneError(e.what());
    }
    return parseText(text, path);
}

// Checks the scene's own keys before creating any object. If reading fails later, the unique_ptr
// destroys the scene together with the roots it already holds.
std::unique_ptr<Scene> SceneLoader::build(World& world, const json& doc, const std::string& file, int buildIndex) {
    Builder b(world, file);
    if (!doc.is_object()) throw SceneError(file + ": /: expected an object, got " + jsonKindName(doc));
    std::string name;
    if (doc.contains("name")) {
        if (!doc["name"].is_string()) throw SceneError(file + ": /name: expected a string, got " + jsonKindName(doc["name"]));
        name = doc["name"].get<std::string>();
    } else {
        throw SceneError(file + ": /name: a scene needs a name");
    }
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "name" && it.key() != "objects" && it.key() != "format" && it.key() != "comment")
            throw SceneError(file + ": /" + it.key() + ": unknown key '" + it.key() + "' of a scene");
    // A scene without "format" is accepted and read as format 1.
    if (doc.contains("format") && doc["format"] != 1)
        throw SceneError(file + ": /format: unsupported format " + doc["format"].dump() + " (this build reads 1)");
    auto scene = std::make_unique<Scene>(name, buildIndex);
    try {
        if (auto objsIt = doc.find(std::string_view("objects")); objsIt != doc.end()) {
            const json& objs = *objsIt;
            if (!objs.is_array()) throw PathError("/objects", "expected an array, got " + jsonKindName(objs));
            b.roots.reserve(objs.size());
            detail::PathScope at(b.path(), "objects");
            for (size_t i = 0; i < objs.size(); ++i) {
                detail::PathScope item(b.path(), i);
                auto o = b.readObject(objs[i]);
                SceneObject* raw = scene->addRoot(std::move(o));
                // The scene owns the root; the Builder notes it so that fix-ups can resolve paths
                // starting with its name.
                b.roots.push_back(raw);
            }
        }
        b.runFixups();
    } catch (const PathError& e) {
        throw SceneError(b.file + ": " + e.path + ": " + e.what());
    } catch (const FieldError& e) {
        throw SceneError(b.file + ": " + e.where + ": " + e.what());
    } catch (const json::exception& e) {
        // These exceptions carry no scene path, so only the file is named. Using b.file matters:
        // it is the template's file if the error arose while reading one.
        throw SceneError(b.file + ": " + e.what());
    }
    return scene;
}

std::unique_ptr<SceneObject> SceneLoader::buildTemplate(World& world, std::string_view name) {
    Builder b(world, "<instantiate>");
    // A stub object with just a "template" key sends the request through readObject(), so it
    // follows the same rules as an instance in a scene file.
    json stub = {{"template", std::string(name)}};
    try {
        auto obj = b.readObject(stub);
        // Listed as a root so that references beginning with the object's own name resolve. The
        // object joins no scene here; the caller receives ownership.
        b.roots.push_back(obj.get());
        b.ctx.base = nullptr;
        b.runFixups();
        return obj;
    } catch (const PathError& e) {
        throw SceneError(b.file + ": " + e.path + ": " + e.what());
    }
}

// Must not run during a build, as it would destroy documents that are still being read. Later
// builds read the template files again.
void SceneLoader::clearTemplateCache() { templateCache().clear(); }

} // namespace sw
