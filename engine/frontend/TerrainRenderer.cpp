/*
 * Draws heightmap terrain as square chunks that share one grid mesh per detail level, with heights
 * and layer weights read in the shader from buffer textures. Edits to the terrain data reach this
 * code through listeners that just grow a dirty rectangle on the terrain's Entry; sync() turns
 * those rectangles into uploads and forgets cached flatness before draw() picks chunks. draw()
 * then sorts visible chunks by level and by number of layers to shade, and issues one instanced
 * call per non-empty group. init() has to run with a GL context before draw(), since it creates
 * the meshes and learns the driver's limits.
 */
#include "engine/frontend/TerrainRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/frontend/SceneLighting.h"
#include "engine/frontend/Shaders.h"
#include "engine/frontend/TextureCache.h"
#include "engine/terrain/Terrain.h"

namespace sw::gfx {

namespace {
// Rounds up, so a last partial chunk still counts: kChunk cells give 1 chunk, kChunk + 1 cells
// give 2. A map of res samples has res - 1 cells.
int chunksPerSide(int res) { return (res - 1 + TerrainRenderer::kChunk - 1) / TerrainRenderer::kChunk; }
// A point inside the box comes back unchanged, so its distance to the box is 0.
Vec3 closestInBox(Vec3 p, Vec3 lo, Vec3 hi) {
    return {std::clamp(p.x, lo.x, hi.x), std::clamp(p.y, lo.y, hi.y), std::clamp(p.z, lo.z, hi.z)};
}
} // namespace

TerrainRenderer::~TerrainRenderer() {
    // Entries go through release() because the listeners registered on living terrain data hold
    // raw pointers to them.
    for (auto& [k, e] : entries_) release(*e);
    for (Lod& l : lods_) {
        if (l.vao) glDeleteVertexArrays(1, &l.vao);
        if (l.vbo) glDeleteBuffers(1, &l.vbo);
        if (l.ibo) glDeleteBuffers(1, &l.ibo);
        glDeleteBuffers(4, l.instances);
    }
}

void TerrainRenderer::init() {
    program(1, 1); // the common case, and a broken shader shows at start
    // The context is 3.3 core; buffer storage comes with 4.4 or as an extension.
    canMap_ = epoxy_gl_version() >= 44 || epoxy_has_gl_extension("GL_ARB_buffer_storage");
    mapped_ = canMap_;
    GLint maxTexels = 0;
    glGetIntegerv(GL_MAX_TEXTURE_BUFFER_SIZE, &maxTexels);
    maxBufferTexels_ = maxTexels;
    for (int li = 0; li < kLods; ++li) {
        // Level li keeps every step-th vertex, so n shrinks as the step doubles, while the mesh
        // still spans kChunk cells. Coordinates stay in cells at each level, which lets one
        // instance offset serve them all.
        int step = 1 << li, n = kChunk / step + 1;
        // x, z in cells and a skirt flag: a ring of border copies hanging below the edge hides
        // the cracks where a finer chunk meets a coarser one.
        std::vector<float> cells;
        for (int r = 0; r < n; ++r)
            for (int c = 0; c < n; ++c) cells.insert(cells.end(), {static_cast<float>(c * step), static_cast<float>(r * step), 0.0f});
        std::vector<uint32_t> idx;
        for (int r = 0; r + 1 < n; ++r)
            for (int c = 0; c + 1 < n; ++c) {
                // Vertices are row-major: b is the next column, d the next row, e the diagonal
                // one. Each quad is split along a-e, and that diagonal is the longest side
                // flatChunkLevel() reckons with.
                auto a = static_cast<uint32_t>(r * n + c), b = a + 1, d = a + static_cast<uint32_t>(n), e = d + 1;
                idx.insert(idx.end(), {a, d, e, a, e, b});
            }
        // Each loop stops short of the corner where the next one starts, so no corner is listed
        // twice. With n = 2 the order is 0, 1, 3, 2.
        std::vector<uint32_t> border; // the edge, once around
        for (int c = 0; c < n - 1; ++c) border.push_back(static_cast<uint32_t>(c));
        for (int r = 0; r < n - 1; ++r) border.push_back(static_cast<uint32_t>(r * n + n - 1));
        for (int c = n - 1; c > 0; --c) border.push_back(static_cast<uint32_t>((n - 1) * n + c));
        for (int r = n - 1; r > 0; --r) border.push_back(static_cast<uint32_t>(r * n));
        auto first = static_cast<uint32_t>(cells.size() / 3);
        // Skirt vertices repeat the x and z of their border vertex and differ in the flag alone.
        // They are appended after the grid, so skirt vertex i has index first + i.
        for (uint32_t v : border) cells.insert(cells.end(), {cells[v * 3], cells[v * 3 + 1], 1.0f});
        for (size_t i = 0; i < border.size(); ++i) {
            // The modulo joins the last border vertex to the first and closes the ring. Each
            // border edge gets two triangles down to its skirt copies.
            uint32_t a = border[i], b = border[(i + 1) % border.size()];
            uint32_t sa = first + static_cast<uint32_t>(i), sb = first + static_cast<uint32_t>((i + 1) % border.size());
            idx.insert(idx.end(), {a, sa, sb, a, sb, b});
        }
        Lod& l = lods_[li];
        glGenVertexArrays(1, &l.vao);
        glBindVertexArray(l.vao);
        glGenBuffers(1, &l.vbo);
        glBindBuffer(GL_ARRAY_BUFFER, l.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(cells.size() * sizeof(float)), cells.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 3 * sizeof(float), nullptr);
        // One instance per chunk drawn at this level: a draw call per level, not per chunk.
        glGenBuffers(4, l.instances);
        glBindBuffer(GL_ARRAY_BUFFER, l.instances[0]);
        glEnableVertexAttribArray(1);
        // The integer variant hands the corner to the shader as ints, without conversion to float.
        // The divisor of 1 moves on to the next corner once per instance instead of once per
        // vertex.
        glVertexAttribIPointer(1, 2, GL_INT, 2 * sizeof(GLint), nullptr);
        glVertexAttribDivisor(1, 1);
        glGenBuffers(1, &l.ibo);
        // The vertex array records the element buffer binding, so this has to happen while l.vao
        // is still bound.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, l.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint32_t)), idx.data(), GL_STATIC_DRAW);
        l.indexCount = static_cast<int>(idx.size());
    }
    glBindVertexArray(0);
}

void TerrainRenderer::release(Entry& e) {
    // If the terrain data is already gone, its listeners went out of use with it and only the GL
    // objects remain to be freed. Otherwise they must be removed before the Entry dies, as they
    // write through a raw pointer to it.
    if (auto d = e.data.lock()) {
        if (e.listener) d->removeListener(e.listener);
        if (e.alphaListener) d->removeAlphamapListener(e.alphaListener);
    }
    freeMap(e.heights);
    freeMap(e.splat);
    if (e.drawn) glDeleteSync(e.drawn);
    e = Entry{};
}

// Switches between persistently mapped and plain buffers. Asking for mapping where the driver
// lacks it leaves it off. Existing maps are dropped here, and the next sync() sees the missing
// buffers, makes them anew in the chosen way and uploads everything.
void TerrainRenderer::setMappedUploads(bool on) {
    if ((on && canMap_) == mapped_) return;
    mapped_ = on && canMap_;
    for (auto& [k, e] : entries_) {
        freeMap(e->heights);
        freeMap(e->splat);
        e->full = true;
    }
}

// Creates a buffer of the given number of floats and a buffer texture that reads it in the given
// format. The contents start undefined, so the caller has to mark the whole map as changed, as
// sync() does.
void TerrainRenderer::makeMap(Map& m, size_t floats, GLenum format) {
    freeMap(m);
    auto bytes = static_cast<GLsizeiptr>(floats * sizeof(float));
    glGenBuffers(1, &m.buffer);
    glBindBuffer(GL_TEXTURE_BUFFER, m.buffer);
    if (mapped_) {
        // Persistent keeps the pointer valid while the GPU draws from the buffer; coherent makes
        // plain memory writes visible to later GL commands without an explicit flush. Neither
        // orders writes against draws still running, which is the job of waitForDraws().
        const GLbitfield flags = GL_MAP_WRITE_BIT | GL_MAP_PERSISTENT_BIT | GL_MAP_COHERENT_BIT;
        glBufferStorage(GL_TEXTURE_BUFFER, bytes, nullptr, flags);
        m.mapped = static_cast<float*>(glMapBufferRange(GL_TEXTURE_BUFFER, 0, bytes, flags));
        if (!m.mapped) { // storage is immutable: start again with a plain buffer
            glDeleteBuffers(1, &m.buffer);
            glGenBuffers(1, &m.buffer);
            glBindBuffer(GL_TEXTURE_BUFFER, m.buffer);
        }
    }
    if (!m.mapped) glBufferData(GL_TEXTURE_BUFFER, bytes, nullptr, GL_DYNAMIC_DRAW);
    glBindBuffer(GL_TEXTURE_BUFFER, 0);
    glGenTextures(1, &m.texture);
    glBindTexture(GL_TEXTURE_BUFFER, m.texture);
    glTexBuffer(GL_TEXTURE_BUFFER, format, m.buffer);
    // This clears the binding on whichever texture unit is active, so draw() binds its maps after
    // sync() and not before.
    glBindTexture(GL_TEXTURE_BUFFER, 0);
}

void TerrainRenderer::freeMap(Map& m) {
    if (m.texture) glDeleteTextures(1, &m.texture);
    if (m.buffer) glDeleteBuffers(1, &m.buffer); // unmaps it too
    // The zeroed names make a second call harmless, and a zero buffer is what tells sync() to
    // create the map again.
    m = Map{};
}

// Blocks until the GPU has finished the draws fenced by draw(). The wait is retried in slices of
// 100 ms for as long as it times out; any other answer ends the loop. The flush bit makes sure the
// fence is actually submitted, as otherwise the wait might not end.
void TerrainRenderer::waitForDraws(Entry& e) {
    if (!e.drawn) return;
    // A fence from the last frame is normally done already and answers at once.
    GLenum r = GL_TIMEOUT_EXPIRED;
    while (r == GL_TIMEOUT_EXPIRED) r = glClientWaitSync(e.drawn, GL_SYNC_FLUSH_COMMANDS_BIT, 100'000'000);
    glDeleteSync(e.drawn);
    e.drawn = nullptr;
}

// Copies a block of rows into a map. Offsets, strides and row lengths count floats, not bytes or
// texels. When the rows are contiguous on both sides, 10 rows of 100 floats become one copy of
// 1000.
void TerrainRenderer::writeRows(Entry& e, Map& m, size_t first, size_t stride, const float* src, size_t srcStride,
                                size_t rowFloats, int rows) {
    auto n = static_cast<size_t>(rows);
    // Whole rows on both sides are one block.
    if (rowFloats == stride && rowFloats == srcStride) {
        rowFloats *= n;
        n = 1;
    }
    if (m.mapped) {
        // The GPU may still be reading this memory for an earlier frame. The first write consumes
        // the fence, so further writes before the next draw do not wait.
        waitForDraws(e);
        for (size_t r = 0; r < n; ++r) std::memcpy(m.mapped + first + r * stride, src + r * srcStride, rowFloats * sizeof(float));
        return;
    }
    // No fence is needed on this path: GL itself orders glBufferSubData after the draws issued
    // before it.
    glBindBuffer(GL_TEXTURE_BUFFER, m.buffer);
    for (size_t r = 0; r < n; ++r)
        glBufferSubData(GL_TEXTURE_BUFFER, static_cast<GLintptr>((first + r * stride) * sizeof(float)),
                        static_cast<GLsizeiptr>(rowFloats * sizeof(float)), src + r * srcStride);
    glBindBuffer(GL_TEXTURE_BUFFER, 0);
}

// Entries are keyed by the raw address of their data. Dropping expired ones before a lookup keeps
// new data at a reused address from picking up the old maps.
void TerrainRenderer::purge() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second->data.expired()) {
            release(*it->second);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

TerrainRenderer::Entry& TerrainRenderer::entryFor(const std::shared_ptr<TerrainData>& data) {
    purge();
    auto& slot = entries_[data.get()];
    if (!slot) {
        slot = std::make_unique<Entry>();
        // The Entry lives on the heap behind a unique_ptr, so this pointer stays good when
        // entries_ grows. The listeners capture it and rely on that until release() removes them.
        Entry* e = slot.get();
        e->data = data;
        // The listeners only widen a rectangle: the upload happens once per frame, in sync().
        e->listener = data->addListener([e](int x, int y, int w, int h) { e->heightsChanged.add(x, y, w, h); });
        e->alphaListener = data->addAlphamapListener([e](int x, int y, int w, int h) { e->splatChanged.add(x, y, w, h); });
    }
    return *slot;
}

// Grows the rectangle to the bounding box of old and new, with exclusive ends. Adding (2, 3, 4, 1)
// gives x 2 to 6 and y 3 to 4; adding (10, 0, 1, 1) then gives x 2 to 11 and y 0 to 4. Untouched
// cells in between are merely uploaded again.
void TerrainRenderer::Rect::add(int x, int y, int w, int h) {
    if (!dirty) {
        x0 = x;
        y0 = y;
        x1 = x + w;
        y1 = y + h;
    } else {
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x + w);
        y1 = std::max(y1, y + h);
    }
    dirty = true;
}

