/*
 * Copies the body's speed into the chain's texture offset, skipping frames without a renderer or
 * RigidBody.
 */
#include "src/machines/Excavatorchain.h"

#include "engine/physics/RigidBody.h"

using namespace sw;

void Excavatorchain::update() {
    auto* rb = getComponent<RigidBody>();
    if (!chainMaterial || !rb) return;
    chainMaterial->material.textureOffset = {0.0f, rb->velocity.length()};
}
