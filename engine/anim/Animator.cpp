/*
 * Parses animator controllers from JSON and runs them as layered state machines. fromJson builds
 * the controller or throws with the JSON path of the fault; setController copies its parameter
 * defaults and enters each layer's default state. Each update then moves every active layer's
 * clock by the frame time, calls the events it passed on the object's components, and takes at
 * most one transition per layer. Layers run in order and share one parameter map, so a trigger
 * used up by one layer is already clear for the next. The registered field check loads the named
 * file as well, ahead of awake.
 */
#include "engine/anim/Animator.h"

#include "engine/anim/LegacyAnimation.h"

#include <cmath>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/DataFile.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"

namespace sw {

namespace {

// Joins path and reason into one message, such as "/layers/0/states: expected an array". Being
// noreturn, it lets the code after a check rely on that check having passed.
[[noreturn]] void bad(const std::string& where, const std::string& what) { throw std::runtime_error(where + ": " + what); }

// An optional key may be absent, which gives "", but if present it must still be a string: a layer
// name of 5 is an error, not a missing name.
std::string str(const nlohmann::json& j, const char* key, const std::string& where, bool required = true) {
    if (!j.contains(key)) {
        if (required) bad(where + "/" + key, "missing");
        return {};
    }
    if (!j[key].is_string()) bad(where + "/" + key, "expected a string");
    return j[key].get<std::string>();
}

float num(const nlohmann::json& j, const char* key, float def, const std::string& where) {
    if (!j.contains(key)) return def;
    if (!j[key].is_number()) bad(where + "/" + key, "expected a number, got " + jsonKindName(j[key]));
    // Tested as a double before narrowing, so lengths, times and speeds enter the state machine
    // finite: 1000000 passes, 1000001 is refused.
    double d = j[key].get<double>();
    if (!std::isfinite(d) || std::fabs(d) > 1e6) bad(where + "/" + key, "value " + j[key].dump() + " out of range [-1e+06, 1e+06]");
    return static_cast<float>(d);
}

// Absent means false. Numbers do not stand in for booleans, so "loop": 1 is an error.
bool flag(const nlohmann::json& j, const char* key, const std::string& where) {
    if (!j.contains(key)) return false;
    if (!j[key].is_boolean()) bad(where + "/" + key, "expected a boolean, got " + jsonKindName(j[key]));
    return j[key].get<bool>();
}

/// The array at `key`, or an empty one when absent; anything else is an error.
const nlohmann::json& list(const nlohmann::json& j, const char* key, const std::string& where) {
    // Static because a reference is returned; a local empty array would be gone before the
    // caller's loop read it.
    static const nlohmann::json none = nlohmann::json::array();
    if (!j.contains(key)) return none;
    if (!j[key].is_array()) bad(where + "/" + key, "expected an array, got " + jsonKindName(j[key]));
    return j[key];
}

// Called before an element's keys are read. On a non-object, contains() is simply false, so
// without this a stray number would be reported as a missing key.
void object(const nlohmann::json& j, const std::string& where) {
    if (!j.is_object()) bad(where, "expected an object, got " + jsonKindName(j));
}

} // namespace

// Works in two passes: the first copies the JSON into structs, the second checks state names,
// which has to wait because a transition may name a state listed later in its layer. The first
// error throws, so a half-built controller is never returned.
std::shared_ptr<AnimatorController> AnimatorController::fromJson(const nlohmann::json& j) {
    if (!j.is_object()) bad("", "expected an object, got " + jsonKindName(j));
    auto c = std::make_shared<AnimatorController>();
    if (j.contains("parameters")) {
        if (!j["parameters"].is_array()) bad("/parameters", "expected an array");
        for (size_t i = 0; i < j["parameters"].size(); ++i) {
            const auto& p = j["parameters"][i];
            std::string w = "/parameters/" + std::to_string(i);
            object(p, w);
            Parameter par;
            par.name = str(p, "name", w);
            std::string type = str(p, "type", w);
            if (type == "float") par.type = AnimatorParameterType::Float;
            else if (type == "int") par.type = AnimatorParameterType::Int;
            else if (type == "bool") par.type = AnimatorParameterType::Bool;
            else if (type == "trigger") par.type = AnimatorParameterType::Trigger;
            else bad(w + "/type", "unknown parameter type '" + type + "' (float, int, bool, trigger)");
            // A boolean becomes 1 or 0 and a number is kept as a float, whichever type the
            // parameter declares. Without a default the value stays 0.
            if (p.contains("default")) {
                const auto& d = p["default"];
                if (d.is_boolean()) par.value = d.get<bool>() ? 1.0f : 0.0f;
                else if (d.is_number()) par.value = d.get<float>();
                else bad(w + "/default", "expected a number or a boolean");
            }
            c->parameters.push_back(par);
        }
    }
    if (!j.contains("layers") || !j["layers"].is_array() || j["layers"].empty()) bad("/layers", "expected an array of at least one layer");
    for (size_t li = 0; li < j["layers"].size(); ++li) {
        const auto& l = j["layers"][li];
        std::string lw = "/layers/" + std::to_string(li);
        object(l, lw);
        AnimatorLayer layer;
        layer.name = str(l, "name", lw, false);
        layer.defaultState = str(l, "defaultState", lw, false);
        // An empty array is accepted. Such a layer must leave defaultState empty too, as the name
        // check below would find no state for it.
        if (!l.contains("states") || !l["states"].is_array()) bad(lw + "/states", "expected an array");
        for (size_t si = 0; si < l["states"].size(); ++si) {
            const auto& s = l["states"][si];
            std::string sw_ = lw + "/states/" + std::to_string(si);
            object(s, sw_);
            AnimatorState st;
            st.name = str(s, "name", sw_);
            st.length = num(s, "length", 1.0f, sw_);
            // normalizedTime and advance divide by the length and looping uses it as the fmod
            // divisor, so zero must not get past this point.
            if (!(st.length > 0)) bad(sw_ + "/length", "must be positive");
            st.loop = flag(s, "loop", sw_);
            st.speed = num(s, "speed", 1.0f, sw_);
            st.speedParameter = str(s, "speedParameter", sw_, false);
            if (s.contains("clips")) {
                // The integer test comes first, so 2.0 and "2" are refused before get() converts
                // anything. The range is compared as long long, so a huge count cannot shrink into
                // range through the cast to int below.
                if (!s["clips"].is_number_integer() || s["clips"].get<long long>() < 0 || s["clips"].get<long long>() > 64)
                    bad(sw_ + "/clips", "expected a count of 0 to 64");
                st.clips = s["clips"].get<int>();
            }
            const auto& events = list(s, "events", sw_);
            for (size_t ei = 0; ei < events.size(); ++ei) {
                const auto& e = events[ei];
                std::string ew = sw_ + "/events/" + std::to_string(ei);
                object(e, ew);
                AnimationEvent ev;
                ev.time = num(e, "time", 0.0f, ew);
                ev.method = str(e, "method", ew);
                if (e.contains("argument")) ev.argument = e["argument"];
                st.events.push_back(ev);
            }
            const auto& transitions = list(s, "transitions", sw_);
            for (size_t ti = 0; ti < transitions.size(); ++ti) {
                const auto& t = transitions[ti];
                std::string tw = sw_ + "/transitions/" + std::to_string(ti);
                object(t, tw);
                AnimatorTransition tr;
                tr.to = str(t, "to", tw);
                tr.exitTime = num(t, "exitTime", -1.0f, tw);
                const auto& conditions = list(t, "conditions", tw);
                for (size_t ci = 0; ci < conditions.size(); ++ci) {
                    const auto& cj = conditions[ci];
                    std::string cw = tw + "/conditions/" + std::to_string(ci);
                    object(cj, cw);
                    AnimatorCondition cond;
                    cond.parameter = str(cj, "parameter", cw);
                    cond.mode = str(cj, "mode", cw);
                    static const char* modes[] = {"true", "false", "greater", "less", "equals", "notEqual"};
                    // conditionsHold compares these same strings and treats an unlisted one as not
                    // holding, so a misspelt mode would block its transition without a word. A new
                    // mode has to be added in both places.
                    if (std::find(std::begin(modes), std::end(modes), cond.mode) == std::end(modes))
                        bad(cw + "/mode", "unknown condition mode '" + cond.mode + "'");
                    cond.threshold = num(cj, "threshold", 0.0f, cw);
                    tr.conditions.push_back(cond);
                }
                // With neither, advance would find the exit test open and no condition to fail,
                // and would leave the state on the first advance after entering it.
                if (tr.exitTime < 0 && tr.conditions.empty()) bad(tw, "a transition needs an exit time or a condition");
                st.transitions.push_back(tr);
            }
            layer.states.push_back(std::move(st));
        }
        c->layers.push_back(std::move(layer));
    }
    // Names used by states must exist.
    for (size_t li = 0; li < c->layers.size(); ++li) {
        const auto& l = c->layers[li];
        // Looks within one layer only, as stateIndex does at run time. Because every target is
        // proved to exist here, advance can hand stateIndex's result to enter without testing for
        // -1; a controller built in code and given to setController must keep the same rule
        // itself.
        auto has = [&](const std::string& n) {
            for (const auto& s : l.states)
                if (s.name == n) return true;
            return false;
        };
        if (!l.defaultState.empty() && !has(l.defaultState))
            bad("/layers/" + std::to_string(li) + "/defaultState", "no state named '" + l.defaultState + "'");
        for (const auto& s : l.states)
            for (const auto& t : s.transitions)
                if (!has(t.to)) bad("/layers/" + std::to_string(li), "state '" + s.name + "' goes to unknown state '" + t.to + "'");
    }
    return c;
}

// Failures handled here leave as std::runtime_error, the one type that awake and the field check
// catch.
std::shared_ptr<AnimatorController> AnimatorController::load(const std::string& dataDir, const std::string& name) {
    std::string path;
    if (std::string why = resolveDataPath(dataDir, "animators", name, path); !why.empty())
        throw std::runtime_error("animator controller " + why);
    nlohmann::json j;
    try {
        j = readDataJson(path);
    } catch (const DataError& e) {
        // Passed on with its own text, without the path prefix that the handlers below add.
        throw std::runtime_error(e.what());
    }
    // nlohmann's exceptions derive from std::exception and not from std::runtime_error, so they
    // need their own handler. Either way the message is the file path followed by the reason, for
    // example the path and then "/layers: expected an array of at least one layer".
    try {
        return fromJson(j);
    } catch (const nlohmann::json::exception& e) {
        // A shape the checks above do not know: still the file's fault, never the process's.
        throw std::runtime_error(path + ": " + e.what());
    } catch (const std::runtime_error& e) {
        throw std::runtime_error(path + ": " + e.what());
    }
}

// Drops all run-time state along with the old controller. Null is allowed and leaves no parameters
// and no layers, so advance does nothing.
void Animator::setController(std::shared_ptr<AnimatorController> c) {
    ctrl_ = std::move(c);
    params_.clear();
    layers_.clear();
    if (!ctrl_) return;
    // Values are copied because the controller is held by shared pointer and the setters must
    // change this animator alone. If a name is listed twice, the last entry wins.
    for (const auto& p : ctrl_->parameters) params_[p.name] = {p.type, p.value};
    // Must come before enter, which indexes layers_ unchecked. New entries hold state -1, and a
    // layer without a default state keeps it until Play is called.
    layers_.resize(ctrl_->layers.size());
    for (size_t l = 0; l < ctrl_->layers.size(); ++l) {
        int s = stateIndex(static_cast<int>(l), ctrl_->layers[l].defaultState);
        if (s >= 0) enter(static_cast<int>(l), s, 0.0f);
    }
}

void Animator::awake() {
    // A controller already set from code takes precedence over the file name.
    if (controller.empty() || ctrl_) return;
    // If loading throws, ctrl_ stays null: the error goes to the world, and the animator remains
    // usable but idle, with queries returning empty or zero.
    try {
        setController(AnimatorController::load(world().dataDir(), controller));
    } catch (const std::runtime_error& e) {
        world().reportDataError(std::string("Animator on '") + name() + "': " + e.what());
    }
}

// Lookup for the setters. An unknown name is logged together with the operation that asked for it,
// and the null result makes the caller drop the write.
Animator::Param* Animator::param(const std::string& n, const char* op) {
    auto it = params_.find(n);
    if (it == params_.end()) {
        Log::error(std::string("Animator on '") + name() + "': " + op + " of unknown parameter '" + n + "'");
        return nullptr;
    }
    return &it->second;
}

// Quiet lookup for the getters and for conditionsHold, which runs every frame and would otherwise
// flood the log.
const Animator::Param* Animator::param(const std::string& n) const {
    auto it = params_.find(n);
    return it == params_.end() ? nullptr : &it->second;
}

void Animator::SetFloat(const std::string& n, float v) {
    if (Param* p = param(n, "SetFloat")) p->value = v;
}
// Shares the float storage, which is exact for whole numbers up to 16777216 either side of zero;
// larger ones may be rounded.
void Animator::SetInteger(const std::string& n, int v) {
    if (Param* p = param(n, "SetInteger")) p->value = static_cast<float>(v);
}
void Animator::SetBool(const std::string& n, bool v) {
    if (Param* p = param(n, "SetBool")) p->value = v ? 1.0f : 0.0f;
}
// Latches at 1 for as many frames as it takes, until a transition that tests it is taken or
// another call changes it.
void Animator::SetTrigger(const std::string& n) {
    if (Param* p = param(n, "SetTrigger")) p->value = 1.0f;
}
void Animator::ResetTrigger(const std::string& n) {
    if (Param* p = param(n, "ResetTrigger")) p->value = 0.0f;
}
float Animator::GetFloat(const std::string& n) const {
    const Param* p = param(n);
    return p ? p->value : 0.0f;
}
// The cast cuts toward zero: a stored 2.9 reads as 2 and -2.9 as -2.
int Animator::GetInteger(const std::string& n) const {
    const Param* p = param(n);
    return p ? static_cast<int>(p->value) : 0;
}
bool Animator::GetBool(const std::string& n) const {
    const Param* p = param(n);
    return p && p->value != 0.0f;
}

// Returns the first match, so a second state with the same name cannot be reached. A missing
// controller or a layer out of range also gives -1, which lets Play check layer and state with one
// call.
int Animator::stateIndex(int layer, const std::string& n) const {
    if (!ctrl_ || layer < 0 || layer >= static_cast<int>(ctrl_->layers.size())) return -1;
    const auto& states = ctrl_->layers[static_cast<size_t>(layer)].states;
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == n) return static_cast<int>(i);
    return -1;
}