// Copies a rectangle of heights into the buffer and returns how many were written. It returns 0
// when there is no map yet or the resolution has changed since the map was made, because the row
// stride would no longer match.
long TerrainRenderer::uploadHeights(const TerrainData& d, int x, int y, int w, int h) {
    auto it = entries_.find(&d);
    if (it == entries_.end() || !it->second->heights.buffer || it->second->res != d.heightmapResolution()) return 0;
    int res = d.heightmapResolution();
    x = std::clamp(x, 0, res);
    y = std::clamp(y, 0, res);
    // The size is clamped after the corner, against what is left of the row: with res 10, x 8 and
    // w 5, w becomes 2.
    w = std::clamp(w, 0, res - x);
    h = std::clamp(h, 0, res - y);
    if (w <= 0 || h <= 0) return 0;
    // The buffer has the same row-major layout as the source, so one offset serves both sides.
    auto ures = static_cast<size_t>(res), first = static_cast<size_t>(y) * ures + static_cast<size_t>(x);
    writeRows(*it->second, it->second->heights, first, ures, d.heightData() + first, ures, static_cast<size_t>(w), h);
    return static_cast<long>(w) * h;
}

// Brings the GPU maps in line with the terrain data. The steps depend on their order: maps are
// made first, new maps mark themselves wholly changed, flatness is forgotten from those
// rectangles, and only then do the uploads clear them.
void TerrainRenderer::sync(const std::shared_ptr<TerrainData>& data) {
    Entry& e = entryFor(data);
    const TerrainData& d = *data;
    int res = d.heightmapResolution(), ar = d.alphamapResolution(), layers = d.alphamapLayers();
    lastUpload_ = 0;
    auto heightFloats = static_cast<size_t>(res) * static_cast<size_t>(res);
    // The splat map keeps the first four layers, as many floats a texel as the shader reads, in
    // one buffer texel where a format holds them (RGB needs GL 4: three floats are three texels).
    static constexpr GLenum kSplatFormats[4] = {GL_R32F, GL_RG32F, GL_R32F, GL_RGBA32F};
    int channels = std::min(layers, 4);
    auto splatFloats = static_cast<size_t>(ar) * static_cast<size_t>(ar) * static_cast<size_t>(channels);
    // The driver's limit counts texels, not floats. For 512 x 512 weights, four layers take 262144
    // texels, but three layers take 786432, as each float is its own texel.
    size_t splatTexels = channels == 3 ? splatFloats : splatFloats / static_cast<size_t>(channels);
    if (heightFloats > static_cast<size_t>(maxBufferTexels_) || splatTexels > static_cast<size_t>(maxBufferTexels_)) {
        // The flag keeps the error from being logged every frame; it is reset once the maps fit
        // again.
        if (!e.tooLarge)
            Log::error("window: terrain maps of " + std::to_string(res) + "x" + std::to_string(res) + " heights and " +
                       std::to_string(ar) + "x" + std::to_string(ar) + "x" + std::to_string(layers) +
                       " weights exceed this driver's buffer textures; the ground is not drawn");
        e.tooLarge = true;
        freeMap(e.heights);
        freeMap(e.splat);
        // Res 0 and full make the next sync() that fits rebuild and upload both maps, so the
        // rectangles cleared below lose nothing.
        e.res = 0;
        e.full = true;
        e.heightsChanged.dirty = e.splatChanged.dirty = false;
        return;
    }
    e.tooLarge = false;
    if (e.res != res || !e.heights.buffer) {
        makeMap(e.heights, heightFloats, GL_R32F);
        e.res = res;
        e.full = true;
    }
    // A full refresh remakes the weights too, even if their own size is unchanged.
    if (e.full || !e.splat.buffer || e.alphaRes != ar || e.alphaLayers != layers) {
        makeMap(e.splat, splatFloats, kSplatFormats[channels - 1]);
        e.alphaRes = ar;
        e.alphaLayers = layers;
        e.splatChanged = {true, 0, 0, ar, ar};
    }
    if (e.full) e.heightsChanged = {true, 0, 0, res, res};
    e.full = false;

    // This must come before the uploads, which reset the dirty flags it reads.
    forgetFlatness(e, d);
    if (Rect& r = e.heightsChanged; r.dirty) {
        lastUpload_ += uploadHeights(d, r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0);
        r.dirty = false;
    }
    if (Rect& r = e.splatChanged; r.dirty) {
        lastUpload_ += uploadSplat(d, r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0);
        r.dirty = false;
    }
}

