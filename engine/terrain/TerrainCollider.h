// TerrainCollider: the terrain's collision shape, a Bullet height field that reads the
// TerrainData's float array in place. A height write refreshes only the written rectangle:
// bodies over it wake up and their cached contacts with the terrain are dropped, so the next
// step and the next ray see the new ground.
//
// Bullet's height field has fixed vertical bounds. They are chosen from the data when the shape
// is built, with half the terrain's height of room below and above the nominal 0..1 range for
// digging and piles; a write that leaves them rebuilds the whole shape with new bounds.
#pragma once
#include <memory>

#include "engine/physics/Collider.h"
#include "engine/terrain/TerrainData.h"

namespace sw {

class TerrainCollider : public Collider {
public:
    /// Empty: the data of the Terrain on the same object.
    std::shared_ptr<TerrainData> terrainData;

    TerrainData* data() const;
    /// Builds the shape again from the whole map (new bounds from the data).
    void rebuild();
    /// Normalised vertical bounds of the current shape.
    float boundsMin() const { return boundsMin_; }
    float boundsMax() const { return boundsMax_; }
    /// Refreshes after a write through TerrainData (called by its listener).
    void heightsChanged(int x, int y, int width, int height);

    bool staticOnly() const override { return true; }
    std::vector<float> shapeSignature() const override;
    btCollisionShape* createCustomShape(Vec3 worldScale) override;
    Vec3 customShapeOffset() const override;

    void onEnable() override;
    void onDisable() override;

private:
    void subscribe();
    void unsubscribe();
    void chooseBounds();
    TerrainData* listening_ = nullptr;
    int listenerId_ = 0;
    float boundsMin_ = -0.5f, boundsMax_ = 1.5f;
    const float* boundsFor_ = nullptr; ///< data the bounds were chosen for
};

} // namespace sw
