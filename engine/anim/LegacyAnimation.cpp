/*
 * Plays named states whose curves write numbers into fields of the object's components, found by
 * type and field name through the type registry. fromJson and load build the clip set, setClips
 * copies its states into the component, awake does so from the file, and start begins the
 * automatic state. Each update fires the due events, writes the curves at the new time and then
 * stops a state that has ended. playing_ holds the current index, or -1 for none; advance compares
 * it before and after the events, since a called method may start or stop a state.
 */
#include "engine/anim/LegacyAnimation.h"

#include <fstream>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/DataFile.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"

namespace sw {

namespace {
[[noreturn]] void bad(const std::string& where, const std::string& what) { throw std::runtime_error(where + ": " + what); }
} // namespace

// Linear between keys, flat outside them, and 0 without keys. With keys (0, 0) and (2, 10), t =
// 0.5 gives 0 + 10 * 0.5 / 2 = 2.5. Two keys at one time make a step: with (1, 0) and (1, 5), t =
// 1 gives 0 and later times start from 5.
float AnimationCurveBinding::evaluate(float t) const {
    if (keys.empty()) return 0.0f;
    if (t <= keys.front().first) return keys.front().second;
    for (size_t i = 1; i < keys.size(); ++i)
        if (t <= keys[i].first) {
            auto [t0, v0] = keys[i - 1];
            auto [t1, v1] = keys[i];
            return t1 > t0 ? v0 + (v1 - v0) * (t - t0) / (t1 - t0) : v1;
        }
    return keys.back().second;
}

std::shared_ptr<LegacyAnimationClips> LegacyAnimationClips::fromJson(const nlohmann::json& j) {
    if (!j.is_object()) bad("", "expected an object");
    auto c = std::make_shared<LegacyAnimationClips>();
    if (!j.contains("states") || !j["states"].is_array()) bad("/states", "expected an array");
    for (size_t i = 0; i < j["states"].size(); ++i) {
        const auto& s = j["states"][i];
        std::string w = "/states/" + std::to_string(i);
        LegacyAnimationState st;
        if (!s.contains("name") || !s["name"].is_string()) bad(w + "/name", "expected a string");
        st.name = s["name"].get<std::string>();
        // value() gives the default for an absent key and throws nlohmann's own exception for a
        // wrong kind; load adds the file path to it.
        st.length = s.value("length", 1.0f);
        if (!(st.length > 0)) bad(w + "/length", "must be positive");
        st.speed = s.value("speed", 1.0f);
        st.loop = s.value("loop", false);
        // contains() has to be tested before the index, because operator[] on a const object has
        // no defined result for a missing key. Without curves the loop runs zero times.
        for (size_t k = 0; s.contains("curves") && k < s["curves"].size(); ++k) {
            const auto& cj = s["curves"][k];
            std::string cw = w + "/curves/" + std::to_string(k);
            AnimationCurveBinding b;
            if (!cj.contains("component") || !cj["component"].is_string()) bad(cw + "/component", "expected a type name");
            if (!cj.contains("field") || !cj["field"].is_string()) bad(cw + "/field", "expected a field name");
            b.component = cj["component"].get<std::string>();
            b.field = cj["field"].get<std::string>();
            if (!cj.contains("keys") || !cj["keys"].is_array() || cj["keys"].empty()) bad(cw + "/keys", "expected [[time, value], ...]");
            // Keys keep their file order, and evaluate takes the first one at or after t, so they
            // must be listed by rising time.
            for (const auto& key : cj["keys"]) {
                if (!key.is_array() || key.size() != 2 || !key[0].is_number() || !key[1].is_number())
                    bad(cw + "/keys", "each key is [time, value]");
                b.keys.emplace_back(key[0].get<float>(), key[1].get<float>());
            }
            st.curves.push_back(std::move(b));
        }
        for (size_t k = 0; s.contains("events") && k < s["events"].size(); ++k) {
            const auto& e = s["events"][k];
            if (!e.contains("method") || !e["method"].is_string()) bad(w + "/events/" + std::to_string(k) + "/method", "expected a method name");
            AnimationEvent ev;
            ev.time = e.value("time", 0.0f);
            ev.method = e["method"].get<std::string>();
            if (e.contains("argument")) ev.argument = e["argument"];
            st.events.push_back(std::move(ev));
        }
        c->states.push_back(std::move(st));
    }
    if (j.contains("playAutomatically")) {
        if (!j["playAutomatically"].is_string()) bad("/playAutomatically", "expected a state name");
        c->playAutomatically = j["playAutomatically"].get<std::string>();
        bool found = false;
        // Checked once all states are read, so that the name start later passes to Play is known
        // to exist.
        for (const auto& s : c->states) found |= s.name == c->playAutomatically;
        if (!found) bad("/playAutomatically", "no state named '" + c->playAutomatically + "'");
    }
    return c;
}

std::shared_ptr<LegacyAnimationClips> LegacyAnimationClips::load(const std::string& dataDir, const std::string& name) {
    std::string path;
    if (std::string why = resolveDataPath(dataDir, "animators", name, path); !why.empty())
        throw std::runtime_error("animation clips " + why);
    nlohmann::json j;
    try {
        j = readDataJson(path);
    } catch (const DataError& e) {
        throw std::runtime_error(e.what());
    }
    // std::exception covers both nlohmann's errors and those from bad(), so one handler is enough
    // to put the file path in front.
    try {
        return fromJson(j);
    } catch (const std::exception& e) {
        throw std::runtime_error(path + ": " + e.what());
    }
}

// The states are copied because setSpeed changes them for this component alone. Null empties the
// component; in both cases nothing plays until start or Play.
void LegacyAnimation::setClips(std::shared_ptr<LegacyAnimationClips> c) {
    states_ = c ? c->states : std::vector<LegacyAnimationState>{};
    autoPlay_ = c ? c->playAutomatically : std::string();
    playing_ = -1;
    time_ = 0;
}

void LegacyAnimation::awake() {
    // States already given through setClips take precedence over the file.
    if (clips.empty() || !states_.empty()) return;
    try {
        setClips(LegacyAnimationClips::load(world().dataDir(), clips));
    } catch (const std::runtime_error& e) {
        world().reportDataError(std::string("LegacyAnimation on '") + name() + "': " + e.what());
    }
}

void LegacyAnimation::start() {
    // The playing_ test keeps a state that was started before this call from being replaced by the
    // automatic one.
    if (!autoPlay_.empty() && playing_ < 0) Play(autoPlay_);
}

int LegacyAnimation::index(const std::string& state) const {
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == state) return static_cast<int>(i);
    return -1;
}

