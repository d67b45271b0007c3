/*
 * Registers the engine's own component types by calling one registration function per subsystem,
 * in a fixed order that starts with physics and ends with animation.
 */
#include "engine/EngineTypes.h"

#include "engine/anim/Animator.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/RenderAudioTypes.h"
#include "engine/terrain/Terrain.h"
#include "engine/ui/UiTypes.h"

namespace sw {

void registerEngineTypes() {
    registerPhysicsTypes();
    registerTerrainTypes();
    registerRenderAudioTypes();
    registerLineRendererType();
    registerUiTypes();
    registerAnimTypes();
}

} // namespace sw
