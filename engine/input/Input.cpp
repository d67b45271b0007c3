#include "engine/input/Input.h"

#include <algorithm>

namespace sw {

Input& Input::get() { return World::current()->service<Input>(); }

void Input::pressKey(const std::string& key) {
    if (!held_.count(key)) pendingDown_.insert(key);
    held_.insert(key);
}

void Input::releaseKey(const std::string& key) {
    if (held_.erase(key)) pendingUp_.insert(key);
}

void Input::releaseAll() {
    for (auto& k : held_) pendingUp_.insert(k);
    held_.clear();
    for (int b = 0; b < 3; ++b)
        if (mouseHeld_[b]) setMouseButton(b, false);
    virtualAxes_.clear();
    touches_ = 0;
}

void Input::setMouseButton(int b, bool h) {
    if (b < 0 || b >= 3 || mouseHeld_[b] == h) return;
    mouseHeld_[b] = h;
    (h ? mousePendingDown_ : mousePendingUp_)[b] = true;
}

void Input::beginFrame(float) {
    down_ = std::move(pendingDown_);
    up_ = std::move(pendingUp_);
    pendingDown_.clear();
    pendingUp_.clear();
    for (int b = 0; b < 3; ++b) {
        mouseDown_[b] = mousePendingDown_[b];
        mouseUp_[b] = mousePendingUp_[b];
        mousePendingDown_[b] = mousePendingUp_[b] = false;
    }
    scroll_ = pendingScroll_;
    pendingScroll_ = 0;
}

void Input::setAxisOverride(const std::string& name, float value) { axisOverride_[name] = value; }
void Input::clearAxisOverride(const std::string& name) { axisOverride_.erase(name); }

float Input::getAxis(const std::string& name) const {
    if (auto it = axisOverride_.find(name); it != axisOverride_.end()) return it->second;
    if (name == "Mouse ScrollWheel") return scroll_;
    return 0.0f;
}

void Input::setVirtualAxis(const std::string& name, float value) {
    if (value == 0.0f) virtualAxes_.erase(name);
    else virtualAxes_[name] = value;
}

float Input::virtualAxis(const std::string& name) const {
    auto it = virtualAxes_.find(name);
    return it == virtualAxes_.end() ? 0.0f : it->second;
}

int Input::touchCount() const {
    // A thumb held on a virtual joystick counts as a finger on the screen.
    return std::max(touches_, virtualAxes_.empty() ? 0 : 1);
}

} // namespace sw
