/*
 * Runs the physics, then render and audio, then UI registration functions, one call each.
 */
#include "engine/reflect/EngineTypes.h"

#include "engine/physics/RigidBody.h"
#include "engine/render/RenderAudioTypes.h"
#include "engine/ui/UiTypes.h"

namespace sw {

void registerEngineTypes() {
    registerPhysicsTypes();
    registerRenderAudioTypes();
    registerUiTypes();
}

} // namespace sw
