// VirtualJoystick: an on-screen thumb stick. While a pointer holds it, the pointer's offset from
// the stick's centre, over its radius and clamped to the unit disc, is written to two named
// virtual axes of the input service; released, both go back to 0. The tool controls and the
// orbit camera read those axes.
#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace sw {
struct PointerEventData;
}

class VirtualJoystick : public sw::Component {
public:
    std::string horizontalAxis; ///< "" leaves that direction unused
    std::string verticalAxis;
    float radius = 80.0f; ///< screen px of full deflection

    void start() override;
    void onDisable() override;

    void Press(const sw::PointerEventData& data);
    void Drag(const sw::PointerEventData& data);
    void Release(const sw::PointerEventData& data);
    sw::Vec2 value() const { return value_; }

private:
    void write(sw::Vec2 v);
    sw::Vec2 centre_{};
    sw::Vec2 value_{};
};
