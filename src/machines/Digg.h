// Digg: stamps a crater into the active terrain's height map at the bucket's dig point, every
// frame while the bucket digs. Saves the whole map on its first frame and writes it back when
// disabled and when the application quits, so the terrain data ends as it began.
//
// Heights stay in the nominal 0..1: a dig never takes a sample below 0 (nor a negative depth
// above 1); samples already outside that range are left where they are. The stamp rectangle is
// kept inside the map, and only that rectangle is written (the collider refreshes only it).
#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Texture.h"
#include "engine/terrain/TerrainData.h"

/// Where a stamp of a w x h texture lands on a map of xRes x yRes samples: the map rectangle and
/// the texture pixel that its first sample takes.
struct StampRect {
    int x = 0, y = 0; ///< map column and row of the corner
    int width = 0, height = 0;
    int texX = 0, texY = 0; ///< texture column and row of the corner
    bool empty() const { return width <= 0 || height <= 0; }
};

/// The dig point (relative to the terrain's corner, metres) over the terrain's size gives the
/// centre sample; the rectangle is moved, and clipped when the texture is larger than the map,
/// so that it never leaves the map.
StampRect stampRect(sw::Vec3 localPoint, sw::Vec3 terrainSize, int xRes, int yRes, int w, int h);

/// Keeps a value inside 0..1 unless it already lay outside (then it may not move further out).
inline float keepInRange(float before, float after) {
    float lo = before < 0.0f ? before : 0.0f;
    float hi = before > 1.0f ? before : 1.0f;
    return after < lo ? lo : (after > hi ? hi : after);
}

class Digg : public sw::Component {
public:
    float DepthofDigg = 0.001f; ///< normalised height removed per frame at full alpha
    std::shared_ptr<sw::TerrainData> tData;
    sw::Heights2D saved;
    std::shared_ptr<sw::Texture> DiggTexture; ///< crater shape in its alpha channel
    int xRes = 0, yRes = 0;
    std::vector<sw::Color> craterData;
    int i = 0, j = 0;

    /// The terrain's corner in the world (the dig point is measured from it).
    sw::Vec3 terrainOrigin{};

    /// One crater at the current dig point (what each digging frame does).
    void stamp();

    void start() override;
    void update() override;
    void onDisable() override;
    void onApplicationQuit() override;

private:
    void restore();
    bool warnedNoTerrain_ = false;
};
