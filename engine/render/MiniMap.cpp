#include "engine/render/MiniMap.h"

#include "engine/core/SceneObject.h"

namespace sw {

void MiniMap::lateUpdate() {
    SceneObject* t = target.get();
    if (!t) return;
    Transform& self = transform();
    self.setPosition(t->transform().position() + Vec3{0, height, 0});
    self.setRotation(Quat::euler(90, 0, 0)); // looking straight down, +z of the world up the picture
}

} // namespace sw
