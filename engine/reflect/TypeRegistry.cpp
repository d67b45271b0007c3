/*
 * Keeps a description of each registered type, found by name or C++ type, and uses it to create
 * components, call methods and move fields to and from JSON. add() makes or empties a description
 * and the builder then fills it, so registration must come before the lookups that depend on it. A
 * bad JSON value travels up as a FieldError that gains a path part at each level, while a failed
 * method lookup or argument check comes back as a string.
 */
#include "engine/reflect/TypeRegistry.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace sw {

// The names carry their article because they end messages such as "expected a boolean, got an
// integer".
std::string jsonKindName(const json& v) {
    switch (v.type()) {
    case json::value_t::null: return "null";
    case json::value_t::boolean: return "a boolean";
    case json::value_t::number_integer:
    case json::value_t::number_unsigned: return "an integer";
    case json::value_t::number_float: return "a number";
    case json::value_t::string: return "a string";
    case json::value_t::array: return "an array";
    case json::value_t::object: return "an object";
    default: return "an unsupported value";
    }
}

namespace detail {
void wrongKind(const char* expected, const json& v) {
    throw FieldError("", std::string("expected ") + expected + ", got " + jsonKindName(v));
}
void outOfRange(const json& v, const char* type) {
    throw FieldError("", "value " + v.dump() + " out of range for " + type);
}
SceneObject* resolveOrThrow(LoadContext& ctx, SceneObject* base, const std::string& ref) {
    // An empty resolver counts as not found, since calling an empty std::function would throw a
    // different exception.
    SceneObject* o = ctx.resolve ? ctx.resolve(base, ref) : nullptr;
    if (!o) throw FieldError("", "dangling reference '" + ref + "': no such object");
    return o;
}
std::string refString(const SceneObject* o) { return o ? o->path() : std::string(); }
SceneObject* objectArgument(const json& a) {
    World* w = World::current();
    // Without a string or a current world the method simply receives a null object.
    if (!a.is_string() || !w) return nullptr;
    return w->find(a.get<std::string>());
}
} // namespace detail

void TypeInfo::addField(FieldInfo f) {
    // The size before the push is the index of the new field.
    fieldIndex_.emplace(f.name, fields.size()); // the first of two same-named fields wins, as below
    fields.push_back(std::move(f));
}

void TypeInfo::clearFields() {
    fields.clear();
    fieldIndex_.clear();
}

