// Type registry: component factories, scene-settable fields and callable methods by name.
// One registry serves the scene loader, button bindings, animation events, delayed calls by
// name and the play scripts' field checks. Values travel as JSON.
#pragma once
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace sw {

using json = nlohmann::json;
class World;

/// A field value that could not be used: `where` is a JSON pointer suffix ("" for the value itself).
struct FieldError : std::runtime_error {
    FieldError(std::string where_, const std::string& what) : std::runtime_error(what), where(std::move(where_)) {}
    std::string where;
};

/// What the loader offers while it sets fields: reference resolution after all objects exist.
struct LoadContext {
    World* world = nullptr;
    std::string file;
    /// Resolves a reference string ("Path/To/Object", "#id", "." for the template root) seen
    /// under `base` (the template instance being read, or nullptr) to an object; nullptr if none.
    std::function<SceneObject*(SceneObject* base, const std::string&)> resolve;
    SceneObject* base = nullptr;
    /// Runs once every object of the file exists; throws FieldError for a dangling reference.
    struct Fixup {
        Fixup(std::string p, std::function<void()> f, const void* t = nullptr)
            : path(std::move(p)), fn(std::move(f)), target(t) {}
        std::string path; ///< json path of the value
        std::function<void()> fn;
        const void* target; ///< the field it writes, when it writes into loaded memory
    };
    std::vector<Fixup> fixups;
    /// Drops the pending fix-ups that write into [begin, end): that memory is about to be reused.
    void forgetFixupsIn(const void* begin, const void* end) {
        std::erase_if(fixups, [&](const Fixup& f) {
            return f.target && std::less_equal<const void*>()(begin, f.target) && std::less<const void*>()(f.target, end);
        });
    }
    std::string currentPath; ///< json path of the value being set
};

struct FieldInfo {
    std::string name;
    bool isStatic = false;
    bool settable = true;
    std::function<void(void* obj, const json& value, LoadContext& ctx)> set;
    std::function<json(const void* obj)> get;
};

struct MethodInfo {
    std::string name;
    /// "" (no argument), "int", "float", "bool", "string", "object"
    std::string argKind;
    std::function<void(Component& target, const json& arg)> call;
    /// Methods taking an object: the call with the object itself (bindings hold it; `call`
    /// finds it by its path, for scripts).
    std::function<void(Component& target, SceneObject* arg)> callWithObject;
    /// Checks a constant argument at load time; returns "" or what is wrong.
    std::string checkArg(const json& arg) const;
};

/// Hash for string maps looked up by string_view.
struct StringViewHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    bool isComponent = false;
    std::function<std::unique_ptr<Component>()> factory;
    std::function<void*(Component*)> fromComponent; ///< exact-type pointer of a component
    std::function<bool(const Component*)> isInstance;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;

    const FieldInfo* field(std::string_view n) const;
    const MethodInfo* method(std::string_view n) const;
    /// Adds a field and indexes it by name (scene loads look fields up by name many times).
    void addField(FieldInfo f);
    void clearFields();

private:
    std::unordered_map<std::string, size_t, StringViewHash, std::equal_to<>> fieldIndex_;
};

class TypeRegistry {
public:
    static TypeRegistry& instance();
    const TypeInfo* find(std::string_view name) const;
    const TypeInfo* find(std::type_index t) const;
    template <class T>
    const TypeInfo* find() const { return find(std::type_index(typeid(T))); }
    /// The registered type of a component instance (most derived registered).
    const TypeInfo* typeOf(const Component& c) const;
    TypeInfo& add(std::string name, std::type_index t);
    const std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>>& all() const { return byName_; }

    /// Creates a component by type name; nullptr if unknown.
    std::unique_ptr<Component> create(std::string_view name) const;
    /// Calls a registered method by name. Returns "" or the error.
    std::string callMethod(Component& c, std::string_view method, const json& arg = json()) const;

private:
    std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> byName_;
    std::unordered_map<std::string_view, TypeInfo*> byNameHash_; ///< views of byName_'s keys
    std::map<std::type_index, TypeInfo*> byType_;
};

// ---------------------------------------------------------------------------------------------
// Field codecs: how a C++ field type reads from and writes to JSON.

std::string jsonKindName(const json& v);

template <class T, class = void>
struct FieldCodec; // undefined for unsupported types: a compile error names the type

