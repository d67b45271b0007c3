/*
 * Stores a terrain as a square grid of heights and a separate grid of layer weights, and fills the
 * heights from arrays, generators or a grey image. Heights are fractions of the terrain's y size,
 * row by row, with columns along x and rows along z. Writes check their input first, then store,
 * raise a version number and call the listeners with the changed rectangle. Loading from JSON
 * validates the description, constructs the grids at their final size and then runs at most one
 * height source.
 */
#include "engine/terrain/TerrainData.h"

#include "engine/core/DataFile.h"
#include "engine/core/PgmFile.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "engine/core/World.h"

namespace sw {

namespace {

std::string rectText(int x, int y, int w, int h) {
    return "(x " + std::to_string(x) + ", y " + std::to_string(y) + ", " + std::to_string(w) + " x " + std::to_string(h) + ")";
}

/// Hash-based lattice value in [0, 1): the same numbers for the same seed on every machine.
float lattice(int x, int y, uint32_t seed) {
    // Unsigned arithmetic wraps, so negative coordinates and large seeds are well defined.
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    // Keeps 24 bits, which a float holds exactly; dividing by 2^24 therefore stays strictly below
    // 1.
    return static_cast<float>(h & 0xffffffu) / 16777216.0f;
}

// Blends the four lattice values around the point, first along x and then along y, so the result
// stays within the lattice's range.
float valueNoise(float x, float y, uint32_t seed) {
    // Floor, not a plain cast, keeps cells even below zero: -0.3 lies in cell -1 at fraction 0.7,
    // where a cast would give cell 0.
    int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    // The curve is level at 0 and 1, which hides creases where cells meet. A fraction of 0.25
    // becomes 0.15625.
    auto smooth = [](float t) { return t * t * (3.0f - 2.0f * t); };
    float sx = smooth(fx), sy = smooth(fy);
    float a = lattice(x0, y0, seed), b = lattice(x0 + 1, y0, seed);
    float c = lattice(x0, y0 + 1, seed), d = lattice(x0 + 1, y0 + 1, seed);
    return mathf::lerpUnclamped(mathf::lerpUnclamped(a, b, sx), mathf::lerpUnclamped(c, d, sx), sy);
}

// Reads an optional number: a missing key gives the default, but a key with the wrong kind of
// value is an error rather than a silent default.
float num(const json& j, const char* key, float def, const std::string& where) {
    if (!j.contains(key)) return def;
    const json& v = j[key];
    if (!v.is_number()) throw FieldError(where + "/" + key, std::string("expected a number, got ") + jsonKindName(v));
    double d = v.get<double>();
    if (!std::isfinite(d)) throw FieldError(where + "/" + key, "expected a finite number");
    return static_cast<float>(d);
}

// Returns 0 for x, also when the key is missing, and 1 for z. A value that is not a string matches
// neither and ends in the error.
int axisOf(const json& j, const std::string& where) {
    if (!j.contains("axis")) return 0;
    const json& a = j["axis"];
    if (a == "x") return 0;
    if (a == "z") return 1;
    throw FieldError(where + "/axis", "expected \"x\" or \"z\", got " + a.dump());
}

// Refuses keys outside the list, so a misspelt "degree" is reported instead of leaving the slope
// at its default. The caller must have checked that j is an object, since only objects have keys.
void checkKeys(const json& j, std::initializer_list<const char*> allowed, const std::string& where) {
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool ok = false;
        for (const char* a : allowed) ok = ok || it.key() == a;
        if (!ok) throw FieldError(where + "/" + it.key(), "unknown key '" + it.key() + "'");
    }
}

} // namespace

// Goes through the setters so that their range checks apply here too. The result is flat ground at
// height 0 with full weight on layer 0.
TerrainData::TerrainData(int heightmapResolution, Vec3 size, int alphamapResolution, int alphamapLayers) {
    setHeightmapResolution(heightmapResolution);
    setSize(size);
    setAlphamapResolution(alphamapResolution, alphamapLayers);
}

