// Animator: a state machine that plays timed states on layers, driven by parameters (bool,
// float, int, trigger). States have a length in seconds and may loop; transitions fire on
// conditions over the parameters and/or an exit time; animation events call a registered method
// by name (with a constant argument) on the components of the animator's object when the
// state's time passes them. Controllers are JSON files under <data>/animators/ (format below).
//
//   {"parameters": [{"name": "DoorOpen", "type": "bool", "default": false}, ...],
//    "layers": [{"name": "Base", "defaultState": "Idle", "states": [
//       {"name": "BigOpen", "length": 1.5, "loop": false, "speedParameter": "BigArmSpeed",
//        "events": [{"time": 1.5, "method": "BigArmPosition", "argument": 1}],
//        "transitions": [{"to": "Idle", "exitTime": 1.0,
//                         "conditions": [{"parameter": "DoorOpen", "mode": "true"}]}]}]}]}
//   condition modes: "true", "false" (bools and triggers; a trigger is consumed by the transition
//   that uses it), "greater", "less", "equals", "notEqual" with a "threshold".
//   Event times are seconds into the state; exit times are normalised (1 = one length).
//   A state may say how many clips it plays ("clips", default 1; 0 for an empty state).
//
// Named states: `play(name)` also starts a state by name on layer 0, and `isPlaying`; the older
// parameterless kind of animation is LegacyAnimation (registered with the Animator).
// Depends on: core (components, time), reflect (method calls by name).
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"

namespace sw {

enum class AnimatorParameterType { Float,
                                   Int,
                                   Bool,
                                   Trigger };

struct AnimatorCondition {
    std::string parameter;
    std::string mode; ///< "true", "false", "greater", "less", "equals", "notEqual"
    float threshold = 0;
};
struct AnimatorTransition {
    std::string to;
    float exitTime = -1; ///< normalised; < 0: none
    std::vector<AnimatorCondition> conditions;
};
struct AnimationEvent {
    float time = 0; ///< seconds into the state
    std::string method;
    nlohmann::json argument; ///< null: no argument
};
struct AnimatorState {
    std::string name;
    float length = 1; ///< seconds
    bool loop = false;
    float speed = 1;
    std::string speedParameter; ///< "" for none; multiplies `speed`
    int clips = 1;              ///< clips the state plays (a blend plays several; 0 for an empty state)
    std::vector<AnimationEvent> events;
    std::vector<AnimatorTransition> transitions;
};
struct AnimatorLayer {
    std::string name;
    std::string defaultState;
    std::vector<AnimatorState> states;
};
struct AnimatorController {
    struct Parameter {
        std::string name;
        AnimatorParameterType type = AnimatorParameterType::Float;
        float value = 0; ///< default; ints and bools kept as floats
    };
    std::vector<Parameter> parameters;
    std::vector<AnimatorLayer> layers;

    /// Throws std::runtime_error with the JSON path of what is wrong.
    static std::shared_ptr<AnimatorController> fromJson(const nlohmann::json& j);
    static std::shared_ptr<AnimatorController> load(const std::string& dataDir, const std::string& name);
};

class Animator : public Component {
public:
    std::string controller; ///< file under data/animators/ ("Excavator.json"); "" for none
    float speed = 1.0f;

    /// Uses a controller built in code (tests) instead of the file.
    void setController(std::shared_ptr<AnimatorController> c);
    const AnimatorController* controllerData() const { return ctrl_.get(); }

    // --- parameters (an unknown name or a type mismatch writes an error line, as a scene slip) ---
    void SetFloat(const std::string& name, float v);
    void SetInteger(const std::string& name, int v);
    void SetBool(const std::string& name, bool v);
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    float GetFloat(const std::string& name) const;
    int GetInteger(const std::string& name) const;
    bool GetBool(const std::string& name) const;
    bool hasParameter(const std::string& name) const { return params_.count(name) > 0; }

    // --- states ---
    /// Starts a state on a layer at a normalised time (0 = its start).
    void Play(const std::string& state, int layer = 0, float normalizedTime = 0.0f);
    std::string currentState(int layer = 0) const;
    float normalizedTime(int layer = 0) const;
    /// Length in seconds of the current state of a layer (0 when it has none).
    float currentStateLength(int layer = 0) const;
    /// How many clips the current state of a layer plays.
    int currentClipCount(int layer = 0) const;
    // Legacy named states.
    void play(const std::string& state) { Play(state, 0, 0.0f); }
    bool isPlaying(const std::string& state) const;

    /// Advances every layer by dt seconds (called each frame with the frame's delta time).
    void advance(float dt);

    void awake() override;
    void update() override;

private:
    struct Param {
        AnimatorParameterType type;
        float value;
    };
    struct LayerState {
        int state = -1;
        float time = 0; ///< seconds into the state
        bool finished = false;
    };
    Param* param(const std::string& name, const char* op);
    const Param* param(const std::string& name) const;
    void enter(int layer, int state, float seconds);
    void fireEvents(const AnimatorState& s, float from, float to);
    bool conditionsHold(const AnimatorTransition& t) const;
    int stateIndex(int layer, const std::string& name) const;

    std::shared_ptr<AnimatorController> ctrl_;
    std::map<std::string, Param> params_;
    std::vector<LayerState> layers_;
};

/// Registers Animator and LegacyAnimation.
void registerAnimTypes();

} // namespace sw
