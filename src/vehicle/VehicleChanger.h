// VehicleChanger: a desktop picker. Only the vehicle whose own transform is the orbit camera's
// target drives and sounds; a right or middle click on another vehicle picks it. While the
// target is a camera mount (as the view switcher sets it) no vehicle matches: keep this picker
// out of the gameplay scene.
#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/PhysicsWorld.h"

class VehicleChanger : public sw::Component {
public:
    std::vector<sw::Ref<sw::SceneObject>> vehicles;
    sw::RaycastHit hit;

    void update() override;
};