// Throws away the old heights, as the new grid starts at 0. The array may move, so a pointer taken
// from heightData() must be fetched again afterwards.
void TerrainData::setHeightmapResolution(int res) {
    if (res < 2 || res > 4097) throw std::invalid_argument("height map resolution " + std::to_string(res) + " outside 2..4097");
    res_ = res;
    heights_.assign(static_cast<size_t>(res) * static_cast<size_t>(res), 0.0f);
    ++version_;
    for (auto& [id, l] : std::vector<std::pair<int, Listener>>(listeners_)) l(0, 0, res_, res_);
}

// Stored fractions stay as they are, so the ground stretches with the size: 0.5 is 10 m at a y
// size of 20 and 20 m at 40.
void TerrainData::setSize(Vec3 s) {
    // Written as a negated "greater than zero" so that NaN, which fails every comparison, is
    // refused as well.
    if (!(s.x > 0 && s.y > 0 && s.z > 0) || !std::isfinite(s.x) || !std::isfinite(s.y) || !std::isfinite(s.z))
        throw std::invalid_argument("terrain size must be positive in x, y and z");
    size_ = s;
    ++version_;
    for (auto& [id, l] : std::vector<std::pair<int, Listener>>(listeners_)) l(0, 0, res_, res_);
}

void TerrainData::checkRect(const char* what, int x, int y, int w, int h, int res) const {
    // Compares x with res - w because x + w could overflow. On a 129 map x 120 with w 9 just fits
    // and w 10 does not. The sign checks come first, so the subtraction cannot overflow either.
    if (x < 0 || y < 0 || w < 0 || h < 0 || x > res - w || y > res - h)
        throw std::out_of_range(std::string(what) + ": rectangle " + rectText(x, y, w, h) + " leaves the " +
                                std::to_string(res) + " x " + std::to_string(res) + " map");
}

// Gives the stored fraction, not metres. Positions off the map read the nearest edge sample.
float TerrainData::getHeight(int x, int y) const {
    x = std::clamp(x, 0, res_ - 1);
    y = std::clamp(y, 0, res_ - 1);
    return heights_[static_cast<size_t>(y) * static_cast<size_t>(res_) + static_cast<size_t>(x)];
}

// Takes fractions of the map, 0..1 along x and z, and returns metres above the terrain's base,
// unlike getHeight.
float TerrainData::getInterpolatedHeight(float u, float v) const {
    float gx = std::clamp(u, 0.0f, 1.0f) * static_cast<float>(res_ - 1);
    float gz = std::clamp(v, 0.0f, 1.0f) * static_cast<float>(res_ - 1);
    // The far edge belongs to the last cell. With 129 samples u = 1 gives gx 128, so x is 127 and
    // fx is 1; cell 128 would have no right-hand neighbour.
    int x = std::min(static_cast<int>(gx), res_ - 2), z = std::min(static_cast<int>(gz), res_ - 2);
    float fx = gx - static_cast<float>(x), fz = gz - static_cast<float>(z);
    // Each half of the cell is a flat triangle, not a bilinear patch, so that the answer agrees
    // with the collision surface. With corners h00 0, h10 1, h01 1, h11 0 and fx = fz = 0.25 the
    // result is 0.5, where bilinear blending would give 0.375.
    float h00 = getHeight(x, z), h10 = getHeight(x + 1, z), h01 = getHeight(x, z + 1), h11 = getHeight(x + 1, z + 1);
    // Bullet's height field splits each cell along the (x+1, z) - (x, z+1) diagonal.
    float h = fx + fz <= 1.0f ? h00 + fx * (h10 - h00) + fz * (h01 - h00)
                              : h11 + (1.0f - fx) * (h01 - h11) + (1.0f - fz) * (h10 - h11);
    return h * size_.y;
}

// Returns a copy indexed [row][column] and in stored fractions, the same layout that setHeights
// takes.
Heights2D TerrainData::getHeights(int x, int y, int w, int h) const {
    checkRect("getHeights", x, y, w, h, res_);
    Heights2D out(static_cast<size_t>(h), std::vector<float>(static_cast<size_t>(w)));
    for (int r = 0; r < h; ++r) {
        const float* src = &heights_[static_cast<size_t>(y + r) * static_cast<size_t>(res_) + static_cast<size_t>(x)];
        std::copy(src, src + w, out[static_cast<size_t>(r)].begin());
    }
    return out;
}