const FieldInfo* TypeInfo::field(std::string_view n) const {
    // The stored index is checked against the vector, which is public and may have changed without
    // the index.
    if (auto it = fieldIndex_.find(n); it != fieldIndex_.end() && it->second < fields.size() &&
                                       fields[it->second].name == n)
        return &fields[it->second];
    // Fields pushed without addField.
    for (const auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const MethodInfo* TypeInfo::method(std::string_view n) const {
    // The first match wins, so a method added before inherits() hides a base method of the same
    // name.
    for (const auto& m : methods)
        if (m.name == n) return &m;
    return nullptr;
}

std::string MethodInfo::checkArg(const json& arg) const {
    bool none = arg.is_null();
    if (argKind.empty()) return none ? "" : "method " + name + " takes no argument";
    if (none) return "method " + name + " needs a " + argKind + " argument";
    // A whole number written as a float passes: 3.0 is accepted, 2.5 is not.
    if (argKind == "int" && !(arg.is_number_integer() ||
                              (arg.is_number() && std::floor(arg.get<double>()) == arg.get<double>())))
        return "method " + name + " needs an int argument, got " + jsonKindName(arg);
    if (argKind == "float" && !arg.is_number()) return "method " + name + " needs a number argument, got " + jsonKindName(arg);
    if (argKind == "bool" && !arg.is_boolean()) return "method " + name + " needs a boolean argument, got " + jsonKindName(arg);
    if (argKind == "string" && !arg.is_string()) return "method " + name + " needs a text argument, got " + jsonKindName(arg);
    return "";
}

TypeRegistry& TypeRegistry::instance() {
    static TypeRegistry r;
    return r;
}

const TypeInfo* TypeRegistry::find(std::string_view name) const {
    auto it = byNameHash_.find(name);
    return it == byNameHash_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::find(std::type_index t) const {
    auto it = byType_.find(t);
    return it == byType_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::typeOf(const Component& c) const {
    // The component's own record comes first; the fallback matches the exact dynamic type and does
    // not search base types.
    if (c.typeInfo()) return c.typeInfo();
    return find(std::type_index(typeid(c)));
}

TypeInfo& TypeRegistry::add(std::string name, std::type_index t) {
    auto it = byName_.find(name);
    if (it != byName_.end()) {
        if (it->second->type != t) throw std::logic_error("type name registered twice: " + name);
        // Registering again (tests set up more than once) starts the description afresh.
        TypeInfo& info = *it->second;
        // Emptied in place, so pointers to this description and the other two indexes stay valid.
        info.clearFields();
        info.methods.clear();
        return info;
    }
    auto info = std::make_unique<TypeInfo>();
    info->name = name;
    info->type = t;
    TypeInfo* raw = info.get();
    auto placed = byName_.emplace(std::move(name), std::move(info)).first;
    // The view must point at the key inside the map, as name has been moved from; map nodes never
    // move, so it stays valid.
    byNameHash_.emplace(std::string_view(placed->first), raw);
    byType_[t] = raw;
    return *raw;
}

std::unique_ptr<Component> TypeRegistry::create(std::string_view name) const {
    const TypeInfo* t = find(name);
    // Records and abstract components have no factory, so they give null like an unknown name.
    if (!t || !t->factory) return nullptr;
    auto c = t->factory();
    return c;
}

std::string TypeRegistry::callMethod(Component& c, std::string_view method, const json& arg) const {
    const TypeInfo* t = typeOf(c);
    if (!t) return "component type is not registered";
    const MethodInfo* m = t->method(method);
    if (!m) return "no method " + std::string(method) + " on " + t->name;
    // Checked before the call, because the argument conversion throws on a wrong kind.
    if (std::string e = m->checkArg(arg); !e.empty()) return e;
    m->call(c, arg);
    return "";
}

// Keys absent from the JSON leave their fields untouched; fields set before a failing key keep
// their new values.
void readRecord(const TypeInfo& info, void* obj, const json& v, LoadContext& ctx) {
    if (!v.is_object()) detail::wrongKind(("an object (" + info.name + ")").c_str(), v);
    for (auto it = v.begin(); it != v.end(); ++it) {
        const std::string& key = it.key();
        const FieldInfo* f = info.field(key);
        if (!f || !f->settable) throw FieldError("/" + key, "unknown field '" + key + "' of " + info.name);
        // Reference fields copy this path into their fix-ups, and the scope cuts it back even when
        // set() throws.
        detail::PathScope at(ctx.currentPath, key);
        try {
            f->set(obj, it.value(), ctx);
        } catch (FieldError& e) {
            // Builds the path from the inside out: a bad "x" in element 2 of "items" goes from
            // "/x" to "/2/x" to "/items/2/x".
            throw FieldError("/" + key + e.where, e.what());
        }
    }
}

json writeRecord(const TypeInfo& info, const void* obj) {
    json o = json::object();
    for (const auto& f : info.fields)
        if (!f.isStatic) o[f.name] = f.get(obj);
    return o;
}

const TypeInfo& recordInfoOrDie(std::type_index t) {
    const TypeInfo* info = TypeRegistry::instance().find(t);
    // A logic_error, not a FieldError, because the missing registration lies in the program and
    // not in the data.
    if (!info) throw std::logic_error(std::string("record type not registered: ") + t.name());
    return *info;
}

json getField(const Component& c, std::string_view field) {
    const TypeInfo* t = TypeRegistry::instance().typeOf(c);
    if (!t) throw std::out_of_range("component type is not registered");
    const FieldInfo* f = t->field(field);
    if (!f) throw std::out_of_range("no field " + std::string(field) + " on " + t->name);
    // fromComponent gives the address of the exact type, which getters need after the cast to
    // void*; the getter itself takes a const pointer.
    return f->get(t->fromComponent(const_cast<Component*>(&c)));
}

} // namespace sw