namespace detail {
/// Appends "/key" or "/index" to a JSON path for one scope and cuts it off again on the way out,
/// so the loader keeps one path buffer instead of a new string per value it reads.
class PathScope {
public:
    PathScope(std::string& path, std::string_view key) : path_(path), size_(path.size()) {
        path_ += '/';
        path_ += key;
    }
    PathScope(std::string& path, size_t index) : path_(path), size_(path.size()) {
        char buf[24];
        auto r = std::to_chars(buf, buf + sizeof buf, index);
        path_ += '/';
        path_.append(buf, r.ptr);
    }
    ~PathScope() { path_.resize(size_); }
    PathScope(const PathScope&) = delete;
    PathScope& operator=(const PathScope&) = delete;

private:
    std::string& path_;
    size_t size_;
};

[[noreturn]] void wrongKind(const char* expected, const json& v);
[[noreturn]] void outOfRange(const json& v, const char* type);
SceneObject* resolveOrThrow(LoadContext& ctx, SceneObject* base, const std::string& ref);
std::string refString(const SceneObject* o);
} // namespace detail

template <>
struct FieldCodec<bool> {
    static void read(bool& out, const json& v, LoadContext&) {
        if (!v.is_boolean()) detail::wrongKind("a boolean", v);
        out = v.get<bool>();
    }
    static json write(const bool& v) { return v; }
};

template <>
struct FieldCodec<int> {
    static void read(int& out, const json& v, LoadContext&) {
        if (v.is_number_integer()) {
            auto i = v.get<int64_t>();
            if (i < INT32_MIN || i > INT32_MAX) detail::outOfRange(v, "a 32-bit int");
            out = static_cast<int>(i);
        } else if (v.is_number_unsigned()) {
            detail::outOfRange(v, "a 32-bit int");
        } else {
            detail::wrongKind("an integer", v);
        }
    }
    static json write(const int& v) { return v; }
};

template <>
struct FieldCodec<float> {
    static void read(float& out, const json& v, LoadContext&) {
        if (!v.is_number()) detail::wrongKind("a number", v);
        double d = v.get<double>();
        if (!std::isfinite(d) || std::fabs(d) > 3.4e38) detail::outOfRange(v, "a float");
        out = static_cast<float>(d);
    }
    /// The shortest decimal that reads back as the same float.
    static json write(const float& v) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
        for (int prec = 6; prec < 9; ++prec) {
            char b2[32];
            std::snprintf(b2, sizeof b2, "%.*g", prec, static_cast<double>(v));
            if (std::strtof(b2, nullptr) == v) return std::strtod(b2, nullptr);
        }
        return std::strtod(buf, nullptr);
    }
};

template <>
struct FieldCodec<double> {
    static void read(double& out, const json& v, LoadContext&) {
        if (!v.is_number()) detail::wrongKind("a number", v);
        out = v.get<double>();
    }
    static json write(const double& v) { return v; }
};

template <>
struct FieldCodec<std::string> {
    static void read(std::string& out, const json& v, LoadContext&) {
        if (!v.is_string()) detail::wrongKind("a string", v);
        out = v.get<std::string>();
    }
    static json write(const std::string& v) { return v; }
};

namespace detail {
template <size_t N>
void readFloats(float (&out)[N], const json& v, const char* what) {
    if (!v.is_array() || v.size() != N) wrongKind(what, v);
    for (size_t i = 0; i < N; ++i) {
        if (!v[i].is_number()) throw FieldError("/" + std::to_string(i), "expected a number, got " + jsonKindName(v[i]));
        // Coordinates, angles and extents of a scene: beyond a million they are a slip, and floats
        // that far out lose every centimetre.
        double d = v[i].get<double>();
        if (!std::isfinite(d) || std::fabs(d) > 1e6)
            throw FieldError("/" + std::to_string(i), "value " + v[i].dump() + " out of range [-1e+06, 1e+06]");
        out[i] = static_cast<float>(d);
    }
}
} // namespace detail

template <>
struct FieldCodec<Vec2> {
    static void read(Vec2& out, const json& v, LoadContext&) {
        float f[2];
        detail::readFloats(f, v, "an array of 2 numbers");
        out = {f[0], f[1]};
    }
    static json write(const Vec2& v) { return json::array({v.x, v.y}); }
};

template <>
struct FieldCodec<Vec3> {
    static void read(Vec3& out, const json& v, LoadContext&) {
        float f[3];
        detail::readFloats(f, v, "an array of 3 numbers");
        out = {f[0], f[1], f[2]};
    }
    static json write(const Vec3& v) { return json::array({v.x, v.y, v.z}); }
};