// Writes the curves at time 0 straight away, so the fields do not keep old values until the next
// update. Playing the current state again restarts it; an unknown name is logged and leaves the
// running state alone.
void LegacyAnimation::Play(const std::string& state) {
    int i = index(state);
    if (i < 0) {
        Log::error(std::string("LegacyAnimation on '") + name() + "': no state '" + state + "'");
        return;
    }
    playing_ = i;
    time_ = 0;
    apply(states_[static_cast<size_t>(i)], 0.0f);
}

// Fields keep the values last written. time_ can stay as it is, since Play resets it.
void LegacyAnimation::Stop() { playing_ = -1; }

bool LegacyAnimation::isPlaying(const std::string& state) const {
    return playing_ >= 0 && states_[static_cast<size_t>(playing_)].name == state;
}

void LegacyAnimation::setSpeed(const std::string& state, float s) {
    int i = index(state);
    if (i < 0) {
        Log::error(std::string("LegacyAnimation on '") + name() + "': no state '" + state + "'");
        return;
    }
    states_[static_cast<size_t>(i)].speed = s;
}

// An unknown state gives 0 without a log line, unlike setSpeed.
float LegacyAnimation::speed(const std::string& state) const {
    int i = index(state);
    return i < 0 ? 0.0f : states_[static_cast<size_t>(i)].speed;
}

