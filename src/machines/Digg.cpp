/*
 * Lowers the terrain samples under the bucket by the alpha of a crater texture. The dig point and
 * the go-ahead come from the static fields that ExcavatorDiging sets; stampRect turns the point
 * into a map rectangle, and stamp reads, lowers and writes back just those samples. The copy of
 * the map taken in start is what restore puts back.
 */
#include "src/machines/Digg.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/terrain/Terrain.h"
#include "src/machines/ExcavatorDiging.h"

using namespace sw;

StampRect stampRect(Vec3 p, Vec3 size, int xRes, int yRes, int w, int h) {
    auto centre = [](float coord, float extent, int res) {
        // A terrain with no extent gives sample 0 instead of a division by zero.
        float f = extent != 0.0f ? mathf::clamp(coord / extent, 0.0f, 1.0f) : 0.0f;
        return static_cast<int>(static_cast<float>(res) * f);
    };
    // Corner from the centre, then kept inside the map: odd sizes and textures wider than the
    // map would otherwise write past the last sample.
    auto place = [](int c, int len, int res, int& start, int& count, int& tex) {
        // With 513 samples over 100 m, a point at 20 m has centre 102, so a 64 wide texture starts
        // at 70. At 100 m the start would be 481 and is pulled back to 449.
        int s = c - len / 2;
        if (len <= res) {
            start = std::clamp(s, 0, res - len);
            count = len;
            tex = 0;
        } else {
            start = 0;
            count = res;
            // The texture is cut instead: 100 pixels on 64 samples around centre 32 give s = -18,
            // so pixels 18 to 81 are used.
            tex = std::clamp(-s, 0, len - res);
        }
    };
    StampRect r;
    if (xRes <= 0 || yRes <= 0 || w <= 0 || h <= 0) return r;
    place(centre(p.x, size.x, xRes), w, xRes, r.x, r.width, r.texX);
    place(centre(p.z, size.z, yRes), h, yRes, r.y, r.height, r.texY);
    return r;
}

void Digg::start() {
    Terrain* t = Terrain::activeTerrain();
    if (t && t->terrainData) {
        tData = t->terrainData;
        terrainOrigin = t->getPosition();
        xRes = tData->heightmapWidth();
        yRes = tData->heightmapHeight();
        saved = tData->getHeights(0, 0, xRes, yRes);
    }
    if (DiggTexture) craterData = DiggTexture->getPixels();
}

void Digg::update() {
    if (!ExcavatorDiging::isdigg) return;
    Log::info("isdig : True");
    stamp();
}

void Digg::stamp() {
    if (!tData) {
        if (!warnedNoTerrain_) Log::error("Digg on '" + name() + "': no terrain to dig in, crater skipped");
        warnedNoTerrain_ = true;
        return;
    }
    if (!DiggTexture || craterData.empty()) {
        if (!warnedNoTerrain_) Log::error("Digg on '" + name() + "': no crater texture (DiggTexture), crater skipped");
        warnedNoTerrain_ = true;
        return;
    }
    const int w = DiggTexture->width();
    StampRect r = stampRect(ExcavatorDiging::hitPoint - terrainOrigin, tData->size(), xRes, yRes, w, DiggTexture->height());
    if (r.empty()) return;
    Heights2D heights = tData->getHeights(r.x, r.y, r.width, r.height);
    for (i = 0; i < r.height; ++i)
        for (j = 0; j < r.width; ++j) {
            float& hgt = heights[static_cast<size_t>(i)][static_cast<size_t>(j)];
            // Rows are stepped by the full texture width `w`, not `r.width`, which is smaller when
            // the texture is clipped.
            float a = craterData[static_cast<size_t>((j + r.texX) + (i + r.texY) * w)].a;
            // Alpha 0.5 at the default depth takes off 0.0005 per frame; a sample at 0.0003 stops
            // at 0.
            hgt = keepInRange(hgt, hgt - a * DepthofDigg);
        }
    tData->setHeights(r.x, r.y, heights);
}

// `saved` is not cleared, so a second call on quitting writes the same heights again.
void Digg::restore() {
    if (tData && !saved.empty()) tData->setHeights(0, 0, saved);
    else Log::info("ni set hua");
}

void Digg::onDisable() { restore(); }
void Digg::onApplicationQuit() { restore(); }
