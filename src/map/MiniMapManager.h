// MiniMapManager points the corner map at the vehicle that has just become active and shows that
// vehicle's marker; MapManager listens to the same event and does nothing with it.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/MiniMap.h"

class MiniMapManager : public sw::Component {
public:
    sw::Ref<sw::MiniMap> target;

    void onEnable() override;
    void onDisable() override;
    void setTarget(sw::SceneObject* vehicle);
};

class MapManager : public sw::Component {
public:
    void onEnable() override;
    void onDisable() override;
    void SetTarget(sw::SceneObject* target);
};