// All checks run before the first sample is written, so a throw leaves the heights and the version
// untouched. Values outside 0..1 are accepted.
void TerrainData::setHeights(int x, int y, const Heights2D& in) {
    int h = static_cast<int>(in.size());
    int w = h ? static_cast<int>(in[0].size()) : 0;
    // The width is taken from row 0, so the rows must agree before the rectangle check means
    // anything.
    for (size_t r = 0; r < in.size(); ++r)
        if (static_cast<int>(in[r].size()) != w)
            throw std::invalid_argument("setHeights: row " + std::to_string(r) + " has " + std::to_string(in[r].size()) +
                                        " values, row 0 has " + std::to_string(w));
    checkRect("setHeights", x, y, w, h, res_);
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c)
            if (!std::isfinite(in[static_cast<size_t>(r)][static_cast<size_t>(c)]))
                throw std::invalid_argument("setHeights: value at row " + std::to_string(r) + ", column " + std::to_string(c) +
                                            " is not finite");
    for (int r = 0; r < h; ++r)
        std::copy(in[static_cast<size_t>(r)].begin(), in[static_cast<size_t>(r)].end(),
                  &heights_[static_cast<size_t>(y + r) * static_cast<size_t>(res_) + static_cast<size_t>(x)]);
    // Called last, because listeners read the new heights straight from the array.
    heightsChanged(x, y, w, h);
}

void TerrainData::heightsChanged(int x, int y, int w, int h) {
    // An empty write still raises the version, but no listener hears of it. Listeners can
    // therefore count on a rectangle with at least one sample.
    ++version_;
    if (w <= 0 || h <= 0) return;
    // Listeners may remove themselves while hearing.
    for (auto& [id, l] : std::vector<std::pair<int, Listener>>(listeners_)) l(x, y, w, h);
}

// Both limits are checked before a member changes. Old weights are dropped rather than resampled.
void TerrainData::setAlphamapResolution(int res, int layers) {
    if (res < 1 || res > 4096) throw std::invalid_argument("alpha map resolution " + std::to_string(res) + " outside 1..4096");
    if (layers < 1 || layers > 16) throw std::invalid_argument("alpha map layer count " + std::to_string(layers) + " outside 1..16");
    alphaRes_ = res;
    layers_ = layers;
    alphas_.assign(static_cast<size_t>(res) * static_cast<size_t>(res) * static_cast<size_t>(layers), 0.0f);
    // The layers of one sample lie side by side, so stepping by the layer count hits layer 0 of
    // each sample. Two layers give 1, 0, 1, 0 and so on.
    for (size_t i = 0; i < alphas_.size(); i += static_cast<size_t>(layers)) alphas_[i] = 1.0f;
    ++alphaVersion_;
    for (auto& [id, l] : std::vector<std::pair<int, Listener>>(alphaListeners_)) l(0, 0, res, res);
}

float TerrainData::getAlphamap(int x, int y, int layer) const {
    x = std::clamp(x, 0, alphaRes_ - 1);
    y = std::clamp(y, 0, alphaRes_ - 1);
    layer = std::clamp(layer, 0, layers_ - 1);
    // With resolution 16 and 2 layers, x 3, y 1, layer 1 is element (1 * 16 + 3) * 2 + 1 = 39.
    return alphas_[(static_cast<size_t>(y) * static_cast<size_t>(alphaRes_) + static_cast<size_t>(x)) * static_cast<size_t>(layers_) +
                   static_cast<size_t>(layer)];
}

// Returns a copy indexed [row][column][layer], always with all layers of the map.
Alphas3D TerrainData::getAlphamaps(int x, int y, int w, int h) const {
    checkRect("getAlphamaps", x, y, w, h, alphaRes_);
    Alphas3D out(static_cast<size_t>(h), std::vector<std::vector<float>>(static_cast<size_t>(w), std::vector<float>(static_cast<size_t>(layers_))));
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c) {
            const float* src = &alphas_[(static_cast<size_t>(y + r) * static_cast<size_t>(alphaRes_) + static_cast<size_t>(x + c)) *
                                        static_cast<size_t>(layers_)];
            std::copy(src, src + layers_, out[static_cast<size_t>(r)][static_cast<size_t>(c)].begin());
        }
    return out;
}

