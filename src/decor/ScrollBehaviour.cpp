#include "src/decor/ScrollBehaviour.h"

#include "engine/core/Time.h"
#include "engine/render/Renderer.h"

using namespace sw;

void ScrollBehaviour::lateUpdate() {
    uvOffset = uvOffset + uvAnimationRate * Time::deltaTime();
    Renderer* r = getComponent<Renderer>();
    if (!r || !r->enabled()) return;
    // Any other index or slot names nothing here: nothing to move.
    if (materialIndex != 0 || textureName != "_MainTex") return;
    r->material.textureOffset = uvOffset;
}
