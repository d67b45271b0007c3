/*
 * Connects widget events to registered component methods by name. Reading scene data checks each
 * binding's form, type, method and argument at once, and queues a fix-up that finds the target
 * object and component later. Bindings made in code have their component from the start. Invoking
 * an event calls the bindings through the type registry and logs their errors, then runs the
 * listeners.
 */
#include "engine/ui/UiBinding.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace sw {

namespace {

// Returns the first match in component order, so with several components of the type the earliest
// is bound. A type without isInstance matches nothing.
Component* componentOfType(SceneObject& o, const TypeInfo& info) {
    for (auto& c : o.components())
        if (info.isInstance && info.isInstance(c.get())) return c.get();
    return nullptr;
}

} // namespace

std::string UiBinding::invoke() const {
    Component* c = component.get();
    if (!c) return ""; // the target is gone: a destroyed object counts as none
    if (takesObject) {
        // The object itself, not a search by its path: a name may repeat among siblings.
        const TypeInfo* t = TypeRegistry::instance().typeOf(*c);
        const MethodInfo* m = t ? t->method(method) : nullptr;
        if (!m || !m->callWithObject) return "no method " + method + " taking an object";
        // Losing the argument is reported as an error, while losing the target above is silently
        // accepted.
        if (!objectArg) return "the object argument of " + method + " is gone";
        m->callWithObject(*c, objectArg.get());
        return "";
    }
    return TypeRegistry::instance().callMethod(*c, method, arg);
}

std::string UiBinding::describe() const {
    // A binding of SwitchSteer with argument 2 reads "Generic_UI_Controllers.SwitchSteer(2) on
    // 'Canvas/Controller'". The object's present path is used while it exists, the stored text
    // after that.
    std::string s = type + "." + method;
    if (!arg.is_null()) s += "(" + arg.dump() + ")";
    s += " on '" + (component ? component->gameObject().path() : target) + "'";
    return s;
}

std::string UiEvent::addBinding(Component& target, const std::string& method, const json& arg) {
    const TypeInfo* info = TypeRegistry::instance().typeOf(target);
    if (!info) return "the target's component type is not registered";
    const MethodInfo* m = info->method(method);
    if (!m) return "no method '" + method + "' on " + info->name;
    // An object argument needs the reference resolving that read queues, which a binding made here
    // does not go through.
    if (m->argKind == "object") return "method " + method + " takes an object: bind it in scene data";
    // Every check comes before the binding is created, so a refused one leaves the list unchanged.
    if (std::string e = m->checkArg(arg); !e.empty()) return e;
    auto b = std::make_shared<UiBinding>();
    b->target = target.gameObject().path();
    b->type = info->name;
    b->method = method;
    b->arg = arg;
    b->component.reset(&target);
    bindings_.push_back(std::move(b));
    return "";
}

void UiEvent::invoke() const {
    // Copies: a call may add listeners or replace the bindings.
    auto bindings = bindings_;
    auto listeners = listeners_;
    for (const auto& b : bindings) {
        try {
            // A returned error and a thrown exception are both logged per binding, so the loop
            // goes on to the next.
            if (std::string e = b->invoke(); !e.empty()) Log::error("binding " + b->describe() + ": " + e);
        } catch (const std::exception& e) {
            Log::error("binding " + b->describe() + " failed: " + e.what());
        }
    }
    for (const auto& fn : listeners) fn();
}

void FieldCodec<UiEvent>::read(UiEvent& out, const json& v, LoadContext& ctx) {
    // Cleared before the null check, so null means an empty list. Listeners added in code are
    // kept.
    out.bindings_.clear();
    if (v.is_null()) return;
    if (!v.is_array()) detail::wrongKind("an array of bindings", v);
    for (size_t i = 0; i < v.size(); ++i) {
        const json& b = v[i];
        // Error paths are relative to the list: a bad argument in the second binding is reported
        // at "/1/arg".
        std::string at = "/" + std::to_string(i);
        if (!b.is_object())
            throw FieldError(at, "expected a binding {\"target\", \"type\", \"method\", \"arg\"}, got " + jsonKindName(b));
        // A misspelt key fails here instead of being ignored; "comment" is accepted and its
        // content is not used.
        for (auto it = b.begin(); it != b.end(); ++it)
            if (it.key() != "target" && it.key() != "type" && it.key() != "method" && it.key() != "arg" && it.key() != "comment")
                throw FieldError(at + "/" + it.key(), "unknown key '" + it.key() + "' of a binding (target, type, method, arg)");
        // A missing key is reported at the binding itself, a value of the wrong kind at the key.
        auto text = [&](const char* key) {
            if (!b.contains(key)) throw FieldError(at, std::string("binding without \"") + key + "\"");
            const json& s = b[key];
            if (!s.is_string()) throw FieldError(at + "/" + key, "expected a string, got " + jsonKindName(s));
            return s.get<std::string>();
        };
        auto binding = std::make_shared<UiBinding>();
        binding->target = text("target");
        binding->type = text("type");
        binding->method = text("method");
        binding->arg = b.contains("arg") ? b["arg"] : json();
        const TypeInfo* info = TypeRegistry::instance().find(binding->type);
        if (!info || !info->isComponent) throw FieldError(at + "/type", "unknown component type '" + binding->type + "'");
        const MethodInfo* m = info->method(binding->method);
        if (!m) throw FieldError(at + "/method", "no method '" + binding->method + "' on " + binding->type);
        // For an object argument just the string form can be checked now; whether the path leads
        // to an object is left to the fix-up. Other arguments are checked in full here.
        bool objectArg = m->argKind == "object";
        if (objectArg) {
            if (!binding->arg.is_string())
                throw FieldError(at + "/arg", "method " + binding->method + " needs an object (a path), got " + jsonKindName(binding->arg));
        } else if (std::string e = m->checkArg(binding->arg); !e.empty()) {
            throw FieldError(at + "/arg", e);
        }
        binding->takesObject = objectArg;
        out.bindings_.push_back(binding);
        // The target (and an object argument) may be anywhere in the file: resolve once all exist.
        ctx.fixups.emplace_back(ctx.currentPath + at, [binding, objectArg, &ctx, base = ctx.base] {
            // Runs after read has returned, so ctx must outlive the queued fix-ups. The base is
            // copied to keep the one in force when this binding was read.
            SceneObject* o = nullptr;
            try {
                o = detail::resolveOrThrow(ctx, base, binding->target);
            } catch (const FieldError& e) {
                // Rethrown to name the key at fault; the path of the binding was queued together
                // with this fix-up.
                throw FieldError("/target", e.what());
            }
            const TypeInfo* ti = TypeRegistry::instance().find(binding->type);
            Component* c = ti ? componentOfType(*o, *ti) : nullptr;
            if (!c) throw FieldError("/type", "object '" + o->path() + "' has no " + binding->type + " component");
            binding->component.reset(c);
            if (objectArg) {
                try {
                    binding->objectArg.reset(detail::resolveOrThrow(ctx, base, binding->arg.get<std::string>()));
                } catch (const FieldError& e) {
                    throw FieldError("/arg", e.what());
                }
            }
        });
    }
}

json FieldCodec<UiEvent>::write(const UiEvent& e) {
    json a = json::array();
    for (const auto& b : e.bindings_) {
        // Writes the live object's present path, so a target renamed or moved since loading is
        // saved under its new place.
        json o = {{"target", b->component ? b->component->gameObject().path() : b->target}, {"type", b->type}, {"method", b->method}};
        if (!b->arg.is_null()) o["arg"] = b->arg;
        a.push_back(std::move(o));
    }
    return a;
}

} // namespace sw
