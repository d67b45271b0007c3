// TerrainData: a square height map and a splat map, read and written by rectangle.
//
// Heights are normalised (0..1 is the nominal range, times size.y metres); values outside it are
// kept as written (a dug crater may go below 0) and the terrain collider makes room for them.
// Rectangles are indexed [row][column]: row along the terrain's z, column along its x. The splat
// map adds a third index for the layer. Listeners hear every written rectangle at once (the
// terrain collider reads the same float array, so the next ray sees the write).
//
// Scene data (a `terrainData` field block), heights in metres:
//   {"resolution": 257, "size": [500, 40, 500], "alphamapResolution": 64, "alphamapLayers": 2,
//    "generator": {"type": "flat", "height": 2}}
//   generators: flat {height}; slope {base, degrees, axis "x"|"z"};
//   ramps {base, ramps: [{rect: [x0, z0, x1, z1], rise, axis "x"|"z"}]} (each rises linearly
//   across its rectangle from 0 to `rise` along the axis, added to base);
//   noise {base, amplitude, scale, octaves, seed}.
//   Or {"heightmap": "terrain/site.pgm", "size": [...]} (under the data folder; P2 or P5, 8 or
//   16 bit; the image's top row is the far edge, +z; resampled when "resolution" differs).
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"
#include "engine/reflect/TypeRegistry.h"

namespace sw {

constexpr double kMaxTerrainExtent = 100000.0;     ///< m; a terrain side or height beyond 100 km is a data fault
constexpr long long kMaxAlphamapCells = 1LL << 24; ///< splat weights (64 MB of floats), e.g. 2048 x 2048 x 4

using Heights2D = std::vector<std::vector<float>>;             ///< [row][column]
using Alphas3D = std::vector<std::vector<std::vector<float>>>; ///< [row][column][layer]

class TerrainData {
public:
    explicit TerrainData(int heightmapResolution = 33, Vec3 size = {100, 20, 100}, int alphamapResolution = 16,
                         int alphamapLayers = 1);

    // --- heights ---
    int heightmapResolution() const { return res_; }
    int heightmapWidth() const { return res_; }
    int heightmapHeight() const { return res_; }
    /// Resets every height to 0. Throws std::invalid_argument outside 2..4097.
    void setHeightmapResolution(int res);
    Vec3 size() const { return size_; }
    /// Throws std::invalid_argument for a non-positive or non-finite size.
    void setSize(Vec3 s);
    /// Normalised height of a sample (clamped to the map).
    float getHeight(int x, int y) const;
    /// World height (metres above the terrain's origin) at normalised coordinates, on the same
    /// triangles the collider uses.
    float getInterpolatedHeight(float u, float v) const;
    /// Throws std::out_of_range when the rectangle leaves the map.
    Heights2D getHeights(int x, int y, int width, int height) const;
    /// Throws std::out_of_range (rectangle) or std::invalid_argument (ragged rows, non-finite values).
    void setHeights(int x, int y, const Heights2D& heights);
    /// Row-major normalised heights (row * resolution + column), read by the collider.
    const float* heightData() const { return heights_.data(); }
    float* mutableHeightData() { return heights_.data(); }
    /// Tell listeners that a rectangle changed through mutableHeightData().
    void heightsChanged(int x, int y, int width, int height);

    // --- splat map ---
    int alphamapResolution() const { return alphaRes_; }
    int alphamapWidth() const { return alphaRes_; }
    int alphamapHeight() const { return alphaRes_; }
    int alphamapLayers() const { return layers_; }
    /// Layer 0 becomes 1 everywhere, the others 0.
    void setAlphamapResolution(int res, int layers);
    Alphas3D getAlphamaps(int x, int y, int width, int height) const;
    void setAlphamaps(int x, int y, const Alphas3D& alphas);
    float getAlphamap(int x, int y, int layer) const;
    /// Counts every splat map write.
    uint64_t alphamapVersion() const { return alphaVersion_; }
    /// Row-major weights ((row * resolution + column) * layers + layer).
    const float* alphaData() const { return alphas_.data(); }
    /// Splat map listeners hear every written rectangle (a new resolution: the whole map).
    int addAlphamapListener(std::function<void(int x, int y, int width, int height)> l);
    void removeAlphamapListener(int id);

    // --- change listeners ---
    using Listener = std::function<void(int x, int y, int width, int height)>;
    int addListener(Listener l);
    void removeListener(int id);
    /// Counts every height write.
    uint64_t version() const { return version_; }

    // --- building from data ---
    /// Throws FieldError with the JSON path of what is wrong.
    static std::shared_ptr<TerrainData> fromJson(const nlohmann::json& j, const std::string& dataDir);
    /// Fills the heights from a generator description (heights in metres). Throws FieldError.
    void generate(const nlohmann::json& generator);
    /// Loads a PGM file into the heights (resampled to the current resolution). Throws std::runtime_error.
    void loadPgm(const std::string& path);

private:
    void checkRect(const char* what, int x, int y, int w, int h, int res) const;
    int res_ = 0;
    Vec3 size_{};
    std::vector<float> heights_;
    int alphaRes_ = 0, layers_ = 0;
    std::vector<float> alphas_;
    std::vector<std::pair<int, Listener>> listeners_;
    std::vector<std::pair<int, Listener>> alphaListeners_;
    int nextListener_ = 1;
    uint64_t version_ = 0;
    uint64_t alphaVersion_ = 0;
};

/// Scene files describe terrain data as a field block (see above), never as inline numbers.
template <>
struct FieldCodec<std::shared_ptr<TerrainData>> {
    static void read(std::shared_ptr<TerrainData>& out, const json& v, LoadContext& ctx);
    static json write(const std::shared_ptr<TerrainData>& d);
};

} // namespace sw
