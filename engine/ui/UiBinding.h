// Bindings from widgets to game code: a widget event (a button's click, a pointer trigger's
// entry) calls registered methods of components named in the scene data, each with a constant
// argument, and then the C++ listeners game code added at run time.
//
// Scene form, a list of bindings:
//   [{"target": "Canvas/Controller", "type": "Generic_UI_Controllers", "method": "SwitchSteer", "arg": 2}]
// "arg" is a number, a boolean, a text, or absent / null for a method without argument; for a
// method taking an object it is a reference (path) to one. Everything is checked when the
// scene loads: an unknown type or method, a wrong kind of argument, a missing object or an
// object without that component fails the load with the binding's JSON path.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/reflect/TypeRegistry.h"

namespace sw {

struct UiBinding {
    std::string target; ///< reference as written in the scene (a path, "#id", "." ...)
    std::string type;
    std::string method;
    json arg; ///< null: no argument
    Ref<Component> component;
    bool takesObject = false;   ///< the method takes an object: `arg` is a reference to it
    Ref<SceneObject> objectArg; ///< the resolved argument of a method taking an object

    /// Calls the method; a target that is gone does nothing. Returns "" or what went wrong.
    std::string invoke() const;
    /// "Type.Method(arg) on path".
    std::string describe() const;
};

class UiEvent {
public:
    void addListener(std::function<void()> fn) { listeners_.push_back(std::move(fn)); }
    void removeAllListeners() { listeners_.clear(); }
    /// A binding made in code to a registered method; returns "" or what is wrong (then nothing is added).
    std::string addBinding(Component& target, const std::string& method, const json& arg = json());
    /// Bindings in their order, then the listeners in theirs. A failing binding logs an error
    /// and the rest still run.
    void invoke() const;

    const std::vector<std::shared_ptr<UiBinding>>& bindings() const { return bindings_; }
    size_t listenerCount() const { return listeners_.size(); }

private:
    friend struct FieldCodec<UiEvent>;
    // Shared so a reference fix-up queued by the loader stays valid if the list is replaced.
    std::vector<std::shared_ptr<UiBinding>> bindings_;
    std::vector<std::function<void()>> listeners_;
};

template <>
struct FieldCodec<UiEvent> {
    static void read(UiEvent& out, const json& v, LoadContext& ctx);
    static json write(const UiEvent& e);
};

} // namespace sw