// Both indexes must be valid already. The three fields change together: a finished flag left from
// the old state would open the new state's exit-time transitions at once. No event fires here; one
// at time 0 waits for the next advance.
void Animator::enter(int layer, int state, float seconds) {
    LayerState& ls = layers_[static_cast<size_t>(layer)];
    ls.state = state;
    ls.time = seconds;
    ls.finished = false;
}

// Starting the state that is already current restarts it. An unknown state or layer is logged and
// the layer carries on as it was.
void Animator::Play(const std::string& state, int layer, float normalizedTime) {
    int s = stateIndex(layer, state);
    if (s < 0) {
        Log::error(std::string("Animator on '") + name() + "': no state '" + state + "' on layer " + std::to_string(layer));
        return;
    }
    // Turns normalised time into seconds: 0.5 in a state of length 3 starts at 1.5. The indexing
    // is in range because stateIndex succeeded.
    enter(layer, s, normalizedTime * ctrl_->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(s)].length);
}

// Doubles as the bounds check for the three queries below: "" covers no controller, a layer out of
// range and a layer without a state, and they return 0 before indexing anything.
std::string Animator::currentState(int layer) const {
    if (!ctrl_ || layer < 0 || layer >= static_cast<int>(layers_.size()) || layers_[static_cast<size_t>(layer)].state < 0) return {};
    return ctrl_->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(layers_[static_cast<size_t>(layer)].state)].name;
}