// Marks as unknown the cached flatness of each chunk whose inputs overlap a changed rectangle, so
// flatChunk() scans just those again. A changed chunk count resets the whole cache.
void TerrainRenderer::forgetFlatness(Entry& e, const TerrainData& d) {
    int res = d.heightmapResolution(), chunks = chunksPerSide(res);
    auto n = static_cast<size_t>(chunks) * static_cast<size_t>(chunks);
    if (e.flat.size() != n) e.flat.assign(n, kUnknown);
    const Rect &h = e.heightsChanged, &w = e.splatChanged;
    if (!h.dirty && !w.dirty) return;
    for (int cz = 0; cz < chunks; ++cz)
        for (int cx = 0; cx < chunks; ++cx) {
            // Neighbouring chunks share their border samples, so x1 and z1 are inclusive. With x0
            // = 32 and x1 = 64, a change at x = 66 still touches the chunk and one at x = 67 does
            // not.
            int x0 = cx * kChunk, z0 = cz * kChunk, x1 = std::min(x0 + kChunk, res - 1), z1 = std::min(z0 + kChunk, res - 1);
            // The chunk reads its cells and a border of two: normals read one cell out, the
            // shading of hollows two (rectangles are end-exclusive).
            bool heights = h.dirty && h.x0 <= x1 + 2 && h.x1 > x0 - 2 && h.y0 <= z1 + 2 && h.y1 > z0 - 2;
            bool weights = false;
            // Weights are checked only if the heights have not already settled the matter.
            if (w.dirty && !heights) {
                TexelRange t = splatTexelsRead(d, res, x0, z0, x1, z1);
                weights = w.x0 <= t.x1 && w.x1 > t.x0 && w.y0 <= t.z1 && w.y1 > t.z0;
            }
            if (heights || weights) e.flat[static_cast<size_t>(cz) * static_cast<size_t>(chunks) + static_cast<size_t>(cx)] = kUnknown;
        }
}

