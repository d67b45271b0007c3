#include "engine/scene/SceneLoader.h"

#include <fstream>
#include <map>
#include <sstream>

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"

namespace sw {

using json = nlohmann::json;

namespace {

constexpr int kMaxTemplateDepth = 16;

struct PathError : std::runtime_error {
    PathError(std::string p, const std::string& what) : std::runtime_error(what), path(std::move(p)) {}
    std::string path;
};

std::map<std::string, json>& templateCache() {
    static std::map<std::string, json> cache;
    return cache;
}

void lineCol(const std::string& text, size_t byte, size_t& line, size_t& col) {
    line = 1;
    col = 1;
    for (size_t i = 0; i < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            col = 1;
        } else {
            ++col;
        }
    }
}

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
        ctx.resolve = [this](SceneObject* base, const std::string& ref) { return resolve(base, ref); };
    }

    static SceneObject* findUnder(SceneObject* from, std::string_view path) {
        if (path == "." || path.empty()) return from;
        return from->findChild(path);
    }

    SceneObject* resolve(SceneObject* base, const std::string& ref) {
        if (!ref.empty() && ref[0] == '#') {
            auto it = ids.find(ref.substr(1));
            return it == ids.end() ? nullptr : it->second;
        }
        if (base) {
            if (SceneObject* o = findUnder(base, ref)) return o;
        }
        std::string_view p = ref;
        size_t slash = p.find('/');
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
        if (matches > 1) throw FieldError("", "ambiguous reference '" + ref + "': " + std::to_string(matches) +
                                                  " objects have that path");
        if (found) return found;
        // Objects kept across loads (persistent scene) can be named too.
        return world.find(ref);
    }

    static void expectObject(const json& v, const std::string& path) {
        if (!v.is_object()) throw PathError(path, "expected an object, got " + jsonKindName(v));
    }

    void readTransform(SceneObject& o, const json& t, const std::string& path) {
        expectObject(t, path);
        for (auto it = t.begin(); it != t.end(); ++it) {
            std::string p = path + "/" + it.key();
            try {
                if (it.key() == "position") {
                    Vec3 v;
                    FieldCodec<Vec3>::read(v, it.value(), ctx);
                    o.transform().setLocalPosition(v);
                } else if (it.key() == "rotation") {
                    Vec3 v;
                    FieldCodec<Vec3>::read(v, it.value(), ctx);
                    o.transform().setLocalEulerAngles(v);
                } else if (it.key() == "scale") {
                    Vec3 v;
                    FieldCodec<Vec3>::read(v, it.value(), ctx);
                    o.transform().setLocalScale(v);
                } else {
                    throw PathError(p, "unknown transform key '" + it.key() + "' (position, rotation, scale)");
                }
            } catch (const FieldError& e) {
                throw PathError(p + e.where, e.what());
            }
        }
    }

    void setField(const TypeInfo& info, Component& c, const std::string& key, const json& value,
                  const std::string& path) {
        const FieldInfo* f = info.field(key);
        if (!f || !f->settable) throw PathError(path, "unknown field '" + key + "' of " + info.name);
        ctx.currentPath = path;
        try {
            f->set(info.fromComponent(&c), value, ctx);
        } catch (const FieldError& e) {
            throw PathError(path + e.where, e.what());
        }
    }

    void readComponent(SceneObject& o, const json& cj, const std::string& path) {
        expectObject(cj, path);
        if (!cj.contains("type")) throw PathError(path, "component without \"type\"");
        const json& tj = cj["type"];
        if (!tj.is_string()) throw PathError(path + "/type", "expected a string, got " + jsonKindName(tj));
        std::string type = tj.get<std::string>();
        const TypeInfo* info = TypeRegistry::instance().find(type);
        if (!info || !info->isComponent) throw PathError(path + "/type", "unknown component type '" + type + "'");
        if (!info->factory) throw PathError(path + "/type", "component type '" + type + "' cannot be created");
        std::unique_ptr<Component> c = info->factory();
        Component* raw = o.attachComponent(std::move(c), false);
        for (auto it = cj.begin(); it != cj.end(); ++it) {
            if (it.key() == "type") continue;
            std::string p = path + "/" + it.key();
            if (it.key() == "enabled") {
                if (!it.value().is_boolean()) throw PathError(p, "expected a boolean, got " + jsonKindName(it.value()));
                raw->setEnabled(it.value().get<bool>());
                continue;
            }
            setField(*info, *raw, it.key(), it.value(), p);
        }
    }

    std::unique_ptr<SceneObject> readObject(const json& oj, const std::string& path, bool templateRoot = false) {
        expectObject(oj, path);
        std::unique_ptr<SceneObject> obj;
        if (oj.contains("template")) {
            obj = instantiateTemplate(oj, path);
        } else {
            obj = std::make_unique<SceneObject>(world, "GameObject");
        }
        bool isInstance = oj.contains("template");
        SceneObject* prevBase = ctx.base;
        // References inside a template are read against the template's own root.
        if (isInstance || templateRoot) ctx.base = obj.get();
        for (auto it = oj.begin(); it != oj.end(); ++it) {
            const std::string& k = it.key();
            const json& v = it.value();
            std::string p = path + "/" + k;
            if (k == "name") {
                if (!v.is_string()) throw PathError(p, "expected a string, got " + jsonKindName(v));
                obj->setName(v.get<std::string>());
            } else if (k == "tag") {
                if (!v.is_string()) throw PathError(p, "expected a string, got " + jsonKindName(v));
                obj->setTag(v.get<std::string>());
            } else if (k == "active") {
                if (!v.is_boolean()) throw PathError(p, "expected a boolean, got " + jsonKindName(v));
                obj->initActive(v.get<bool>());
            } else if (k == "id") {
                if (!v.is_string()) throw PathError(p, "expected a string, got " + jsonKindName(v));
                if (!ids.emplace(v.get<std::string>(), obj.get()).second)
                    throw PathError(p, "duplicate id '" + v.get<std::string>() + "'");
            } else if (k == "transform") {
                readTransform(*obj, v, p);
            } else if (k == "components") {
                if (!v.is_array()) throw PathError(p, "expected an array, got " + jsonKindName(v));
                for (size_t i = 0; i < v.size(); ++i) readComponent(*obj, v[i], p + "/" + std::to_string(i));
            } else if (k == "children") {
                if (!v.is_array()) throw PathError(p, "expected an array, got " + jsonKindName(v));
                for (size_t i = 0; i < v.size(); ++i) {
                    obj->adoptChild(readObject(v[i], p + "/" + std::to_string(i)));
                }
            } else if (k == "template" || k == "overrides") {
                // handled by instantiateTemplate / below
            } else if (k == "comment") {
                // free text for people editing the file
            } else {
                throw PathError(p, "unknown key '" + k + "' of an object");
            }
        }
        if (isInstance && oj.contains("overrides")) applyOverrides(*obj, oj["overrides"], path + "/overrides");
        ctx.base = prevBase;
        return obj;
    }

    void applyOverrides(SceneObject& root, const json& ov, const std::string& path) {
        expectObject(ov, path);
        for (auto it = ov.begin(); it != ov.end(); ++it) {
            // "Child/Path:Type.field" or ":Type.field" for the instance's root.
            const std::string& key = it.key();
            std::string p = path + "/" + escapePointer(key);
            size_t colon = key.rfind(':');
            size_t dot = key.find('.', colon == std::string::npos ? 0 : colon);
            if (colon == std::string::npos || dot == std::string::npos)
                throw PathError(p, "override key must be \"Child/Path:Type.field\" or \":Type.field\"");
            std::string objPath = key.substr(0, colon);
            std::string type = key.substr(colon + 1, dot - colon - 1);
            std::string field = key.substr(dot + 1);
            SceneObject* target = objPath.empty() ? &root : root.findChild(objPath);
            if (!target) throw PathError(p, "override names no object '" + objPath + "' in the template");
            const TypeInfo* info = TypeRegistry::instance().find(type);
            if (!info || !info->isComponent) throw PathError(p, "unknown component type '" + type + "'");
            Component* comp = nullptr;
            for (auto& c : target->components())
                if (info->isInstance(c.get())) {
                    comp = c.get();
                    break;
                }
            if (!comp) throw PathError(p, "object '" + target->name() + "' has no " + type + " component");
            if (field == "enabled") {
                if (!it.value().is_boolean()) throw PathError(p, "expected a boolean, got " + jsonKindName(it.value()));
                comp->setEnabled(it.value().get<bool>());
                continue;
            }
            setField(*info, *comp, field, it.value(), p);
        }
    }

    static std::string escapePointer(const std::string& s) {
        std::string out;
        for (char c : s) {
            if (c == '~') out += "~0";
            else if (c == '/') out += "~1";
            else out += c;
        }
        return out;
    }

    std::unique_ptr<SceneObject> instantiateTemplate(const json& oj, const std::string& path) {
        const json& tv = oj["template"];
        if (!tv.is_string()) throw PathError(path + "/template", "expected a string, got " + jsonKindName(tv));
        std::string name = tv.get<std::string>();
        if (depth >= kMaxTemplateDepth)
            throw PathError(path + "/template", "templates nested deeper than " + std::to_string(kMaxTemplateDepth) +
                                                    " (a template that includes itself?)");
        std::string tfile = world.dataDir() + "/templates/" + name + ".json";
        const json* doc = findTemplateFile(tfile);
        if (!doc) throw PathError(path + "/template", "missing template '" + name + "' (" + tfile + ")");
        if (!doc->is_object() || !doc->contains("object"))
            throw SceneError(tfile + ": /object: a template file holds one \"object\"");
        std::string savedFile = file;
        SceneObject* savedBase = ctx.base;
        ++depth;
        file = tfile;
        std::unique_ptr<SceneObject> obj;
        try {
            obj = readObject((*doc)["object"], "/object", true);
        } catch (const PathError& e) {
            throw SceneError(tfile + ": " + e.path + ": " + e.what() + " (template used at " + savedFile + ": " + path + ")");
        }
        --depth;
        file = savedFile;
        ctx.base = savedBase;
        return obj;
    }

    /// The parsed template file, read once per process; nullptr when there is no such file.
    const json* findTemplateFile(const std::string& tfile) {
        auto& cache = templateCache();
        auto it = cache.find(tfile);
        if (it != cache.end()) return &it->second;
        if (!std::ifstream(tfile)) return nullptr;
        json j = SceneLoader::parseFile(tfile);
        return &cache.emplace(tfile, std::move(j)).first->second;
    }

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
        return json::parse(text);
    } catch (const json::parse_error& e) {
        size_t line = 0, col = 0;
        size_t byte = e.byte > 0 ? e.byte - 1 : 0;
        lineCol(text, byte, line, col);
        std::string what = e.what();
        // Keep the library's reason, drop its own position prefix.
        auto pos = what.find("syntax error");
        std::string reason = pos != std::string::npos ? what.substr(pos) : what;
        throw SceneError(fileName + ":" + std::to_string(line) + ":" + std::to_string(col) + ": not JSON: " + reason);
    } catch (const json::exception& e) {
        // e.g. a number too large for any numeric type
        throw SceneError(fileName + ": not JSON: " + e.what());
    }
}