float Animator::normalizedTime(int layer) const {
    if (currentState(layer).empty()) return 0.0f;
    const LayerState& ls = layers_[static_cast<size_t>(layer)];
    return ls.time / ctrl_->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(ls.state)].length;
}

float Animator::currentStateLength(int layer) const {
    if (currentState(layer).empty()) return 0.0f;
    return ctrl_->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(layers_[static_cast<size_t>(layer)].state)].length;
}

int Animator::currentClipCount(int layer) const {
    if (currentState(layer).empty()) return 0;
    return ctrl_->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(layers_[static_cast<size_t>(layer)].state)].clips;
}

// Looks at layer 0 only. Once a non-looping state has ended this is false, although currentState
// still names it.
bool Animator::isPlaying(const std::string& state) const {
    return !layers_.empty() && currentState(0) == state && !layers_[0].finished;
}

// All conditions must hold. An empty list gives true, which leaves the decision to the exit time;
// an unknown parameter gives false, without a log line.
bool Animator::conditionsHold(const AnimatorTransition& t) const {
    for (const auto& c : t.conditions) {
        const Param* p = param(c.parameter);
        if (!p) return false;
        bool ok = false;
        // "true" and "false" are tests against zero, so they work for any parameter type. "equals"
        // and "notEqual" compare floats exactly.
        if (c.mode == "true") ok = p->value != 0.0f;
        else if (c.mode == "false") ok = p->value == 0.0f;
        else if (c.mode == "greater") ok = p->value > c.threshold;
        else if (c.mode == "less") ok = p->value < c.threshold;
        else if (c.mode == "equals") ok = p->value == c.threshold;
        else if (c.mode == "notEqual") ok = p->value != c.threshold;
        if (!ok) return false;
    }
    return true;
}