bool TerrainRenderer::flatChunk(Entry& e, const TerrainData& d, int cx, int cz, int x0, int z0, int x1, int z1) {
    int chunks = chunksPerSide(e.res);
    // The cache has one slot per chunk, row by row, sized by forgetFlatness(); sync() therefore
    // has to run first. The reference lets the scan's result be stored in place.
    signed char& f = e.flat[static_cast<size_t>(cz) * static_cast<size_t>(chunks) + static_cast<size_t>(cx)];
    if (f == kUnknown) f = chunkIsFlat(d, e.res, x0, z0, x1, z1) ? 1 : 0;
    return f == 1;
}

// Measures from each light to the nearest point of the box, so a light inside it is at distance 0.
// A light whose range just touches the box does not count.
bool TerrainRenderer::pointLightReaches(const FrameLighting& light, Vec3 lo, Vec3 hi) {
    for (int i = 0; i < light.pointCount; ++i) {
        Vec3 p = light.pointPos[i];
        if (Vec3::distance(closestInBox(p, lo, hi), p) < light.pointRange[i]) return true;
    }
    return false;
}

long TerrainRenderer::uploadSplat(const TerrainData& d, int x, int y, int w, int h) {
    auto it = entries_.find(&d);
    int ar = d.alphamapResolution(), layers = d.alphamapLayers();
    if (it == entries_.end() || !it->second->splat.buffer || it->second->alphaRes != ar || it->second->alphaLayers != layers)
        return 0;
    x = std::clamp(x, 0, ar);
    y = std::clamp(y, 0, ar);
    w = std::clamp(w, 0, ar - x);
    h = std::clamp(h, 0, ar - y);
    if (w <= 0 || h <= 0) return 0;
    // An index in texels; it is multiplied by the floats per texel separately for source and
    // buffer, since these differ above four layers.
    auto ul = static_cast<size_t>(layers), uar = static_cast<size_t>(ar), texel = static_cast<size_t>(y) * uar + static_cast<size_t>(x);
    auto uw = static_cast<size_t>(w);
    Entry& e = *it->second;
    if (layers <= 4) { // straight from the weights
        writeRows(e, e.splat, texel * ul, uar * ul, d.alphaData() + texel * ul, uar * ul, uw * ul, h);
    } else { // the first four of each texel
        // With six layers, for example, p moves on by 6 floats per texel while out moves by 4. The
        // packed rows are then w * 4 floats apart, whereas the buffer's rows are ar * 4 apart.
        splatScratch_.resize(uw * static_cast<size_t>(h) * 4);
        float* out = splatScratch_.data();
        for (int r = 0; r < h; ++r) {
            const float* p = d.alphaData() + (texel + static_cast<size_t>(r) * uar) * ul;
            for (int c = 0; c < w; ++c, p += layers, out += 4) std::copy(p, p + 4, out);
        }
        writeRows(e, e.splat, texel * 4, uar * 4, splatScratch_.data(), uw * 4, uw * 4, h);
    }
    return static_cast<long>(w) * h;
}

