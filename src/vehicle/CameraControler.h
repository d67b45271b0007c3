// CameraControler: which of the two camera behaviours is on and where they point. A vehicle
// switch aims both at the new vehicle's "campos" mounts; the view button steps chase, close,
// free orbit.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/FollowCamera.h"
#include "src/vehicle/CameraDefault.h"

class CameraControler : public sw::Component {
public:
    sw::Ref<sw::FollowCamera> cam;
    sw::Ref<CameraDefault> orbitCam;

    void onEnable() override;
    void onDisable() override;

    void DefaultCameraPos(sw::SceneObject* player);
    void CameraPos(int index);
    void ChangeCamera();

    int viewCount() const { return count; }

private:
    sw::Ref<sw::SceneObject> playerCamPos;
    int count = 0;
};