// Each sample must bring exactly the map's number of layers, since they are copied as one run.
// Weights are stored as given, with no scaling to a sum of one. Checks come before the first
// write, as in setHeights.
void TerrainData::setAlphamaps(int x, int y, const Alphas3D& in) {
    int h = static_cast<int>(in.size());
    int w = h ? static_cast<int>(in[0].size()) : 0;
    for (size_t r = 0; r < in.size(); ++r) {
        if (static_cast<int>(in[r].size()) != w)
            throw std::invalid_argument("setAlphamaps: row " + std::to_string(r) + " has " + std::to_string(in[r].size()) +
                                        " columns, row 0 has " + std::to_string(w));
        for (size_t c = 0; c < in[r].size(); ++c)
            if (static_cast<int>(in[r][c].size()) != layers_)
                throw std::invalid_argument("setAlphamaps: sample at row " + std::to_string(r) + ", column " + std::to_string(c) +
                                            " has " + std::to_string(in[r][c].size()) + " layers, the map has " +
                                            std::to_string(layers_));
    }
    checkRect("setAlphamaps", x, y, w, h, alphaRes_);
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c)
            std::copy(in[static_cast<size_t>(r)][static_cast<size_t>(c)].begin(), in[static_cast<size_t>(r)][static_cast<size_t>(c)].end(),
                      &alphas_[(static_cast<size_t>(y + r) * static_cast<size_t>(alphaRes_) + static_cast<size_t>(x + c)) *
                               static_cast<size_t>(layers_)]);
    // Weights have their own version and listeners, so painting does not make the height listeners
    // refresh collision.
    ++alphaVersion_;
    if (w > 0 && h > 0)
        for (auto& [id, l] : std::vector<std::pair<int, Listener>>(alphaListeners_)) l(x, y, w, h);
}

int TerrainData::addAlphamapListener(Listener l) {
    // Both listener lists draw from one counter, so an id is never shared between them. An id must
    // go back to the remove method of its own list; the other one finds nothing to erase.
    int id = nextListener_++;
    alphaListeners_.emplace_back(id, std::move(l));
    return id;
}

void TerrainData::removeAlphamapListener(int id) {
    std::erase_if(alphaListeners_, [id](const auto& p) { return p.first == id; });
}

int TerrainData::addListener(Listener l) {
    int id = nextListener_++;
    listeners_.emplace_back(id, std::move(l));
    return id;
}

void TerrainData::removeListener(int id) {
    // An unknown or already removed id is simply not found.
    std::erase_if(listeners_, [id](const auto& p) { return p.first == id; });
}

// --- generators --------------------------------------------------------------------------

