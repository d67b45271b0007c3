// Input: keys (down / held / up per frame), named axes, mouse, touch and accelerometer, and the
// on-screen controls kit's virtual axes. Sources (window events, scripts) write through the
// setters; the frame's start turns presses into the per-frame down/up flags.
#pragma once
#include <map>
#include <set>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/World.h"

namespace sw {

class Input : public Service {
public:
    explicit Input(World& w) : world_(w) {}

    // --- queries (game code) ---
    static Input& get();
    bool getKey(const std::string& key) const { return held_.count(key) > 0; }
    bool getKeyDown(const std::string& key) const { return down_.count(key) > 0; }
    bool getKeyUp(const std::string& key) const { return up_.count(key) > 0; }
    float getAxis(const std::string& name) const;
    bool getMouseButton(int b) const { return b >= 0 && b < 3 && mouseHeld_[b]; }
    bool getMouseButtonDown(int b) const { return b >= 0 && b < 3 && mouseDown_[b]; }
    bool getMouseButtonUp(int b) const { return b >= 0 && b < 3 && mouseUp_[b]; }
    Vec2 mousePosition() const { return mousePos_; }
    int touchCount() const;
    Vec3 acceleration() const { return accel_; }
    float virtualAxis(const std::string& name) const;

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
    World& world_;
    std::set<std::string> held_, down_, up_, pendingDown_, pendingUp_;
    std::map<std::string, float> axisOverride_;
    std::map<std::string, float> virtualAxes_;
    bool mouseHeld_[3] = {}, mouseDown_[3] = {}, mouseUp_[3] = {};
    bool mousePendingDown_[3] = {}, mousePendingUp_[3] = {};
    Vec2 mousePos_{};
    float scroll_ = 0, pendingScroll_ = 0;
    int touches_ = 0;
    Vec3 accel_{0, -1, 0};
};

} // namespace sw