/// Rotations are written as Euler angles in degrees.
template <>
struct FieldCodec<Quat> {
    static void read(Quat& out, const json& v, LoadContext&) {
        float f[3];
        detail::readFloats(f, v, "an array of 3 Euler angles");
        out = Quat::euler(f[0], f[1], f[2]);
    }
    static json write(const Quat& q) {
        Vec3 e = q.eulerAngles();
        return json::array({e.x, e.y, e.z});
    }
};

/// Colours: [r, g, b] or [r, g, b, a] in 0..1.
template <>
struct FieldCodec<Color> {
    static void read(Color& out, const json& v, LoadContext&) {
        if (!v.is_array() || (v.size() != 3 && v.size() != 4)) detail::wrongKind("an array of 3 or 4 numbers", v);
        float f[4] = {1, 1, 1, 1};
        for (size_t i = 0; i < v.size(); ++i) {
            if (!v[i].is_number()) throw FieldError("/" + std::to_string(i), "expected a number, got " + jsonKindName(v[i]));
            f[i] = v[i].get<float>();
        }
        out = {f[0], f[1], f[2], f[3]};
    }
    static json write(const Color& c) { return json::array({c.r, c.g, c.b, c.a}); }
};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static void read(E& out, const json& v, LoadContext& ctx) {
        int i = 0;
        FieldCodec<int>::read(i, v, ctx);
        out = static_cast<E>(i);
    }
    static json write(const E& v) { return static_cast<int>(v); }
};

/// References: a path string resolved once every object of the file exists; null for none.
template <>
struct FieldCodec<Ref<SceneObject>> {
    static void read(Ref<SceneObject>& out, const json& v, LoadContext& ctx) {
        if (v.is_null()) {
            out.reset();
            return;
        }
        if (!v.is_string()) detail::wrongKind("a reference (path string) or null", v);
        std::string ref = v.get<std::string>();
        Ref<SceneObject>* target = &out;
        ctx.fixups.emplace_back(
            ctx.currentPath, [target, ref, &ctx, base = ctx.base] { target->reset(detail::resolveOrThrow(ctx, base, ref)); }, target);
    }
    static json write(const Ref<SceneObject>& r) { return r ? json(detail::refString(r.get())) : json(); }
};

template <>
struct FieldCodec<Ref<Transform>> {
    static void read(Ref<Transform>& out, const json& v, LoadContext& ctx) {
        if (v.is_null()) {
            out.reset();
            return;
        }
        if (!v.is_string()) detail::wrongKind("a reference (path string) or null", v);
        std::string ref = v.get<std::string>();
        Ref<Transform>* target = &out;
        ctx.fixups.emplace_back(
            ctx.currentPath,
            [target, ref, &ctx, base = ctx.base] { target->reset(&detail::resolveOrThrow(ctx, base, ref)->transform()); }, target);
    }
    static json write(const Ref<Transform>& r) { return r ? json(detail::refString(&r->gameObject())) : json(); }
};

template <class C>
struct FieldCodec<Ref<C>, std::enable_if_t<std::is_base_of_v<Component, C>>> {
    static void read(Ref<C>& out, const json& v, LoadContext& ctx) {
        if (v.is_null()) {
            out.reset();
            return;
        }
        if (!v.is_string()) detail::wrongKind("a reference (path string) or null", v);
        std::string ref = v.get<std::string>();
        Ref<C>* target = &out;
        ctx.fixups.emplace_back(
            ctx.currentPath, [target, ref, &ctx, base = ctx.base] {
                SceneObject* o = detail::resolveOrThrow(ctx, base, ref);
                C* c = o->getComponent<C>();
                if (!c) throw FieldError("", "dangling reference '" + ref + "': the object has no component of the expected type");
                target->reset(c);
            },
            target);
    }
    static json write(const Ref<C>& r) {
        return r ? json(detail::refString(&r->gameObject())) : json();
    }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static void read(std::vector<T>& out, const json& v, LoadContext& ctx) {
        if (!v.is_array()) detail::wrongKind("an array", v);
        // Re-reading a list (a template override) frees its old elements: their pending fix-ups go too.
        if (!out.empty()) ctx.forgetFixupsIn(out.data(), out.data() + out.size());
        // Sized first so element addresses stay put for reference fixups.
        out.clear();
        out.resize(v.size());
        for (size_t i = 0; i < v.size(); ++i) {
            detail::PathScope at(ctx.currentPath, i);
            try {
                FieldCodec<T>::read(out[i], v[i], ctx);
            } catch (FieldError& e) {
                throw FieldError("/" + std::to_string(i) + e.where, e.what());
            }
        }
    }
    static json write(const std::vector<T>& v) {
        json a = json::array();
        for (const auto& e : v) a.push_back(FieldCodec<T>::write(e));
        return a;
    }
};

