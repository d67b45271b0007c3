// Named input axes as data/input.json describes them:
//   {"axes": [{"name": "Horizontal", "type": "keys", "negative": "left", "positive": "right",
//              "altNegative": "a", "altPositive": "d", "gravity": 3, "sensitivity": 3,
//              "dead": 0.001, "snap": true, "invert": false}, ...]}
// "type" is "keys" (default), "mouseX", "mouseY" (pointer motion in pixels times sensitivity)
// or "mouseWheel" (wheel notches times sensitivity). Key names are those the scripts use.
#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace sw {

enum class AxisKind { Keys,
                      MouseX,
                      MouseY,
                      MouseWheel };

struct AxisSettings {
    std::string name;
    AxisKind kind = AxisKind::Keys;
    std::string positive, negative, altPositive, altNegative; ///< key names, "" for none
    float gravity = 3.0f;                                     ///< units per second back to 0 with no key held
    float sensitivity = 3.0f;                                 ///< units per second toward the keys; mouse: factor
    float dead = 0.001f;                                      ///< values of smaller magnitude read 0
    bool snap = true;                                         ///< the opposite key starts from 0 at once
    bool invert = false;
};

/// Whether `key` names a key the input knows ("a".."z", "0".."9", "space", "left" ...).
bool isKnownKeyName(const std::string& key);

/// Reads the axes of a parsed settings file. Returns "" or "FILE: /json/path: what is wrong".
std::string parseInputSettings(const nlohmann::json& doc, const std::string& file, std::vector<AxisSettings>& out);

} // namespace sw
