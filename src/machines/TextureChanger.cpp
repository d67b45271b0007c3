/*
 * Paints the dig mark into the terrain's layer weights. start() caches the terrain, its sizes and
 * the stamp's pixels; update() stamps while the shared digging flag is set; quitting restores the
 * saved map.
 */
#include "src/machines/TextureChanger.h"

#include "engine/core/Log.h"
#include "engine/terrain/Terrain.h"
#include "src/machines/Digg.h"
#include "src/machines/ExcavatorDiging.h"

using namespace sw;

void TextureChanger::start() {
    Terrain* t = Terrain::activeTerrain();
    if (t && t->terrainData) {
        tData = t->terrainData;
        terrainOrigin = t->getPosition();
        yRes = tData->alphamapHeight();
        xRes = tData->alphamapWidth();
        layers = tData->alphamapLayers();
        saved = tData->getAlphamaps(0, 0, xRes, yRes);
    }
    if (tex) craterData = tex->getPixels();
}

void TextureChanger::update() {
    if (ExcavatorDiging::isdigg) stamp();
}

void TextureChanger::stamp() {
    // Digging calls this every frame, so the error is logged only once.
    if (!tData || !tex || craterData.empty()) {
        if (!warned_)
            Log::error("TextureChanger on '" + name() + "': " + (tData ? "no stamp texture (tex)" : "no terrain to mark") +
                       ", splat stamp skipped");
        warned_ = true;
        return;
    }
    const int w = tex->width();
    StampRect r = stampRect(ExcavatorDiging::hitPoint - terrainOrigin, tData->size(), xRes, yRes, w, tex->height());
    if (r.empty()) return;
    Alphas3D maps = tData->getAlphamaps(r.x, r.y, r.width, r.height);
    // Here x counts rows and y columns: with a 64-wide stamp and no offset, x = 2, y = 5 reads
    // pixel 133.
    for (x = 0; x < r.height; ++x)
        for (y = 0; y < r.width; ++y) {
            float a = craterData[static_cast<size_t>((y + r.texX) + (x + r.texY) * w)].a;
            auto& sample = maps[static_cast<size_t>(x)][static_cast<size_t>(y)];
            for (z = 0; z < layers; ++z) {
                float& v = sample[static_cast<size_t>(z)];
                // With alpha 0.25, layer 1 goes from 0.4 to 0.65 and another layer from 0.6 to
                // 0.35.
                v = keepInRange(v, z == 1 ? v + a : v - a);
            }
        }
    tData->setAlphamaps(r.x, r.y, maps);
}

void TextureChanger::onApplicationQuit() {
    if (tData && !saved.empty()) tData->setAlphamaps(0, 0, saved);
}