void Animator::fireEvents(const AnimatorState& s, float from, float to) {
    // Events whose time lies in (from, to]; a state entered at 0 fires its events at 0 as well.
    for (const auto& e : s.events) {
        // The open lower end keeps neighbouring steps from firing an event twice: one at 0.5 fires
        // in the step from 0.4 to 0.5 and not in the step from 0.5 to 0.6. The open end would also
        // shut out an event at 0, hence the second clause.
        bool due = (e.time > from && e.time <= to) || (from == 0.0f && e.time == 0.0f && to > 0.0f);
        if (!due) continue;
        bool handled = false;
        // Each component that has a method of this name gets the call, not just the first.
        for (auto& comp : gameObject().components()) {
            const TypeInfo* ti = TypeRegistry::instance().typeOf(*comp);
            if (!ti || !ti->method(e.method)) continue;
            std::string err = TypeRegistry::instance().callMethod(*comp, e.method, e.argument);
            if (!err.empty()) Log::error("animation event " + e.method + " in state '" + s.name + "': " + err);
            // Set even if the call returned an error: a receiver was found, and the failure has
            // its own log line.
            handled = true;
        }
        if (!handled) Log::error("animation event " + e.method + " in state '" + s.name + "' has no receiver on '" + name() + "'");
    }
}

