/*
 * Sets both lights to 8 in gear 0 or while braking, else 4; needs both present.
 */
#include "src/vehicle/Lighting.h"

#include "src/vehicle/CarController.h"

void Lighting::Main(CarController& car) {
    sw::Light* l = rearLeft.get();
    sw::Light* r = rearRight.get();
    if (!l || !r) return;
    float intensity = (car.transmission.gear < 1 || car.brake) ? 8.0f : 4.0f;
    l->intensity = intensity;
    r->intensity = intensity;
}
