/*
 * start() hooks the wheel image's pointer events and takes its centre. Each drag then adds the
 * change in pointer angle to the shared wheelAngle, so PressEvent must set wheelPrevAngle first.
 * update() winds the angle back to zero while the wheel is not held, and rotates the image.
 */
#include "src/vehicle/SteeringWheelScript.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerTrigger.h"
#include "engine/ui/RectLayout.h"

using namespace sw;

void SteeringWheelScript::start() {
    InitEventsSystem();
    UpdateRect();
}

void SteeringWheelScript::InitEventsSystem() {
    Graphic* g = UI_Element.get();
    if (!g) {
        Log::warning("SteeringWheelScript on '" + name() + "': no UI_Element, the wheel cannot be turned");
        return;
    }
    rectT = g->getComponent<RectLayout>();
    SceneObject& o = g->gameObject();
    PointerTrigger* trigger = o.getComponent<PointerTrigger>();
    if (!trigger) trigger = o.addComponent<PointerTrigger>();
    // The handlers hold a Ref, not a bare pointer, so an event does nothing once the Ref yields
    // null.
    Ref<SteeringWheelScript> self(this);
    auto bind = [self](void (SteeringWheelScript::*fn)(const PointerEventData&)) {
        return [self, fn](const PointerEventData& d) {
            if (SteeringWheelScript* s = self.get()) (s->*fn)(d);
        };
    };
    trigger->addEntry(PointerEventKind::PointerDown, bind(&SteeringWheelScript::PressEvent));
    trigger->addEntry(PointerEventKind::Drag, bind(&SteeringWheelScript::DragEvent));
    trigger->addEntry(PointerEventKind::PointerUp, bind(&SteeringWheelScript::ReleaseEvent));
}

void SteeringWheelScript::UpdateRect() {
    RectLayout* r = rectT.get();
    if (!r) return;
    Vec3 c[4];
    r->getWorldCorners(c);
    centerPoint = {c[0].x + (c[2].x - c[0].x) * 0.5f, c[2].y - (c[2].y - c[0].y) * 0.5f};
}

float SteeringWheelScript::pointerAngle(Vec2 p) const {
    Vec2 d = p - centerPoint;
    float len = d.length();
    if (len < 1e-6f) return 0.0f; // no direction at the centre itself
    // Rounding can push the quotient just past 1, where acos gives NaN.
    float cosA = mathf::clamp(d.y / len, -1.0f, 1.0f);
    return std::acos(cosA) * mathf::Rad2Deg;
}

void SteeringWheelScript::PressEvent(const PointerEventData& data) {
    wheelBeingHeld = true;
    wheelPrevAngle = pointerAngle(data.position);
}

void SteeringWheelScript::DragEvent(const PointerEventData& data) {
    float a = pointerAngle(data.position);
    // Near the centre a tiny move swings the angle widely, so the wheel holds still there;
    // wheelPrevAngle still follows, which avoids a jump on the way out.
    if ((data.position - centerPoint).length() > 20.0f) {
        // The angle is unsigned, so clockwise motion raises it right of centre and lowers it on
        // the left: 30 to 50 on the right and 50 to 30 on the left both add 20.
        if (data.position.x > centerPoint.x) wheelAngle += a - wheelPrevAngle;
        else wheelAngle -= a - wheelPrevAngle;
    }
    wheelAngle = mathf::clamp(wheelAngle, -maximumSteeringAngle, maximumSteeringAngle);
    wheelPrevAngle = a;
}

void SteeringWheelScript::ReleaseEvent(const PointerEventData& data) {
    DragEvent(data);
    wheelBeingHeld = false;
}

void SteeringWheelScript::update() {
    if (!wheelBeingHeld && wheelAngle != 0.0f) {
        float step = wheelReleasedSpeed * Time::deltaTime();
        // The last step lands on zero instead of overshooting, as with 1 degree left and a step of
        // 3.
        if (std::fabs(step) > std::fabs(wheelAngle)) wheelAngle = 0.0f;
        else if (wheelAngle > 0.0f) wheelAngle -= step;
        else wheelAngle += step;
    }
    if (Graphic* g = UI_Element.get()) g->transform().setLocalEulerAngles({0.0f, 0.0f, -wheelAngle});
}