// Returns the shader variant for a layer count and a number of layers to shade, built on first use
// and kept. Both must lie in 1 to 4, as they index the table less one.
GlProgram& TerrainRenderer::program(int layers, int shade) {
    GlProgram& p = programs_[layers - 1][shade - 1];
    if (!p.id()) {
        // The version directive has to precede everything else in GLSL, so the shader bodies come
        // after this head.
        std::string head = "#version 330 core\n#define LAYERS " + std::to_string(layers) + "\n#define SHADE " +
                           std::to_string(shade) + "\n";
        std::string vs = head + shaders::kTerrainVsBody, fs = head + shaders::kTerrainFsBody;
        p.build("terrain", vs.c_str(), fs.c_str());
    }
    return p;
}

// Gives the inclusive range of weight texels that cells x0 to x1 and z0 to z1 can read. With res
// 129 and 128 texels a side, cells 32 to 64 map to texels 31 and 63, which widen to 30 and 65. At
// the map's edges the range is clamped.
TerrainRenderer::TexelRange TerrainRenderer::splatTexelsRead(const TerrainData& d, int res, int x0, int z0, int x1, int z1) {
    int sr = d.alphamapResolution();
    // A vertex at cell c reads the texels around c / (res - 1) * sr - 0.5 (see splat() in the
    // shader); one texel more on each side keeps rounding on the safe side.
    auto texel = [&](int c) { return static_cast<int>(std::floor(static_cast<float>(c) / static_cast<float>(res - 1) * static_cast<float>(sr) - 0.5f)); };
    return {std::max(texel(x0) - 1, 0), std::max(texel(z0) - 1, 0), std::min(texel(x1) + 2, sr - 1), std::min(texel(z1) + 2, sr - 1)};
}