void TerrainData::generate(const json& g) {
    // Each generator reads and checks its whole description before touching the heights, so a bad
    // one leaves the map as it was. The size and resolution must be set beforehand, because the
    // spacing and the scaling come from them.
    const std::string where = "/generator";
    if (!g.is_object()) throw FieldError(where, "expected an object, got " + jsonKindName(g));
    if (!g.contains("type") || !g["type"].is_string()) throw FieldError(where + "/type", "expected the generator type as a string");
    std::string type = g["type"].get<std::string>();
    // Generators think in metres while the array holds fractions of the y size, so results are
    // multiplied by this: 5 m on a 20 m terrain is stored as 0.25.
    const float invSy = 1.0f / size_.y;
    const float cellX = size_.x / static_cast<float>(res_ - 1), cellZ = size_.z / static_cast<float>(res_ - 1);
    // Calls metresAt with the x and z of each sample in metres from the map's corner and stores
    // the scaled result.
    auto fill = [&](auto metresAt) {
        for (int r = 0; r < res_; ++r) {
            float* row = heights_.data() + static_cast<size_t>(r) * static_cast<size_t>(res_);
            const float z = static_cast<float>(r) * cellZ;
            for (int c = 0; c < res_; ++c) row[c] = metresAt(static_cast<float>(c) * cellX, z) * invSy;
        }
    };
    if (type == "flat") {
        checkKeys(g, {"type", "height"}, where);
        float h = num(g, "height", 0.0f, where);
        fill([h](float, float) { return h; });
    } else if (type == "slope") {
        checkKeys(g, {"type", "base", "degrees", "axis"}, where);
        float base = num(g, "base", 0.0f, where);
        float deg = num(g, "degrees", 0.0f, where);
        // The tangent grows without limit towards 90 degrees, so steep angles are refused before
        // it is taken.
        if (std::fabs(deg) >= 89.0f) throw FieldError(where + "/degrees", "slope must be below 89 degrees");
        float t = std::tan(deg * mathf::Deg2Rad);
        int axis = axisOf(g, where);
        // Heights may pass 1: 45 degrees over 100 m on a 20 m terrain ends at fraction 5. Negative
        // degrees descend along the axis.
        fill([=](float x, float z) { return base + t * (axis == 0 ? x : z); });
    } else if (type == "ramps") {
        checkKeys(g, {"type", "base", "ramps"}, where);
        float base = num(g, "base", 0.0f, where);
        struct Ramp {
            float x0, z0, x1, z1, rise;
            int axis;
            float risePerMetre;
        };
        std::vector<Ramp> ramps;
        if (g.contains("ramps")) {
            if (!g["ramps"].is_array()) throw FieldError(where + "/ramps", "expected an array, got " + jsonKindName(g["ramps"]));
            for (size_t i = 0; i < g["ramps"].size(); ++i) {
                const json& rj = g["ramps"][i];
                std::string rw = where + "/ramps/" + std::to_string(i);
                if (!rj.is_object()) throw FieldError(rw, "expected an object, got " + jsonKindName(rj));
                checkKeys(rj, {"rect", "rise", "axis"}, rw);
                // A missing rect becomes a null value, which fails the array test below and gets
                // the same error as a malformed one.
                const json& rect = rj.contains("rect") ? rj["rect"] : json();
                if (!rect.is_array() || rect.size() != 4 || !std::all_of(rect.begin(), rect.end(), [](const json& e) { return e.is_number(); }))
                    throw FieldError(rw + "/rect", "expected [x0, z0, x1, z1] in metres");
                Ramp r{rect[0].get<float>(), rect[1].get<float>(), rect[2].get<float>(), rect[3].get<float>(),
                       num(rj, "rise", 0.0f, rw), axisOf(rj, rw), 0.0f};
                // Also protects the division below, as both extents are now above zero.
                if (r.x1 <= r.x0 || r.z1 <= r.z0) throw FieldError(rw + "/rect", "needs x0 < x1 and z0 < z1");
                r.risePerMetre = r.rise / (r.axis == 0 ? r.x1 - r.x0 : r.z1 - r.z0);
                ramps.push_back(r);
            }
        }
        // The base everywhere, then each ramp over its own rectangle only.
        std::fill(heights_.begin(), heights_.end(), base * invSy);
        // Ramps add to what is there, so overlapping ones stack. Past its high end a ramp stops,
        // and the ground drops back to the height around it.
        for (const Ramp& r : ramps) {
            // Rounds inwards to samples inside the rectangle, limited to the map. At 0.78125 m
            // spacing, x from 10 to 20 gives columns 13 to 25. A rectangle wholly off the map
            // leaves an empty range.
            int c0 = std::max(0, static_cast<int>(std::ceil(r.x0 / cellX)));
            int c1 = std::min(res_ - 1, static_cast<int>(std::floor(r.x1 / cellX)));
            int r0 = std::max(0, static_cast<int>(std::ceil(r.z0 / cellZ)));
            int r1 = std::min(res_ - 1, static_cast<int>(std::floor(r.z1 / cellZ)));
            for (int row = r0; row <= r1; ++row)
                for (int c = c0; c <= c1; ++c) {
                    float x = static_cast<float>(c) * cellX, z = static_cast<float>(row) * cellZ;
                    // The column and row limits come from rounded divisions, so the actual
                    // position is tested once more.
                    if (x < r.x0 || x > r.x1 || z < r.z0 || z > r.z1) continue;
                    // A 2 m rise from x 10 to 20 climbs 0.2 m per metre; column 13 lies at
                    // 10.15625 m and gains 0.03125 m before scaling.
                    heights_[static_cast<size_t>(row) * static_cast<size_t>(res_) + static_cast<size_t>(c)] +=
                        r.risePerMetre * (r.axis == 0 ? x - r.x0 : z - r.z0) * invSy;
                }
        }
    } else if (type == "noise") {
        checkKeys(g, {"type", "base", "amplitude", "scale", "octaves", "seed"}, where);
        float base = num(g, "base", 0.0f, where);
        float amp = num(g, "amplitude", 1.0f, where);
        float scale = num(g, "scale", 50.0f, where);
        // The scale is the width of one noise cell in the first octave and is divided by below, so
        // zero must not get through.
        if (scale <= 0.0f) throw FieldError(where + "/scale", "expected a positive feature size in metres");
        int octaves = static_cast<int>(num(g, "octaves", 3.0f, where));
        if (octaves < 1 || octaves > 10) throw FieldError(where + "/octaves", "expected 1..10");
        auto seed = static_cast<uint32_t>(num(g, "seed", 1.0f, where));
        fill([=](float x, float z) {
            // Each octave halves both the weight and the feature size: a scale of 50 gives cells
            // of 50, 25 and 12.5 m with weights 1, 0.5 and 0.25.
            float sum = 0, a = 1, norm = 0, f = 1.0f / scale;
            for (int o = 0; o < octaves; ++o) {
                // The seed shifts per octave, otherwise all octaves would draw on the same lattice
                // and repeat its pattern at smaller sizes.
                sum += a * valueNoise(x * f, z * f, seed + static_cast<uint32_t>(o) * 101u);
                norm += a;
                a *= 0.5f;
                f *= 2.0f;
            }
            // Dividing by the weight total, 1.75 for three octaves, keeps the noise in 0..1, so
            // the ground runs from base to base + amp whatever the octave count.
            return base + amp * (sum / norm);
        });
    } else {
        throw FieldError(where + "/type", "unknown terrain generator '" + type + "' (expected flat, slope, ramps or noise)");
    }
    heightsChanged(0, 0, res_, res_);
}

