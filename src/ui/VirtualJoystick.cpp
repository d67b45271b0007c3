/*
 * Turns pointer events on this object into axis values. start hooks the three handlers to the
 * object's trigger, adding one if needed; Press fixes the centre, Drag measures from it, and write
 * is the single place that sets value_ and the axes.
 */
#include "src/ui/VirtualJoystick.h"

#include "engine/input/Input.h"
#include "engine/ui/PointerTrigger.h"
#include "engine/ui/RectLayout.h"

using namespace sw;

void VirtualJoystick::start() {
    PointerTrigger* trigger = getComponent<PointerTrigger>();
    if (!trigger) trigger = gameObject().addComponent<PointerTrigger>();
    // The entries hold a Ref, not a raw pointer, so an event arriving after the joystick is gone
    // does nothing.
    Ref<VirtualJoystick> self(this);
    auto bind = [self](void (VirtualJoystick::*fn)(const PointerEventData&)) {
        return [self, fn](const PointerEventData& d) {
            if (VirtualJoystick* j = self.get()) (j->*fn)(d);
        };
    };
    trigger->addEntry(PointerEventKind::PointerDown, bind(&VirtualJoystick::Press));
    trigger->addEntry(PointerEventKind::Drag, bind(&VirtualJoystick::Drag));
    trigger->addEntry(PointerEventKind::PointerUp, bind(&VirtualJoystick::Release));
}

void VirtualJoystick::onDisable() {
    // A stick hidden while held must not leave its machine moving.
    if (value_.x != 0.0f || value_.y != 0.0f) write({0, 0});
}

void VirtualJoystick::Press(const PointerEventData& data) {
    // The centre is taken at each press: the layout may have moved since the last one.
    if (RectLayout* r = getComponent<RectLayout>()) centre_ = r->screenCenter();
    Drag(data);
}

void VirtualJoystick::Drag(const PointerEventData& data) {
    // With radius 80, a pointer 40 px to the right gives x = 0.5; 160 px gives 2, cut to 1 below
    // with the direction kept. A radius of 0 or less yields no deflection instead of a division by
    // zero.
    Vec2 d = (data.position - centre_) * (radius > 0.0f ? 1.0f / radius : 0.0f);
    float len = d.length();
    if (len > 1.0f) d = d * (1.0f / len);
    write(d);
}

void VirtualJoystick::Release(const PointerEventData&) { write({0, 0}); }

void VirtualJoystick::write(Vec2 v) {
    value_ = v;
    Input& in = Input::get();
    if (!horizontalAxis.empty()) in.setVirtualAxis(horizontalAxis, v.x);
    if (!verticalAxis.empty()) in.setVirtualAxis(verticalAxis, v.y);
}