json SceneLoader::parseFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw SceneError(path + ": cannot open file");
    std::stringstream ss;
    ss << in.rdbuf();
    return parseText(ss.str(), path);
}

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
    if (doc.contains("format") && doc["format"] != 1)
        throw SceneError(file + ": /format: unsupported format " + doc["format"].dump() + " (this build reads 1)");
    auto scene = std::make_unique<Scene>(name, buildIndex);
    try {
        if (doc.contains("objects")) {
            const json& objs = doc["objects"];
            if (!objs.is_array()) throw PathError("/objects", "expected an array, got " + jsonKindName(objs));
            for (size_t i = 0; i < objs.size(); ++i) {
                auto o = b.readObject(objs[i], "/objects/" + std::to_string(i));
                SceneObject* raw = scene->addRoot(std::move(o));
                b.roots.push_back(raw);
            }
        }
        b.runFixups();
    } catch (const PathError& e) {
        throw SceneError(b.file + ": " + e.path + ": " + e.what());
    } catch (const FieldError& e) {
        throw SceneError(b.file + ": " + e.where + ": " + e.what());
    } catch (const json::exception& e) {
        throw SceneError(b.file + ": " + e.what());
    }
    return scene;
}

std::unique_ptr<SceneObject> SceneLoader::buildTemplate(World& world, std::string_view name) {
    Builder b(world, "<instantiate>");
    json stub = {{"template", std::string(name)}};
    try {
        auto obj = b.readObject(stub, "");
        b.roots.push_back(obj.get());
        b.ctx.base = nullptr;
        b.runFixups();
        return obj;
    } catch (const PathError& e) {
        throw SceneError(b.file + ": " + e.path + ": " + e.what());
    }
}

void SceneLoader::clearTemplateCache() { templateCache().clear(); }

} // namespace sw
