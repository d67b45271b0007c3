// LookAtCameraBehaviour: turns its object about the vertical axis to face the main camera
// (Camera::main()), staying upright; with no main camera it stays as it is.
#pragma once
#include "engine/core/Component.h"

class LookAtCameraBehaviour : public sw::Component {
public:
    void update() override;
};
