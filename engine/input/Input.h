// Input: keys (down / held / up per frame), named axes, mouse, touch and accelerometer, and the
// on-screen controls kit's virtual axes. Sources (window events, scripts) write through the
// setters; the frame's start turns presses into the per-frame down/up flags and moves the
// keyboard axes toward their keys.
//
// Named axes come from <dataDir>/input.json (see InputSettings.h). A keyboard axis glides toward
// its keys at `sensitivity` units per second and back to 0 at `gravity`; with `snap` a press of
// the opposite key starts from 0. A script's axis override wins over the keys.
#pragma once
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/input/InputSettings.h"

namespace sw {

class Input : public Service {
public:
    /// Reads <dataDir>/input.json when the world has a data folder; errors go to the log.
    explicit Input(World& w);

    // --- queries (game code) ---
    static Input& get();
    bool getKey(const std::string& key) const { return held_.count(key) > 0; }
    bool getKeyDown(const std::string& key) const { return down_.count(key) > 0; }
    bool getKeyUp(const std::string& key) const { return up_.count(key) > 0; }
    /// Script override if held, else the axis' smoothed value (0 for an unknown name).
    float getAxis(const std::string& name) const;
    /// -1, 0 or 1 from the keys (no smoothing); overrides win here too.
    float getAxisRaw(const std::string& name) const;
    bool hasAxis(const std::string& name) const { return axisIndex_.count(name) > 0; }
    bool getMouseButton(int b) const { return b >= 0 && b < 3 && mouseHeld_[b]; }
    bool getMouseButtonDown(int b) const { return b >= 0 && b < 3 && mouseDown_[b]; }
    bool getMouseButtonUp(int b) const { return b >= 0 && b < 3 && mouseUp_[b]; }
    Vec2 mousePosition() const { return mousePos_; }
    /// Pointer motion of this frame, pixels.
    Vec2 mouseDelta() const { return mouseDelta_; }
    int touchCount() const;
    Vec3 acceleration() const { return accel_; }
    float virtualAxis(const std::string& name) const;

    // --- settings ---
    /// Replaces the axes by those of a settings file. Returns "" or "FILE: /json/path: what".
    std::string loadSettings(const std::string& file);
    void setAxes(std::vector<AxisSettings> axes);
    const std::vector<AxisSettings>& axes() const { return axes_; }
    /// The error of the last settings load ("" when it loaded).
    const std::string& settingsError() const { return settingsError_; }
    /// The data folder has no input.json at all (allowed); any other settings error stops the start.
    bool settingsAbsent() const { return settingsAbsent_; }

    // --- sources (window, scripts, tests) ---
    void pressKey(const std::string& key);
    void releaseKey(const std::string& key);
    void releaseAll();
    /// Holds an axis at a value until changed (scripts); overrides the keys' value.
    void setAxisOverride(const std::string& name, float value);
    void clearAxisOverride(const std::string& name);
    void setVirtualAxis(const std::string& name, float value);
    void setMouseButton(int b, bool held);
    void setMousePosition(Vec2 p) { mousePos_ = p; }
    void addMouseScroll(float delta) { pendingScroll_ += delta; }
    void setTouchCount(int n) { touches_ = n; }
    void setAcceleration(Vec3 a) { accel_ = a; }

    void beginFrame(float dt) override;

private:
    float keyTarget(const AxisSettings& a) const;
    float axisValue(size_t index) const;

    World& world_;
    std::set<std::string> held_, down_, up_, pendingDown_, pendingUp_;
    std::map<std::string, float> axisOverride_;
    std::map<std::string, float> virtualAxes_;
    bool mouseHeld_[3] = {}, mouseDown_[3] = {}, mouseUp_[3] = {};
    bool mousePendingDown_[3] = {}, mousePendingUp_[3] = {};
    Vec2 mousePos_{};
    Vec2 lastMousePos_{};
    Vec2 mouseDelta_{};
    bool haveMouse_ = false;
    float scroll_ = 0, pendingScroll_ = 0;
    int touches_ = 0;
    Vec3 accel_{0, -1, 0};
    std::vector<AxisSettings> axes_;
    std::vector<float> axisState_; ///< smoothed key value per axis, before dead zone and invert
    std::map<std::string, size_t, std::less<>> axisIndex_;
    std::string settingsError_;
    bool settingsAbsent_ = false;
};

} // namespace sw
