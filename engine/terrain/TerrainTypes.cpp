/*
 * Registers the two terrain components by string name, each with its own terrainData field, the
 * collider also inheriting from Collider.
 */
#include "engine/reflect/TypeRegistry.h"
#include "engine/terrain/Terrain.h"
#include "engine/terrain/TerrainCollider.h"

namespace sw {

void registerTerrainTypes() {
    registerComponent<Terrain>("Terrain").field("terrainData", &Terrain::terrainData);
    registerComponent<TerrainCollider>("TerrainCollider")
        .inherits<Collider>()
        .field("terrainData", &TerrainCollider::terrainData);
}

} // namespace sw