/// Records (plain structs registered with their fields) read from JSON objects.
void readRecord(const TypeInfo& info, void* obj, const json& v, LoadContext& ctx);
json writeRecord(const TypeInfo& info, const void* obj);
const TypeInfo& recordInfoOrDie(std::type_index t);

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_class_v<T> && std::is_default_constructible_v<T> &&
                                      !std::is_base_of_v<Component, T> && std::is_same_v<typename T::IsRecord, void>>> {
    static void read(T& out, const json& v, LoadContext& ctx) { readRecord(recordInfoOrDie(typeid(T)), &out, v, ctx); }
    static json write(const T& v) { return writeRecord(recordInfoOrDie(typeid(T)), &v); }
};

/// Marks a plain struct as a record usable as a field: `SW_RECORD;` inside the struct.
#define SW_RECORD using IsRecord = void

// ---------------------------------------------------------------------------------------------
// Method argument conversion.

namespace detail {
template <class A>
struct ArgCodec;
template <>
struct ArgCodec<int> {
    static constexpr const char* kind = "int";
    static int get(const json& a) {
        if (a.is_number_integer()) return a.get<int>();
        if (a.is_number() && std::floor(a.get<double>()) == a.get<double>()) return static_cast<int>(a.get<double>());
        throw std::invalid_argument("expected an integer argument, got " + jsonKindName(a));
    }
};
template <>
struct ArgCodec<float> {
    static constexpr const char* kind = "float";
    static float get(const json& a) {
        if (!a.is_number()) throw std::invalid_argument("expected a number argument, got " + jsonKindName(a));
        return a.get<float>();
    }
};
template <>
struct ArgCodec<bool> {
    static constexpr const char* kind = "bool";
    static bool get(const json& a) {
        if (!a.is_boolean()) throw std::invalid_argument("expected a boolean argument, got " + jsonKindName(a));
        return a.get<bool>();
    }
};
template <>
struct ArgCodec<std::string> {
    static constexpr const char* kind = "string";
    static std::string get(const json& a) {
        if (!a.is_string()) throw std::invalid_argument("expected a text argument, got " + jsonKindName(a));
        return a.get<std::string>();
    }
};
/// An object argument given as a path (scripts): the active object there, or none.
SceneObject* objectArgument(const json& a);
template <>
struct ArgCodec<SceneObject*> {
    static constexpr const char* kind = "object";
    static SceneObject* get(const json& a) { return objectArgument(a); }
};
template <class E>
requires std::is_enum_v<E>
struct ArgCodec<E> {
    static constexpr const char* kind = "int";
    static E get(const json& a) { return static_cast<E>(ArgCodec<int>::get(a)); }
};
} // namespace detail

