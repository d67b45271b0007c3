// Shared steps of the machines' task triggers: the water branch and the rescue record.
#pragma once
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace sw {
class Component;
class Transform;
} // namespace sw

namespace machinetasks {

/// The full-screen advert at a level's end; logged, so a run shows it was asked for even where
/// no publisher facade exists (a level started directly).
void levelEndAdvert();

/// The machine stops where it is, all sound goes quiet, the rescue offer opens.
void enterWater(sw::Component& self);

/// A revive: the machine and the camera go back to the recorded pose, the body moves again.
/// Either transform may be gone (the camera is optional); what is gone is skipped.
void revive(sw::Component& self, sw::Transform* car, sw::Transform* cam, sw::Vec3 position, sw::Vec3 rotation,
            sw::Vec3 camPos);

} // namespace machinetasks
