// TerrainRenderer: draws Terrain components from their TerrainData. Heights live on the GPU as
// a float texture the vertex shader reads; only the rectangle that changed since the last frame
// is uploaded again (the data's change listeners collect it), for the splat map (up to four
// layers, blended by weight) as for the heights. The ground is drawn in chunks of
// 32 cells with a coarser grid farther from the eye, and chunks outside the view (bounded by
// their current lowest and highest heights) are skipped.
//
// Layer pictures: data/textures/terrain_layer0 .. terrain_layer3 (tinted white when present,
// otherwise grass, earth, sand and rock colours).
#pragma once
#include <epoxy/gl.h>

#include <map>
#include <vector>
#include <memory>

#include "engine/frontend/GlMath.h"
#include "engine/frontend/GlProgram.h"
#include "engine/terrain/TerrainData.h"

namespace sw {
class Terrain;
}

namespace sw::gfx {

class TextureCache;
struct FrameLighting;

class TerrainRenderer {
public:
    static constexpr int kChunk = 32; ///< cells per chunk side
    static constexpr int kLods = 5;   ///< grid steps 1, 2, 4, 8, 16

    TerrainRenderer() = default;
    ~TerrainRenderer();
    TerrainRenderer(const TerrainRenderer&) = delete;
    TerrainRenderer& operator=(const TerrainRenderer&) = delete;

    void init();
    void draw(const Terrain& terrain, const Mat4& viewProj, Vec3 eye, const FrameLighting& light, TextureCache& tex);

    /// Makes the GPU copy of `data` current (first use: everything; then the changed rectangle).
    void sync(const std::shared_ptr<TerrainData>& data);
    /// Uploads a rectangle of heights of a terrain already synced once (benchmarks and sync);
    /// returns the texels sent.
    long uploadHeights(const TerrainData& data, int x, int y, int w, int h);
    /// Uploads a rectangle of splat weights, in splat map texels; returns the texels sent.
    long uploadSplat(const TerrainData& data, int x, int y, int w, int h);
    /// Texels uploaded by the last sync, heights and weights (0 when nothing changed).
    long lastUploadTexels() const { return lastUpload_; }
    int trianglesDrawn() const { return triangles_; }

private:
    /// A changed rectangle, end exclusive; listeners only widen it, sync uploads it.
    struct Rect {
        bool dirty = false;
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        void add(int x, int y, int w, int h);
    };
    struct Entry {
        std::weak_ptr<TerrainData> data;
        GLuint heights = 0, splat = 0;
        int res = 0, alphaRes = 0, alphaLayers = 0, listener = 0, alphaListener = 0;
        Rect heightsChanged, splatChanged;
        bool full = true;
    };
    struct Lod {
        GLuint vao = 0, vbo = 0, ibo = 0;
        int indexCount = 0;
    };
    Entry& entryFor(const std::shared_ptr<TerrainData>& data);
    void release(Entry& e);
    void purge();

    GlProgram programs_[4]; ///< by splat layer count, 1..4
    Lod lods_[kLods];
    std::map<const TerrainData*, std::unique_ptr<Entry>> entries_;
    long lastUpload_ = 0;
    int triangles_ = 0;
    std::vector<float> splatScratch_;
};

} // namespace sw::gfx