// For each layer the order is rate, clock, events, transitions, so transitions are judged on the
// new time and see parameters that event methods have just changed. A state entered here starts at
// 0 and is first advanced in the next call.
void Animator::advance(float dt) {
    if (!ctrl_) return;
    for (size_t l = 0; l < layers_.size(); ++l) {
        LayerState& ls = layers_[l];
        if (ls.state < 0) continue;
        const AnimatorLayer& layer = ctrl_->layers[l];
        const AnimatorState& s = layer.states[static_cast<size_t>(ls.state)];
        // The factors multiply: 2, 0.5 and a parameter at -1 give -1, which plays backwards. An
        // empty parameter name counts as 1, while an unknown one reads as 0 and holds the state
        // still.
        float rate = speed * s.speed * (s.speedParameter.empty() ? 1.0f : GetFloat(s.speedParameter));
        float from = ls.time;
        float to = from + dt * rate;
        // Stops a non-looping state at its ends. At 1.4 of 1.5 with a step of 0.2, to becomes 1.5
        // and not 1.6, so an event at 1.5 is still in range and normalised time ends at 1.
        if (!s.loop) to = std::clamp(to, 0.0f, s.length);
        fireEvents(s, from, to);
        // In a loop the same step gives 1.6: the call above has covered the stretch up to the end,
        // to wraps to 0.1, and the second call covers the start of the next round. Its lower bound
        // lies just under 0 because that end is exclusive and an event at 0 should count.
        if (s.loop && to >= s.length) {
            to = std::fmod(to, s.length);
            fireEvents(s, -1e-6f, to);
        }
        ls.time = to;
        // Running backwards ends at 0. The rate test keeps a state that has just been entered at 0
        // and is standing still from counting as finished.
        if (!s.loop && (to >= s.length || (rate < 0 && to <= 0))) ls.finished = true;
        for (const auto& t : s.transitions) {
            // finished opens the exit as well, so a state played backwards to 0, or one whose exit
            // time lies above 1, can still be left.
            bool exitOk = t.exitTime < 0 || ls.time / s.length >= t.exitTime || ls.finished;
            if (!exitOk || !conditionsHold(t)) continue;
            // Triggers are cleared only now that the transition is certain; one whose other
            // conditions fail leaves them set for a later frame.
            for (const auto& c : t.conditions) {
                auto it = params_.find(c.parameter);
                if (it != params_.end() && it->second.type == AnimatorParameterType::Trigger) it->second.value = 0.0f;
            }
            enter(static_cast<int>(l), stateIndex(static_cast<int>(l), t.to), 0.0f);
            // s and t still belong to the state just left, so going on would test its remaining
            // transitions. The first match wins, which makes list order the priority.
            break;
        }
    }
}

void Animator::update() { advance(Time::deltaTime()); }

void registerAnimTypes() {
    registerComponent<Animator>("Animator")
        .field("controller", &Animator::controller)
        .check([](const nlohmann::json& v, LoadContext& ctx) -> std::string {
            // Read at load time, so a bad file fails the scene with the field that names it.
            if (!v.is_string() || v.get_ref<const std::string&>().empty() || !ctx.world) return "";
            // The loaded controller is thrown away; only the error text matters, and "" means no
            // complaint. awake reads the file again.
            try {
                AnimatorController::load(ctx.world->dataDir(), v.get<std::string>());
            } catch (const std::runtime_error& e) {
                return e.what();
            }
            return "";
        })
        .field("speed", &Animator::speed)
        .range(-100.0, 100.0)
        .method("play", &Animator::play);
    registerLegacyAnimationType();
}

} // namespace sw