// ---------------------------------------------------------------------------------------------

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class M>
    TypeBuilder& field(const char* name, M T::*member) {
        FieldInfo f;
        f.name = name;
        f.set = [member](void* obj, const json& v, LoadContext& ctx) {
            FieldCodec<M>::read(static_cast<T*>(obj)->*member, v, ctx);
        };
        f.get = [member](const void* obj) { return FieldCodec<M>::write(static_cast<const T*>(obj)->*member); };
        info_.addField(std::move(f));
        return *this;
    }
    /// A class-level field: readable by scripts, not set from scene files.
    template <class M>
    TypeBuilder& staticField(const char* name, M* ptr) {
        FieldInfo f;
        f.name = name;
        f.isStatic = true;
        f.settable = false;
        f.get = [ptr](const void*) { return FieldCodec<M>::write(*ptr); };
        info_.addField(std::move(f));
        return *this;
    }
    /// A value computed by a getter, readable only.
    template <class F>
    TypeBuilder& readOnly(const char* name, F getter) {
        FieldInfo f;
        f.name = name;
        f.settable = false;
        f.get = [getter](const void* obj) { return json(getter(*static_cast<const T*>(obj))); };
        info_.addField(std::move(f));
        return *this;
    }
    /// Numeric range check on the last field added.
    TypeBuilder& range(double lo, double hi) {
        auto& f = info_.fields.back();
        auto inner = f.set;
        std::string n = f.name;
        f.set = [inner, lo, hi](void* obj, const json& v, LoadContext& ctx) {
            if (v.is_number()) {
                double d = v.get<double>();
                if (d < lo || d > hi) {
                    char buf[160];
                    std::snprintf(buf, sizeof buf, "value %s out of range [%g, %g]", v.dump().c_str(), lo, hi);
                    throw FieldError("", buf);
                }
            }
            inner(obj, v, ctx);
        };
        return *this;
    }
    /// A check of the value of the last field added, before it is set: `fn` returns "" or why the
    /// value cannot be used (a file it names is unreadable). Arrays are checked element by element.
    TypeBuilder& check(std::function<std::string(const json&, LoadContext&)> fn) {
        auto& f = info_.fields.back();
        auto inner = f.set;
        f.set = [inner, fn](void* obj, const json& v, LoadContext& ctx) {
            if (v.is_array()) {
                for (size_t i = 0; i < v.size(); ++i)
                    if (std::string why = fn(v[i], ctx); !why.empty()) throw FieldError("/" + std::to_string(i), why);
            } else if (std::string why = fn(v, ctx); !why.empty()) {
                throw FieldError("", why);
            }
            inner(obj, v, ctx);
        };
        return *this;
    }
    TypeBuilder& method(const char* name, void (T::*fn)()) {
        MethodInfo m;
        m.name = name;
        m.call = [fn](Component& c, const json&) { (static_cast<T&>(c).*fn)(); };
        info_.methods.push_back(std::move(m));
        return *this;
    }
    template <class A>
    TypeBuilder& method(const char* name, void (T::*fn)(A)) {
        using D = std::decay_t<A>;
        MethodInfo m;
        m.name = name;
        m.argKind = detail::ArgCodec<D>::kind;
        m.call = [fn](Component& c, const json& a) { (static_cast<T&>(c).*fn)(detail::ArgCodec<D>::get(a)); };
        if constexpr (std::is_same_v<D, SceneObject*>)
            m.callWithObject = [fn](Component& c, SceneObject* o) { (static_cast<T&>(c).*fn)(o); };
        info_.methods.push_back(std::move(m));
        return *this;
    }
    /// Copies the fields and methods of a registered base type.
    template <class B>
    TypeBuilder& inherits() {
        const TypeInfo* b = TypeRegistry::instance().find(typeid(B));
        if (!b) throw std::logic_error("base type not registered before " + info_.name);
        for (const FieldInfo& bf : b->fields) {
            FieldInfo f = bf;
            if (!bf.isStatic) {
                auto bs = bf.set;
                auto bg = bf.get;
                if (bs)
                    f.set = [bs](void* obj, const json& v, LoadContext& ctx) {
                        bs(static_cast<B*>(static_cast<T*>(obj)), v, ctx);
                    };
                f.get = [bg](const void* obj) { return bg(static_cast<const B*>(static_cast<const T*>(obj))); };
            }
            info_.addField(std::move(f));
        }
        for (const MethodInfo& bm : b->methods) info_.methods.push_back(bm);
        return *this;
    }

private:
    TypeInfo& info_;
};

/// Registers a component type: `registerComponent<CarController>("CarController").field(...)`.
template <class T>
TypeBuilder<T> registerComponent(const char* name) {
    static_assert(std::is_base_of_v<Component, T>);
    TypeInfo& info = TypeRegistry::instance().add(name, typeid(T));
    info.isComponent = true;
    if constexpr (!std::is_abstract_v<T>) info.factory = [] { return std::unique_ptr<Component>(Component::make<T>()); };
    info.fromComponent = [](Component* c) -> void* { return static_cast<void*>(static_cast<T*>(c)); };
    info.isInstance = [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; };
    return TypeBuilder<T>(info);
}

/// Registers a plain record type usable as a field.
template <class T>
TypeBuilder<T> registerRecord(const char* name) {
    TypeInfo& info = TypeRegistry::instance().add(name, typeid(T));
    return TypeBuilder<T>(info);
}

/// Reads a registered field of a component by name (scripts and tests). Throws std::out_of_range.
json getField(const Component& c, std::string_view field);

} // namespace sw
