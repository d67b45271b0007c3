/*
 * Gathers key, mouse and axis input as it arrives and serves it as values that hold still for a
 * frame. Events fill pending sets and flags; beginFrame turns them into the frame's presses and
 * releases, works out the mouse motion and moves the keyboard axes, so it must run once per frame
 * before those are read. The held state changes at once. Axis reads look for an override before
 * the settings, and virtual axes are a separate table that getAxis does not consult.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/DataFile.h"

namespace sw {

Input::Input(World& w) : world_(w) {
    // A world without a data folder gets no axes and no message.
    if (world_.dataDir().empty()) return;
    std::string file = world_.dataDir() + "/input.json";
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        // A data folder without axis settings (small test folders) plays on keys and widgets only.
        settingsError_ = file + ": cannot open file";
        settingsAbsent_ = true;
        Log::warning("Input: no axis settings (" + settingsError_ + "); named axes read 0 unless a script holds them");
        return;
    }
    if (std::string e = loadSettings(file); !e.empty()) Log::error("Input: " + e);
}

Input& Input::get() { return World::current()->service<Input>(); }

std::string Input::loadSettings(const std::string& file) {
    nlohmann::json doc;
    try {
        doc = readDataJson(file);
    } catch (const DataError& e) {
        return settingsError_ = e.what();
    }
    // Parsing fills a local list, so a file that fails leaves the current axes in force. An empty
    // return value means success.
    std::vector<AxisSettings> axes;
    settingsError_ = parseInputSettings(doc, file, axes);
    if (settingsError_.empty()) setAxes(std::move(axes));
    return settingsError_;
}

// The state and index run parallel to axes_ by position, so all three are replaced together. When
// two axes share a name, lookups find the first. Every keyboard axis restarts from 0, even if its
// key is held.
void Input::setAxes(std::vector<AxisSettings> axes) {
    axes_ = std::move(axes);
    axisState_.assign(axes_.size(), 0.0f);
    axisIndex_.clear();
    for (size_t i = 0; i < axes_.size(); ++i) axisIndex_.emplace(axes_[i].name, i);
}

void Input::pressKey(const std::string& key) {
    // A repeated press of a held key is no new press. A key pressed and released between two
    // frames lands in both pending sets, so the frame still sees it.
    if (!held_.count(key)) pendingDown_.insert(key);
    held_.insert(key);
}

void Input::releaseKey(const std::string& key) {
    if (held_.erase(key)) pendingUp_.insert(key);
}

// Releases go through the pending sets, so the next frame reports them like ordinary ones.
// Overrides stay, and keyboard axes fall back at their gravity instead of jumping to 0.
void Input::releaseAll() {
    for (auto& k : held_) pendingUp_.insert(k);
    held_.clear();
    for (int b = 0; b < 3; ++b)
        if (mouseHeld_[b]) setMouseButton(b, false);
    virtualAxes_.clear();
    touches_ = 0;
}

void Input::setMouseButton(int b, bool h) {
    // Ignoring an unchanged state means that an edge is recorded only for a real change.
    if (b < 0 || b >= 3 || mouseHeld_[b] == h) return;
    mouseHeld_[b] = h;
    (h ? mousePendingDown_ : mousePendingUp_)[b] = true;
}

float Input::keyTarget(const AxisSettings& a) const {
    auto held = [this](const std::string& k) { return !k.empty() && held_.count(k) > 0; };
    float t = 0.0f;
    // Holding both the main and the alternative key still counts 1, and opposite keys cancel to 0.
    if (held(a.positive) || held(a.altPositive)) t += 1.0f;
    if (held(a.negative) || held(a.altNegative)) t -= 1.0f;
    return t;
}

void Input::beginFrame(float dt) {
    down_ = std::move(pendingDown_);
    up_ = std::move(pendingUp_);
    // A moved-from set has unspecified contents, so it is cleared before new events arrive.
    pendingDown_.clear();
    pendingUp_.clear();
    for (int b = 0; b < 3; ++b) {
        mouseDown_[b] = mousePendingDown_[b];
        mouseUp_[b] = mousePendingUp_[b];
        mousePendingDown_[b] = mousePendingUp_[b] = false;
    }
    scroll_ = pendingScroll_;
    pendingScroll_ = 0;
    // The first position seen is no motion: a pointer that appears must not jerk the camera.
    mouseDelta_ = haveMouse_ ? mousePos_ - lastMousePos_ : Vec2{};
    lastMousePos_ = mousePos_;
    haveMouse_ = true;

    // Keyboard axes move in real time, so a paused game's menus still read them.
    for (size_t i = 0; i < axes_.size(); ++i) {
        const AxisSettings& a = axes_[i];
        if (a.kind != AxisKind::Keys) continue;
        float& v = axisState_[i];
        float target = keyTarget(a);
        if (target != 0.0f) {
            // With snap, a reversal starts from 0: at 0.8 with target -1, sensitivity 3 and dt 0.1
            // the axis becomes -0.3; without it, 0.5.
            if (a.snap && v != 0.0f && (v > 0.0f) != (target > 0.0f)) v = 0.0f;
            v = mathf::moveTowards(v, target, a.sensitivity * dt);
        } else {
            v = mathf::moveTowards(v, 0.0f, a.gravity * dt);
        }
    }
}

void Input::setAxisOverride(const std::string& name, float value) { axisOverride_[name] = value; }
void Input::clearAxisOverride(const std::string& name) { axisOverride_.erase(name); }

float Input::axisValue(size_t index) const {
    const AxisSettings& a = axes_[index];
    float v = 0.0f;
    switch (a.kind) {
    case AxisKind::Keys: v = axisState_[index]; break;
    case AxisKind::MouseX: v = mouseDelta_.x * a.sensitivity; break;
    case AxisKind::MouseY: v = mouseDelta_.y * a.sensitivity; break;
    case AxisKind::MouseWheel: v = scroll_ * a.sensitivity; break;
    }
    // The dead zone applies after sensitivity: a motion of 0.5 at sensitivity 0.1 is 0.05, which a
    // dead zone of 0.1 turns into 0.
    if (std::fabs(v) < a.dead) v = 0.0f;
    return a.invert ? -v : v;
}

float Input::getAxis(const std::string& name) const {
    // An override is returned as given, without dead zone or inversion.
    if (auto it = axisOverride_.find(name); it != axisOverride_.end()) return it->second;
    if (auto it = axisIndex_.find(name); it != axisIndex_.end()) return axisValue(it->second);
    // Without settings the wheel still reads as notches.
    if (name == "Mouse ScrollWheel") return scroll_;
    return 0.0f;
}

float Input::getAxisRaw(const std::string& name) const {
    if (auto it = axisOverride_.find(name); it != axisOverride_.end()) return it->second;
    auto it = axisIndex_.find(name);
    if (it == axisIndex_.end()) return name == "Mouse ScrollWheel" ? scroll_ : 0.0f;
    const AxisSettings& a = axes_[it->second];
    // Only keyboard axes have a raw form, which skips the ramp and gives -1, 0 or 1. Mouse axes
    // read as in getAxis, sensitivity included.
    if (a.kind != AxisKind::Keys) return axisValue(it->second);
    float t = keyTarget(a);
    return a.invert ? -t : t;
}

void Input::setVirtualAxis(const std::string& name, float value) {
    // Zero removes the entry, because touchCount takes a non-empty table as a thumb on a joystick.
    if (value == 0.0f) virtualAxes_.erase(name);
    else virtualAxes_[name] = value;
}

float Input::virtualAxis(const std::string& name) const {
    auto it = virtualAxes_.find(name);
    return it == virtualAxes_.end() ? 0.0f : it->second;
}

// The larger number is taken, not the sum, so a joystick thumb already among 2 touches does not
// make it 3.
int Input::touchCount() const {
    // A thumb held on a virtual joystick counts as a finger on the screen.
    return std::max(touches_, virtualAxes_.empty() ? 0 : 1);
}

} // namespace sw
