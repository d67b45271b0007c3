// LegacyAnimation: named states played one at a time, without parameters or transitions. Each
// state has a length, a playback speed and a wrap mode; its curves write registered float
// fields of components on the same object (by type and field name), and its events call
// registered methods by name, as the Animator's do. States come from a JSON file under
// <data>/animators/:
//
//   {"playAutomatically": "RayAlphaCurve",
//    "states": [{"name": "RayAlphaCurve", "length": 1.0, "loop": false, "speed": 1,
//                "curves": [{"component": "RayBehavior", "field": "AlphaCurve",
//                            "keys": [[0, 0], [0.5, 1], [1, 0]]}],
//                "events": [{"time": 1.0, "method": "ResetRay"}]}]}
//
// Curves interpolate linearly between keys (time in seconds, value) and hold the end values.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"

namespace sw {

struct AnimationCurveBinding {
    std::string component; ///< registered type name
    std::string field;     ///< registered float field
    std::vector<std::pair<float, float>> keys;
    float evaluate(float t) const;
};

struct LegacyAnimationState {
    std::string name;
    float length = 1;
    float speed = 1;
    bool loop = false;
    std::vector<AnimationCurveBinding> curves;
    std::vector<AnimationEvent> events;
};

struct LegacyAnimationClips {
    std::string playAutomatically;
    std::vector<LegacyAnimationState> states;
    /// Throws std::runtime_error with the JSON path of what is wrong.
    static std::shared_ptr<LegacyAnimationClips> fromJson(const nlohmann::json& j);
    static std::shared_ptr<LegacyAnimationClips> load(const std::string& dataDir, const std::string& name);
};

class LegacyAnimation : public Component {
public:
    std::string clips; ///< file under data/animators/; "" for none

    void setClips(std::shared_ptr<LegacyAnimationClips> c);
    /// Starts a state from its beginning (an unknown name writes an error line).
    void Play(const std::string& state);
    void Stop();
    bool isPlaying() const { return playing_ >= 0; }
    bool isPlaying(const std::string& state) const;
    /// Playback speed of a state (its own copy; the file is not changed).
    void setSpeed(const std::string& state, float speed);
    float speed(const std::string& state) const;
    float length(const std::string& state) const;
    /// Seconds into the playing state.
    float time() const { return time_; }

    void advance(float dt);

    void awake() override;
    void start() override;
    void update() override;

private:
    int index(const std::string& state) const;
    void apply(const LegacyAnimationState& s, float t);
    std::vector<LegacyAnimationState> states_;
    std::string autoPlay_;
    int playing_ = -1;
    float time_ = 0;
};

void registerLegacyAnimationType();

} // namespace sw
