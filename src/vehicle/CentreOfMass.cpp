/*
 * Looks up the rigid body on its own object and passes it `com`, or logs a warning.
 */
#include "src/vehicle/CentreOfMass.h"

#include "engine/core/Log.h"

void CentreOfMass::start() {
    rb = getComponent<sw::RigidBody>();
    if (sw::RigidBody* body = rb.get()) body->setCenterOfMass(com);
    else sw::Log::warning("CentreOfMass on '" + gameObject().name() + "': no RigidBody on the object; nothing to move");
}