float LegacyAnimation::length(const std::string& state) const {
    int i = index(state);
    return i < 0 ? 0.0f : states_[static_cast<size_t>(i)].length;
}

void LegacyAnimation::apply(const LegacyAnimationState& s, float t) {
    for (const auto& c : s.curves) {
        bool written = false;
        for (auto& comp : gameObject().components()) {
            const TypeInfo* ti = TypeRegistry::instance().typeOf(*comp);
            if (!ti || ti->name != c.component) continue;
            const FieldInfo* f = ti->field(c.field);
            // Ends the search at the first component of the type even if the field is unknown or
            // has no setter; written then stays false and the line below reports it.
            if (!f || !f->set) break;
            LoadContext ctx;
            ctx.world = &world();
            f->set(ti->fromComponent(comp.get()), json(c.evaluate(t)), ctx);
            written = true;
            break;
        }
        if (!written) Log::error("animation state '" + s.name + "' cannot write " + c.component + "." + c.field + " on '" + name() + "'");
    }
}

void LegacyAnimation::advance(float dt) {
    if (playing_ < 0) return;
    const LegacyAnimationState s = states_[static_cast<size_t>(playing_)]; // events may Play another state
    float from = time_;
    float to = from + dt * s.speed;
    // Clamping makes the curves land on their value at the end: at 0.9 of 1 with a step of 0.2,
    // they are evaluated at 1 and not at 1.1.
    bool ended = !s.loop && to >= s.length;
    if (ended) to = s.length;
    int current = playing_;
    for (const auto& e : s.events) {
        bool due = (e.time > from && e.time <= to) || (from == 0.0f && e.time == 0.0f && to > 0.0f);
        if (!due) continue;
        for (auto& comp : gameObject().components()) {
            const TypeInfo* ti = TypeRegistry::instance().typeOf(*comp);
            // An event that no component can receive passes silently here, whereas Animator logs
            // it.
            if (!ti || !ti->method(e.method)) continue;
            std::string err = TypeRegistry::instance().callMethod(*comp, e.method, e.argument);
            if (!err.empty()) Log::error("animation event " + e.method + " in state '" + s.name + "': " + err);
        }
    }
    // Taken after a Stop as well, as playing_ is then -1. Play has already reset time_ and written
    // the new state's curves, and the lines below would overwrite both with the old state's.
    if (playing_ != current) return; // an event started another state
    // Wrapped only after the events, which need the unwrapped end of the step: 1.1 in a state of
    // length 1 becomes 0.1 here.
    if (s.loop && to >= s.length) to = std::fmod(to, s.length);
    time_ = to;
    apply(s, to);
    // Cleared last, so the final values are written before isPlaying turns false.
    if (ended) playing_ = -1;
}

void LegacyAnimation::update() { advance(Time::deltaTime()); }

// Registering Play and Stop makes them callable by name, so an animation event can switch or stop
// the state in the middle of advance.
void registerLegacyAnimationType() {
    registerComponent<LegacyAnimation>("LegacyAnimation")
        .field("clips", &LegacyAnimation::clips)
        .check([](const nlohmann::json& v, LoadContext& ctx) -> std::string {
            // Read at load time, so a bad file fails the scene with the field that names it.
            if (!v.is_string() || v.get_ref<const std::string&>().empty() || !ctx.world) return "";
            try {
                LegacyAnimationClips::load(ctx.world->dataDir(), v.get<std::string>());
            } catch (const std::runtime_error& e) {
                return e.what();
            }
            return "";
        })
        .method("Play", &LegacyAnimation::Play)
        .method("Stop", &LegacyAnimation::Stop);
}

} // namespace sw
