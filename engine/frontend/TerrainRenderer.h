// TerrainRenderer: draws Terrain components from their TerrainData. Heights and splat weights
// (up to four layers drawn, blended by weight) live on the GPU as float buffers the vertex shader
// reads; only the rectangle that changed since the last frame is uploaded again (the data's change
// listeners collect it). Where the driver has buffer storage the buffers stay mapped, so an
// upload is a copy of the changed rows and no GL call; it first waits for the fence put after the
// last frame's terrain draws, so a frame still in flight never reads half-written maps.
// Elsewhere the rows go up with glBufferSubData. The ground is drawn in chunks of
// 32 cells with a coarser grid farther from the eye, and chunks outside the view (bounded by
// their current lowest and highest heights) are skipped. A flat chunk (one height, one set of
// weights) is drawn as coarse as its fog allows: software GL pays for every triangle.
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
    /// How many of the first layers can show in the chunk of those cells: the highest layer with
    /// weight in a splat texel the chunk's vertices read, plus one.
    static int layersShown(const TerrainData& d, int layers, int res, int x0, int z0, int x1, int z1);
    static constexpr int kLods = 5; ///< grid steps 1, 2, 4, 8, 16
    /// True when the chunk's heights, with the border of one cell its normals read, are all
    /// equal and the splat texels its vertices read hold the same weights: a coarser grid then
    /// draws the same ground.
    static bool chunkIsFlat(const TerrainData& d, int res, int x0, int z0, int x1, int z1);
    /// The coarsest level for flat ground at least `nearest` metres from the eye whose fog,
    /// worked out per vertex, stays within half a colour step of the fog at each pixel.
    static int flatChunkLevel(float fogDensity, float nearest, float cellX, float cellZ);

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
    /// True when uploads go through persistently mapped buffers.
    bool mappedUploads() const { return mapped_; }
    /// Off: glBufferSubData even where mapping works (tests compare the two). Terrains are made
    /// anew on their next sync.
    void setMappedUploads(bool on);

private:
    /// A changed rectangle, end exclusive; listeners only widen it, sync uploads it.
    struct Rect {
        bool dirty = false;
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        void add(int x, int y, int w, int h);
    };
    /// A float map the vertex shader reads as a samplerBuffer.
    struct Map {
        GLuint buffer = 0, texture = 0;
        float* mapped = nullptr; ///< persistent, coherent; null: glBufferSubData
    };
    struct Entry {
        std::weak_ptr<TerrainData> data;
        Map heights, splat;
        int res = 0, alphaRes = 0, alphaLayers = 0, listener = 0, alphaListener = 0;
        Rect heightsChanged, splatChanged;
        GLsync drawn = nullptr;        ///< after the last draws that read the mapped buffers
        std::vector<signed char> flat; ///< per chunk: 1 flat, 0 not, kUnknown until looked at
        bool full = true;
        bool tooLarge = false; ///< a map beyond the driver's buffer texture size: not drawn
    };
    struct Lod {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLuint instances[4] = {}; ///< the corner cells of this frame's chunks at this level, by layers shaded
        int indexCount = 0;
        std::vector<GLint> corners[4];
    };
    /// Splat texels, inclusive.
    struct TexelRange {
        int x0, z0, x1, z1;
    };
    static constexpr signed char kUnknown = -1;
    /// The splat texels the vertices of cells x0..x1, z0..z1 read.
    static TexelRange splatTexelsRead(const TerrainData& d, int res, int x0, int z0, int x1, int z1);
    /// Chunks whose cells or texels changed since the last sync are looked at again.
    static void forgetFlatness(Entry& e, const TerrainData& d);
    static bool flatChunk(Entry& e, const TerrainData& d, int cx, int cz, int x0, int z0, int x1, int z1);
    static bool pointLightReaches(const FrameLighting& light, Vec3 lo, Vec3 hi);
    Entry& entryFor(const std::shared_ptr<TerrainData>& data);
    void release(Entry& e);
    void purge();
    void makeMap(Map& m, size_t floats, GLenum format);
    static void freeMap(Map& m);
    /// Copies `rows` rows of `rowFloats` floats into `m` from `first` on, `stride` apart; the
    /// source rows are `srcStride` apart.
    static void writeRows(Entry& e, Map& m, size_t first, size_t stride, const float* src, size_t srcStride, size_t rowFloats,
                          int rows);
    static void waitForDraws(Entry& e);

    /// The program for weights stored with `layers` channels, shading the first `shade`; built
    /// on first use.
    GlProgram& program(int layers, int shade);

    GlProgram programs_[4][4]; ///< [layers - 1][shade - 1]
    Lod lods_[kLods];
    std::map<const TerrainData*, std::unique_ptr<Entry>> entries_;
    long lastUpload_ = 0;
    int triangles_ = 0;
    bool canMap_ = false, mapped_ = false;
    long maxBufferTexels_ = 0;
    std::vector<float> splatScratch_; ///< the first four layers of a wider splat map, for upload
};

} // namespace sw::gfx
