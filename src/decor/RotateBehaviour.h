// RotateBehaviour: spins its object at a constant rate about its own axes (a warning beacon).
#pragma once
#include "engine/core/Component.h"

class RotateBehaviour : public sw::Component {
public:
    sw::Vec3 RotationAmount{}; ///< degrees per second about the object's own x, y, z

    void update() override;
};
