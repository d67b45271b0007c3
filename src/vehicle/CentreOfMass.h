// CentreOfMass: moves the centre of mass of its object's rigid body to `com` (local
// coordinates) once, on the first frame.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/RigidBody.h"

class CentreOfMass : public sw::Component {
public:
    sw::Vec3 com{};            ///< m, local
    sw::Ref<sw::RigidBody> rb; ///< found on the first frame

    void start() override;
    virtual void Main() {}
};
