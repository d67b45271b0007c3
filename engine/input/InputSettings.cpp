/*
 * Turns a parsed settings document into a list of axes, or into one line of text naming the first
 * problem found. parseInputSettings walks the "axes" array and hands each element to readAxis,
 * which gives each value to a small typed reader along with its JSON path. A reader that rejects a
 * value throws Bad, and the catch in parseInputSettings is the single place where that becomes the
 * returned error string.
 */
#include "engine/input/InputSettings.h"

#include "engine/reflect/TypeRegistry.h"

#include <cmath>
#include <set>

namespace sw {

using json = nlohmann::json;

namespace {

// Thrown by the readers below and caught in parseInputSettings, so it does not leave this source.
// `path` is a JSON path such as "/axes/2/dead"; the file name is put in front at the catch.
struct Bad {
    std::string path, what;
};

float readNumber(const json& v, const std::string& path, float lo, float hi) {
    if (!v.is_number()) throw Bad{path, "expected a number, got " + jsonKindName(v)};
    double d = v.get<double>();
    // The finite test is needed because NaN compares false with both bounds and would pass. The
    // check runs on the double, before narrowing. A "dead" of 1.5 gives "value 1.5 out of range
    // [0.0, 1.0]".
    if (!std::isfinite(d) || d < lo || d > hi)
        throw Bad{path, "value " + v.dump() + " out of range [" + json(lo).dump() + ", " + json(hi).dump() + "]"};
    return static_cast<float>(d);
}

bool readBool(const json& v, const std::string& path) {
    if (!v.is_boolean()) throw Bad{path, "expected a boolean, got " + jsonKindName(v)};
    return v.get<bool>();
}

std::string readKey(const json& v, const std::string& path) {
    if (!v.is_string()) throw Bad{path, "expected a key name, got " + jsonKindName(v)};
    std::string k = v.get<std::string>();
    // An empty name is accepted and means that no key is bound to this slot.
    if (!k.empty() && !isKnownKeyName(k)) throw Bad{path, "unknown key name '" + k + "'"};
    return k;
}

AxisSettings readAxis(const json& a, const std::string& path) {
    if (!a.is_object()) throw Bad{path, "expected an object, got " + jsonKindName(a)};
    if (!a.contains("name")) throw Bad{path, "an axis needs a \"name\""};
    AxisSettings s;
    for (auto it = a.begin(); it != a.end(); ++it) {
        const std::string& k = it.key();
        const json& v = it.value();
        std::string p = path + "/" + k;
        if (k == "name") {
            if (!v.is_string() || v.get<std::string>().empty()) throw Bad{p, "expected a non-empty string, got " + jsonKindName(v)};
            s.name = v.get<std::string>();
        } else if (k == "type") {
            if (!v.is_string()) throw Bad{p, "expected a string, got " + jsonKindName(v)};
            std::string t = v.get<std::string>();
            if (t == "keys") s.kind = AxisKind::Keys;
            else if (t == "mouseX") s.kind = AxisKind::MouseX;
            else if (t == "mouseY") s.kind = AxisKind::MouseY;
            else if (t == "mouseWheel") s.kind = AxisKind::MouseWheel;
            else throw Bad{p, "unknown axis type '" + t + "' (keys, mouseX, mouseY, mouseWheel)"};
        } else if (k == "positive") {
            s.positive = readKey(v, p);
        } else if (k == "negative") {
            s.negative = readKey(v, p);
        } else if (k == "altPositive") {
            s.altPositive = readKey(v, p);
        } else if (k == "altNegative") {
            s.altNegative = readKey(v, p);
        } else if (k == "gravity") {
            s.gravity = readNumber(v, p, 0.0f, 1e6f);
        } else if (k == "sensitivity") {
            s.sensitivity = readNumber(v, p, 0.0f, 1e6f);
        } else if (k == "dead") {
            s.dead = readNumber(v, p, 0.0f, 1.0f);
        } else if (k == "snap") {
            s.snap = readBool(v, p);
        } else if (k == "invert") {
            s.invert = readBool(v, p);
        } else if (k == "comment") {
        } else {
            // Unknown keys are errors, so a misspelled "gravty" is reported instead of silently
            // leaving the default. "comment" has its own empty branch above to avoid ending here.
            throw Bad{p, "unknown key '" + k + "' of an axis"};
        }
    }
    // Checked after the loop because "type" and the keys may come in any order. Mouse axes need no
    // key and pass.
    if (s.kind == AxisKind::Keys && s.positive.empty() && s.negative.empty() && s.altPositive.empty() &&
        s.altNegative.empty())
        throw Bad{path, "keyboard axis '" + s.name + "' names no key"};
    return s;
}

} // namespace

bool isKnownKeyName(const std::string& key) {
    static const std::set<std::string> named = {"space", "return", "escape", "up", "down", "left",
                                                "right", "lshift", "rshift", "lctrl", "rctrl", "tab",
                                                "backspace", "lalt", "ralt"};
    // Single characters are decided here alone, lower case only: "a" and "7" pass, "A" does not.
    if (key.size() == 1) return (key[0] >= 'a' && key[0] <= 'z') || (key[0] >= '0' && key[0] <= '9');
    return named.count(key) > 0;
}

std::string parseInputSettings(const json& doc, const std::string& file, std::vector<AxisSettings>& out) {
    try {
        if (!doc.is_object()) throw Bad{"/", "expected an object, got " + jsonKindName(doc)};
        for (auto it = doc.begin(); it != doc.end(); ++it)
            if (it.key() != "axes" && it.key() != "comment")
                throw Bad{"/" + it.key(), "unknown key '" + it.key() + "' (axes, comment)"};
        if (!doc.contains("axes")) throw Bad{"/axes", "missing: the settings need an \"axes\" array"};
        const json& axes = doc["axes"];
        if (!axes.is_array()) throw Bad{"/axes", "expected an array, got " + jsonKindName(axes)};
        std::vector<AxisSettings> result;
        std::set<std::string> names;
        for (size_t i = 0; i < axes.size(); ++i) {
            std::string p = "/axes/" + std::to_string(i);
            AxisSettings s = readAxis(axes[i], p);
            // The insert fails for a name already seen, so the second of two equal axes is the one
            // reported, by its index.
            if (!names.insert(s.name).second) throw Bad{p + "/name", "axis '" + s.name + "' defined twice"};
            result.push_back(std::move(s));
        }
        // `out` is assigned only once every axis has been read, so a failed load leaves the
        // caller's axes as they were.
        out = std::move(result);
        return "";
    } catch (const Bad& b) {
        return file + ": " + b.path + ": " + b.what;
    }
}

} // namespace sw
