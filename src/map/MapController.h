// MapController: switches the gameplay scene between the normal view (main camera, interface and
// minimap) and the full-screen map seen through its own camera. The map view stops play; closing
// it resumes at time scale 1, whatever it was before.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class MapController : public sw::Component {
public:
    sw::Ref<sw::SceneObject> mainCanvas;
    sw::Ref<sw::SceneObject> minimapCanvas;
    sw::Ref<sw::SceneObject> mapCamera;
    sw::Ref<sw::SceneObject> MainCamera;
    sw::Ref<sw::SceneObject> crossBtn;

    void start() override;
    void zoom();
    void Cross();
};