// Returns one more than the highest layer with a non-zero weight in the chunk, and at least 1.
// Weights of 0.7, 0, 0.3, 0 give 3: an empty layer below a used one still counts. The scan looks
// only above the best so far and stops once it reaches the maximum.
int TerrainRenderer::layersShown(const TerrainData& d, int layers, int res, int x0, int z0, int x1, int z1) {
    int sr = d.alphamapResolution();
    if (layers <= 1 || sr < 1) return 1;
    TexelRange t = splatTexelsRead(d, res, x0, z0, x1, z1);
    int all = d.alphamapLayers(), shown = 1;
    const float* w = d.alphaData();
    for (int z = t.z0; z <= t.z1; ++z)
        for (int x = t.x0; x <= t.x1; ++x) {
            // The source holds all layers per texel, so the stride is the full count even though
            // at most four are looked at.
            const float* tx = w + (static_cast<size_t>(z) * static_cast<size_t>(sr) + static_cast<size_t>(x)) * static_cast<size_t>(all);
            for (int k = layers - 1; k >= shown; --k)
                if (tx[k] != 0.0f) {
                    shown = k + 1;
                    break;
                }
            if (shown == layers) return shown;
        }
    return shown;
}

// True when the heights are exactly equal and the drawn weights are the same throughout. The
// comparison has no tolerance, so the slightest slope makes a chunk count as not flat.
bool TerrainRenderer::chunkIsFlat(const TerrainData& d, int res, int x0, int z0, int x1, int z1) {
    const float* h = d.heightData();
    auto at = [&](int x, int z) { return h[static_cast<size_t>(z) * static_cast<size_t>(res) + static_cast<size_t>(x)]; };
    // The border cells too: a vertex's normal reads its neighbours, its hollow shading two out.
    float v = at(x0, z0);
    for (int z = std::max(z0 - 2, 0); z <= std::min(z1 + 2, res - 1); ++z)
        for (int x = std::max(x0 - 2, 0); x <= std::min(x1 + 2, res - 1); ++x)
            if (at(x, z) != v) return false;
    int sr = d.alphamapResolution(), all = d.alphamapLayers();
    if (sr < 1 || all < 1) return true;
    TexelRange t = splatTexelsRead(d, res, x0, z0, x1, z1);
    const float* w = d.alphaData();
    auto texel = [&](int x, int z) { return w + (static_cast<size_t>(z) * static_cast<size_t>(sr) + static_cast<size_t>(x)) * static_cast<size_t>(all); };
    const float* first = texel(t.x0, t.z0);
    // Weights past the fourth layer never reach the splat map, so differences there do not matter.
    auto drawn = static_cast<size_t>(std::min(all, 4));
    for (int z = t.z0; z <= t.z1; ++z)
        for (int x = t.x0; x <= t.x1; ++x)
            if (!std::equal(first, first + drawn, texel(x, z))) return false;
    return true;
}