// Image values are stored directly as fractions, without the metre scaling of the generators. The
// map keeps its own resolution and the image is resampled to fit.
void TerrainData::loadPgm(const std::string& path) {
    std::shared_ptr<const GreyImage> g = readPgmOnce(path, "height map", 2, 8193);
    const long w = g->width, h = g->height;
    const std::vector<float>& img = g->values;
    // Image rows run from the far edge (+z) down; bilinear resampling to the map's resolution.
    auto at = [&](long x, long y) { return img[static_cast<size_t>(std::clamp(y, 0L, h - 1) * w + std::clamp(x, 0L, w - 1))]; };
    for (int r = 0; r < res_; ++r)
        for (int c = 0; c < res_; ++c) {
            // Corner samples land on corner pixels. For a 257 pixel wide image and 129 samples,
            // column 10 reads pixel 20 and column 128 reads pixel 256.
            float ix = static_cast<float>(c) * static_cast<float>(w - 1) / static_cast<float>(res_ - 1);
            // Flipped: terrain row 0 reads the image's bottom row.
            float iy = static_cast<float>(res_ - 1 - r) * static_cast<float>(h - 1) / static_cast<float>(res_ - 1);
            // On the last pixel x0 + 1 or y0 + 1 would leave the image; the clamp in at() repeats
            // the edge, and the fraction there is 0.
            long x0 = static_cast<long>(ix), y0 = static_cast<long>(iy);
            float fx = ix - static_cast<float>(x0), fy = iy - static_cast<float>(y0);
            float top = mathf::lerpUnclamped(at(x0, y0), at(x0 + 1, y0), fx);
            float bottom = mathf::lerpUnclamped(at(x0, y0 + 1), at(x0 + 1, y0 + 1), fx);
            heights_[static_cast<size_t>(r) * static_cast<size_t>(res_) + static_cast<size_t>(c)] = mathf::lerpUnclamped(top, bottom, fy);
        }
    heightsChanged(0, 0, res_, res_);
}

