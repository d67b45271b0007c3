// LookAtBehaviour: keeps its object's forward pointed at a target, world up kept up.
#pragma once
#include "engine/core/Component.h"

class LookAtBehaviour : public sw::Component {
public:
    sw::Ref<sw::Transform> Target; ///< none: the object keeps its rotation

    void update() override;
};

/// Turns `t` so its forward points at `point` with world up; a point at its own position leaves
/// it as it is (there is no direction to face).
void lookAtPoint(sw::Transform& t, sw::Vec3 point);
