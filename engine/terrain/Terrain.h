// Terrain: a height-mapped ground. Its object's position is the map's corner (x and z grow with
// the columns and rows); heights rise from the object's y. The collider is a TerrainCollider on
// the same object; game code finds the terrain object by the tag "terrain".
#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/terrain/TerrainData.h"

namespace sw {

class Terrain : public Component {
public:
    std::shared_ptr<TerrainData> terrainData; ///< scene data block (see TerrainData.h)

    TerrainData* data() const { return terrainData.get(); }
    /// Height of the surface under a world point, above the terrain object's y (0 off the map
    /// or without data).
    float sampleHeight(Vec3 worldPos) const;
    /// World y of the surface under a world point.
    float surfaceY(Vec3 worldPos) const { return sampleHeight(worldPos) + transform().position().y; }
    Vec3 getPosition() const { return transform().position(); }

    /// The terrain enabled last (and still enabled) in the current world, or nullptr.
    static Terrain* activeTerrain();

    void onEnable() override;
    void onDisable() override;
};

void registerTerrainTypes();

} // namespace sw
