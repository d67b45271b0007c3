// PanelMask: shows the mask object while any of the overlay's three panels is open. It looks at
// each panel's own active flag, not whether the panel shows through its parents.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class PanelMask : public sw::Component {
public:
    sw::Ref<sw::SceneObject> popad, moreGame, quitGame;
    sw::Ref<sw::SceneObject> mask;

    void update() override;
};