int TerrainRenderer::flatChunkLevel(float fogDensity, float nearest, float cellX, float cellZ) {
    if (fogDensity <= 0.0f) return kLods - 1;
    // Over a triangle whose longest side is L, at least `nearest` from the eye, the distance the
    // vertices interpolate is off by at most L^2 / (8 nearest) and the fog curve 1 - e^(-k d)
    // bends by at most k^2 L^2 / 8: the fog is off by at most L^2 (k / nearest + k^2) / 8.
    constexpr float kTolerance = 0.5f / 255.0f;
    // The floor avoids a division by zero when the eye is inside the chunk's box.
    float k = fogDensity, d = std::max(nearest, 1e-3f);
    // With k = 0.01 and d = 100 this is about 0.0157 / 0.0002 = 78.4. For cells of 1 x 1 the
    // squared diagonals are 8 at step 2, 32 at step 4 and 128 at step 8, so the loop below stops
    // at level 2.
    float longest2 = 8.0f * kTolerance / (k / d + k * k);
    int level = 0;
    while (level + 1 < kLods) {
        auto step = static_cast<float>(2 << level); // the next level's grid step, in cells
        if (step * step * (cellX * cellX + cellZ * cellZ) > longest2) break;
        ++level;
    }
    return level;
}

void TerrainRenderer::draw(const Terrain& terrain, const Mat4& viewProj, Vec3 eye, const FrameLighting& light,
                           TextureCache& tex) {
    triangles_ = 0;
    const auto& data = terrain.terrainData;
    // Fewer than two samples a side make no cell, and the cell size below divides by res - 1.
    if (!data || data->heightmapResolution() < 2) return;
    sync(data);
    Entry& e = *entries_[data.get()];
    if (e.tooLarge) return;
    int res = e.res;
    Vec3 size = data->size();
    Vec3 origin = terrain.transform().position();

    int layers = std::clamp(data->alphamapLayers(), 1, 4);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_BUFFER, e.heights.texture);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_BUFFER, e.splat.texture);
    const Vec3 fallback[4] = {{0.36f, 0.5f, 0.22f}, {0.47f, 0.36f, 0.23f}, {0.76f, 0.68f, 0.46f}, {0.5f, 0.5f, 0.5f}};
    Vec3 tints[4];
    for (int l = 0; l < 4; ++l) {
        // A layer without a texture gets the white one and a fallback colour as tint; a layer with
        // a texture gets a white tint, which leaves it unchanged.
        const GpuTexture& t = tex.get("terrain_layer" + std::to_string(l));
        glActiveTexture(static_cast<GLenum>(GL_TEXTURE2 + l));
        glBindTexture(GL_TEXTURE_2D, t.id ? t.id : tex.white());
        tints[l] = t.id ? Vec3{1, 1, 1} : fallback[l];
    }
    glActiveTexture(GL_TEXTURE0);
    // Uniforms belong to a program object, so each variant drawn with needs the full set again.
    auto setUp = [&](GlProgram& p) {
        p.use();
        p.set("uViewProj", viewProj);
        p.set("uRes", res);
        p.set("uOrigin", origin);
        p.set("uSize", size);
        p.set("uTile", 8.0f);
        p.set("uSplatRes", e.alphaRes);
        light.apply(p);
        p.set("uHeights", 0);
        p.set("uSplat", 1);
        for (int l = 0; l < 4; ++l) {
            std::string u = "uLayer" + std::to_string(l);
            p.set(u.c_str(), 2 + l);
        }
        glUniform3fv(p.loc("uTint[0]"), 4, &tints[0].x);
    };

    float cellX = size.x / static_cast<float>(res - 1), cellZ = size.z / static_cast<float>(res - 1);
    float chunkW = cellX * kChunk;
    float skirt = 2.0f * (cellX + cellZ); // how far the skirts hang below the edge
    const float* heights = data->heightData();
    int chunks = chunksPerSide(res);
    for (Lod& l : lods_)
        for (auto& c : l.corners) c.clear();
    for (int cz = 0; cz < chunks; ++cz)
        for (int cx = 0; cx < chunks; ++cx) {
            // Bounds of the chunk from its heights as they are now (holes and piles included):
            // a looser box keeps the ground behind the camera in view.
            int x0 = cx * kChunk, z0 = cz * kChunk, x1 = std::min(x0 + kChunk, res - 1), z1 = std::min(z0 + kChunk, res - 1);
            float hMin = heights[static_cast<size_t>(z0) * static_cast<size_t>(res) + static_cast<size_t>(x0)], hMax = hMin;
            for (int z = z0; z <= z1; ++z) {
                const float* row = heights + static_cast<size_t>(z) * static_cast<size_t>(res);
                auto [lo, hi] = std::minmax_element(row + x0, row + x1 + 1);
                hMin = std::min(hMin, *lo);
                hMax = std::max(hMax, *hi);
            }
            // The box reaches down by the skirt's length, so a chunk of which only the skirt is in
            // view is not culled.
            Vec3 lo = origin + Vec3{static_cast<float>(x0) * cellX, hMin * size.y - skirt, static_cast<float>(z0) * cellZ};
            Vec3 hi = origin + Vec3{static_cast<float>(x0) * cellX + chunkW, hMax * size.y, static_cast<float>(z0) * cellZ + cellZ * kChunk};
            if (viewProj.boxOutsideView(lo, hi)) continue;
            Vec3 centre = (lo + hi) * 0.5f;
            // With the height clamped to the box, an eye level with the chunk counts horizontal
            // distance alone. Distance is then taken in chunk widths: 100 units at a width of 32
            // is 3.1, which gives level 2.
            centre.y = std::clamp(eye.y, lo.y, hi.y);
            float dist = Vec3::distance(centre, eye) / chunkW;
            int lod = dist < 1.0f ? 0 : dist < 2.0f ? 1
                                    : dist < 4.0f   ? 2
                                    : dist < 8.0f   ? 3
                                                    : 4;
            // Flat ground looks the same on a coarser grid, but for the fog and point lights
            // worked out per vertex: as coarse as the fog allows, where no point light reaches.
            if (flatChunk(e, *data, cx, cz, x0, z0, x1, z1) && !pointLightReaches(light, lo, hi)) {
                float nearest = Vec3::distance(closestInBox(eye, lo, hi), eye);
                // The maximum means flatness can only coarsen the level chosen by distance.
                lod = std::max(lod, flatChunkLevel(light.fogDensity, nearest, cellX, cellZ));
            }
            int shade = layersShown(*data, layers, res, x0, z0, x1, z1);
            std::vector<GLint>& corners = lods_[lod].corners[shade - 1];
            corners.insert(corners.end(), {cx * kChunk, cz * kChunk});
        }
    // Grouping by shade on the outside sets each program up at most once per call.
    for (int shade = 1; shade <= layers; ++shade) {
        bool any = false;
        for (Lod& l : lods_) any |= !l.corners[shade - 1].empty();
        if (!any) continue;
        setUp(program(layers, shade));
        for (Lod& l : lods_) {
            const std::vector<GLint>& corners = l.corners[shade - 1];
            auto n = static_cast<GLsizei>(corners.size() / 2);
            if (n == 0) continue;
            glBindVertexArray(l.vao);
            // Each shade count has its own instance buffer, and the vertex array remembers the one
            // last pointed at. The attribute must be pointed again after the bind, or the draw
            // would read another group's corners.
            glBindBuffer(GL_ARRAY_BUFFER, l.instances[shade - 1]);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(corners.size() * sizeof(GLint)), corners.data(), GL_STREAM_DRAW);
            glVertexAttribIPointer(1, 2, GL_INT, 2 * sizeof(GLint), nullptr);
            glDrawElementsInstanced(GL_TRIANGLES, l.indexCount, GL_UNSIGNED_INT, nullptr, n);
            triangles_ += l.indexCount / 3 * n;
        }
    }
    glBindVertexArray(0);
    // The next write into the mapped maps waits for these draws.
    if (triangles_ > 0 && (e.heights.mapped || e.splat.mapped)) {
        // GL completes commands in order, so the new fence covers the draws of the old one too.
        if (e.drawn) glDeleteSync(e.drawn);
        e.drawn = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    }
}

} // namespace sw::gfx