// Checks the sizes and limits first and only then allocates. Errors carry the path of the
// offending key. With neither a generator nor a height map the ground stays flat at 0.
std::shared_ptr<TerrainData> TerrainData::fromJson(const json& j, const std::string& dataDir) {
    if (!j.is_object()) throw FieldError("", "expected a terrain description object, got " + jsonKindName(j));
    checkKeys(j, {"resolution", "size", "generator", "heightmap", "alphamapResolution", "alphamapLayers"}, "");
    auto intOf = [&](const char* key, int def, int lo, int hi) {
        if (!j.contains(key)) return def;
        const json& v = j[key];
        // A number written as 129.0 counts as floating point in the JSON library and is refused
        // too.
        if (!v.is_number_integer()) throw FieldError(std::string("/") + key, "expected an integer, got " + jsonKindName(v));
        long long i = v.get<long long>();
        // The range is tested on the 64-bit value, so a huge number cannot wrap into the range
        // when narrowed to int.
        if (i < lo || i > hi)
            throw FieldError(std::string("/") + key, "value " + std::to_string(i) + " out of range [" + std::to_string(lo) + ", " + std::to_string(hi) + "]");
        return static_cast<int>(i);
    };
    Vec3 size{100, 20, 100};
    if (j.contains("size")) {
        const json& s = j["size"];
        if (!s.is_array() || s.size() != 3 || !std::all_of(s.begin(), s.end(), [](const json& e) { return e.is_number(); }))
            throw FieldError("/size", "expected [x, y, z] in metres");
        for (size_t i = 0; i < 3; ++i) {
            double e = s[i].get<double>();
            if (!(e > 0 && e <= kMaxTerrainExtent))
                throw FieldError("/size/" + std::to_string(i), "extent " + s[i].dump() + " m outside (0, " +
                                                                   std::to_string(static_cast<long>(kMaxTerrainExtent)) + "]");
        }
        size = {s[0].get<float>(), s[1].get<float>(), s[2].get<float>()};
    }
    // Either source fills the whole map, so the second would wipe out the first.
    if (j.contains("generator") && j.contains("heightmap"))
        throw FieldError("/heightmap", "give either a generator or a height map, not both");
    int res = intOf("resolution", 129, 2, 4097);
    int alphaRes = intOf("alphamapResolution", 16, 1, 4096), layers = intOf("alphamapLayers", 1, 1, 16);
    // The splat map holds resolution x resolution x layers weights: bound what that costs.
    const long long cells = static_cast<long long>(alphaRes) * alphaRes * layers;
    // Each limit alone still allows 4096 x 4096 x 16, about 268 million floats or 1 GiB, so the
    // product is tested before the grids are allocated.
    if (cells > kMaxAlphamapCells)
        throw FieldError("/alphamapResolution", std::to_string(alphaRes) + " x " + std::to_string(alphaRes) + " x " +
                                                    std::to_string(layers) + " layers is " + std::to_string(cells) +
                                                    " weights, more than " + std::to_string(kMaxAlphamapCells));
    auto data = std::make_shared<TerrainData>(res, size, alphaRes, layers);
    if (j.contains("generator")) {
        data->generate(j["generator"]);
    } else if (j.contains("heightmap")) {
        if (!j["heightmap"].is_string()) throw FieldError("/heightmap", "expected a file name under the data folder");
        std::string path;
        // The call hands back the reason for a refusal as text; no text means that path has been
        // filled in.
        if (std::string why = resolveDataPath(dataDir, "", j["heightmap"].get<std::string>(), path); !why.empty())
            throw FieldError("/heightmap", "height map " + why);
        // Reader errors are thrown again as FieldError, so the message also points at the JSON
        // key.
        try {
            data->loadPgm(path);
        } catch (const std::runtime_error& e) {
            throw FieldError("/heightmap", e.what());
        }
    }
    return data;
}

void FieldCodec<std::shared_ptr<TerrainData>>::read(std::shared_ptr<TerrainData>& out, const json& v, LoadContext& ctx) {
    // Null stands for no terrain data, matching what write produces for an empty pointer.
    if (v.is_null()) {
        out.reset();
        return;
    }
    // The new data replaces the old only after it has loaded completely; if fromJson throws, out
    // keeps its former value.
    out = TerrainData::fromJson(v, ctx.world ? ctx.world->dataDir() : std::string());
}

json FieldCodec<std::shared_ptr<TerrainData>>::write(const std::shared_ptr<TerrainData>& d) {
    if (!d) return json();
    Vec3 s = d->size();
    // Uses the key names that fromJson accepts. Only the dimensions are written, not the heights
    // or weights.
    return json{{"resolution", d->heightmapResolution()},
                {"size", json::array({s.x, s.y, s.z})},
                {"alphamapResolution", d->alphamapResolution()},
                {"alphamapLayers", d->alphamapLayers()}};
}

} // namespace sw
