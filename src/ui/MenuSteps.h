// Steps the menu and map button handlers share: the click sound through the hub, showing or
// hiding a referenced object that may be gone, and a button's pressed look.
#pragma once
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "src/events/EventManager.h"

namespace menu {

inline void Click() { EventManager::ClickSoundEvent.raise(); }

inline void show(const sw::Ref<sw::SceneObject>& o, bool active) {
    if (sw::SceneObject* p = o.get()) p->setActive(active);
}

inline void pressScale(sw::SceneObject* obj, float s) {
    if (obj) obj->transform().setLocalScale({s, s, s});
}

} // namespace menu
