// MiniMap: the corner map. It keeps its object (which carries an orthographic camera drawing into
// a picture) straight above its follow target, north up, so the target stays in the middle.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sw {

class MiniMap : public Component {
public:
    Ref<SceneObject> target;
    float height = 80.0f; ///< m above the target

    void lateUpdate() override;
};

} // namespace sw
