/*
 * Builds grey-scale alpha masks from PGM bytes or by drawing discs, caches them by name and
 * samples them bilinearly. A scene field read by the codec goes through get, which picks a
 * generator or a file by the form of the name; forSprite first checks that a picture exists and
 * then takes the same path. parsePgm and get report failure as nullptr with an error text, which
 * the codec turns into a FieldError and forSprite logs.
 */
#include "engine/ui/AlphaMask.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"

namespace sw {

// Clamping repeats the border texels outwards. The mask must not be empty, since a width of 0
// would turn x into -1; sample checks this before calling.
float AlphaMask::at(int x, int y) const {
    x = x < 0 ? 0 : (x >= width ? width - 1 : x);
    y = y < 0 ? 0 : (y >= height ? height - 1 : y);
    return alpha[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
}

float AlphaMask::sample(float u, float v) const {
    if (width <= 0 || height <= 0) return 1.0f;
    // Texel centres sit at (i + 0.5) / size.
    float fx = mathf::clamp01(u) * static_cast<float>(width) - 0.5f;
    float fy = mathf::clamp01(v) * static_cast<float>(height) - 0.5f;
    // With width 4, u = 0.5 gives fx = 1.5, so x0 = 1 and tx = 0.5, halfway between texels 1 and
    // 2. At u = 0, fx = -0.5 and both neighbours clamp to texel 0.
    int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    float tx = fx - static_cast<float>(x0), ty = fy - static_cast<float>(y0);
    float a = mathf::lerpUnclamped(at(x0, y0), at(x0 + 1, y0), tx);
    float b = mathf::lerpUnclamped(at(x0, y0 + 1), at(x0 + 1, y0 + 1), tx);
    return mathf::lerpUnclamped(a, b, ty);
}

namespace {

// Cursor over the header and the P2 pixels. It holds a reference, so the string must outlive it.
struct PgmReader {
    const std::string& s;
    size_t i = 0;
    void skipSpace() {
        for (;;) {
            while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
            if (i < s.size() && s[i] == '#') {
                while (i < s.size() && s[i] != '\n') ++i;
                // White space or another comment may follow the one just skipped, so the scan
                // starts over.
                continue;
            }
            return;
        }
    }
    bool number(long& out) {
        skipSpace();
        size_t start = i;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
        // Nine digits at most keep the value below 2^31, so strtol cannot overflow even a 32-bit
        // long. A minus sign is no digit and fails here too.
        if (i == start || i - start > 9) return false;
        out = std::strtol(s.substr(start, i - start).c_str(), nullptr, 10);
        return true;
    }
};

} // namespace

std::shared_ptr<AlphaMask> AlphaMaskLibrary::parsePgm(const std::string& bytes, std::string& error) {
    if (bytes.size() < 2 || bytes[0] != 'P' || (bytes[1] != '5' && bytes[1] != '2')) {
        error = "not a PGM picture (expected P5 or P2)";
        return nullptr;
    }
    bool binary = bytes[1] == '5';
    PgmReader r{bytes, 2};
    long w = 0, h = 0, maxv = 0;
    if (!r.number(w) || !r.number(h) || !r.number(maxv)) {
        error = "bad PGM header (width, height, maximum value)";
        return nullptr;
    }
    // Checked before anything is allocated, which bounds n to 4096 * 4096 pixels.
    if (w < 1 || h < 1 || w > 4096 || h > 4096) {
        error = "PGM size " + std::to_string(w) + "x" + std::to_string(h) + " out of range (1..4096)";
        return nullptr;
    }
    if (maxv < 1 || maxv > 65535) {
        error = "PGM maximum value " + std::to_string(maxv) + " out of range (1..65535)";
        return nullptr;
    }
    auto m = std::make_shared<AlphaMask>();
    m->width = static_cast<int>(w);
    m->height = static_cast<int>(h);
    size_t n = static_cast<size_t>(w) * static_cast<size_t>(h);
    m->alpha.resize(n);
    int bpp = maxv > 255 ? 2 : 1;
    if (binary) {
        size_t pos = r.i + 1; // exactly one white-space byte after the maximum value
        // The first test must come first: with r.i below the size, pos is at most the size and the
        // unsigned subtraction cannot wrap.
        if (r.i >= bytes.size() || bytes.size() - pos < n * static_cast<size_t>(bpp)) {
            error = "PGM data too short: " + std::to_string(n) + " pixels expected";
            return nullptr;
        }
        const auto* d = reinterpret_cast<const unsigned char*>(bytes.data() + pos);
        for (size_t k = 0; k < n; ++k) {
            // Two-byte samples are stored high byte first: 0x01 0x00 reads as 256.
            long v = bpp == 1 ? d[k] : (d[2 * k] << 8 | d[2 * k + 1]);
            size_t row = k / static_cast<size_t>(w), col = k % static_cast<size_t>(w);
            // The file's first row is the top of the picture; ours is the bottom.
            m->alpha[(static_cast<size_t>(h) - 1 - row) * static_cast<size_t>(w) + col] =
                static_cast<float>(std::min(v, maxv)) / static_cast<float>(maxv);
        }
    } else {
        for (size_t k = 0; k < n; ++k) {
            long v = 0;
            if (!r.number(v)) {
                error = "PGM data too short or not a number at pixel " + std::to_string(k);
                return nullptr;
            }
            // Flipped as in the binary branch: with h = 3, file row 0 lands in mask row 2.
            size_t row = k / static_cast<size_t>(w), col = k % static_cast<size_t>(w);
            m->alpha[(static_cast<size_t>(h) - 1 - row) * static_cast<size_t>(w) + col] =
                static_cast<float>(std::min(v, maxv)) / static_cast<float>(maxv);
        }
    }
    return m;
}

std::shared_ptr<AlphaMask> AlphaMaskLibrary::disc(int size, float inner) {
    auto m = std::make_shared<AlphaMask>();
    m->width = m->height = size;
    m->alpha.resize(static_cast<size_t>(size) * static_cast<size_t>(size));
    float r = size * 0.5f, ri = r * inner;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Distances run from pixel centres, and alpha is 0.5 at the radius itself. For size
            // 128 and inner 0.6, r = 64 and ri = 38.4: at d = 38 the outer edge gives 1 and the
            // hole's edge 0.1, and the smaller wins.
            float dx = x + 0.5f - r, dy = y + 0.5f - r;
            float d = std::sqrt(dx * dx + dy * dy);
            // Soft by one pixel on both edges.
            float a = mathf::clamp01(r - d + 0.5f);
            if (inner > 0) a = std::min(a, mathf::clamp01(d - ri + 0.5f));
            m->alpha[static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)] = a;
        }
    return m;
}

std::shared_ptr<const AlphaMask> AlphaMaskLibrary::get(const std::string& maskName, std::string& error) {
    // Only successes are cached, so a name that failed is tried again on the next call.
    if (auto it = cache_.find(maskName); it != cache_.end()) return it->second;
    std::shared_ptr<AlphaMask> m;
    if (maskName == "circle" || maskName == "ellipse") {
        m = disc(64, 0.0f);
    } else if (maskName.rfind("ring:", 0) == 0) {
        char* end = nullptr;
        std::string num = maskName.substr(5);
        float f = std::strtof(num.c_str(), &end);
        // Testing *end rejects trailing text such as 0.6x, and the negated range test also rejects
        // NaN.
        if (num.empty() || *end != '\0' || !(f > 0.0f && f < 1.0f)) {
            error = "alpha mask '" + maskName + "': the hole must be a number between 0 and 1 (ring:0.6)";
            return nullptr;
        }
        m = disc(128, f);
    } else if (maskName.size() > 4 && maskName.compare(maskName.size() - 4, 4, ".pgm") == 0) {
        if (maskName[0] == '/' || maskName.find("..") != std::string::npos) {
            error = "alpha mask '" + maskName + "': a file name under textures/ expected";
            return nullptr;
        }
        std::string path = world_.dataDir() + "/textures/" + maskName;
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            error = "alpha mask '" + maskName + "': cannot open " + path;
            return nullptr;
        }
        std::stringstream ss;
        ss << in.rdbuf();
        std::string why;
        m = parsePgm(ss.str(), why);
        if (!m) {
            error = path + ": " + why;
            return nullptr;
        }
    } else {
        error = "unknown alpha mask '" + maskName + "' (circle, ellipse, ring:HOLE or a .pgm file under textures/)";
        return nullptr;
    }
    cache_[maskName] = m;
    return m;
}

std::shared_ptr<const AlphaMask> AlphaMaskLibrary::forSprite(const std::string& sprite) {
    if (sprite.empty() || sprite.find("..") != std::string::npos || sprite[0] == '/') return nullptr;
    if (auto it = spriteCache_.find(sprite); it != spriteCache_.end()) return it->second;
    std::shared_ptr<const AlphaMask> m;
    std::string maskName = sprite + ".pgm";
    if (std::ifstream(world_.dataDir() + "/textures/" + maskName)) {
        std::string error;
        m = get(maskName, error);
        if (!m) Log::error(error);
    }
    // Stored even when null, so a sprite without a picture, or with a malformed one, costs no
    // second file lookup and its error is logged once.
    spriteCache_[sprite] = m;
    return m;
}

void FieldCodec<AlphaMaskRef>::read(AlphaMaskRef& out, const json& v, LoadContext& ctx) {
    if (v.is_null()) {
        out = {};
        return;
    }
    if (!v.is_string()) detail::wrongKind("a mask name (circle, ellipse, ring:HOLE, NAME.pgm)", v);
    std::string maskName = v.get<std::string>();
    if (maskName.empty()) {
        out = {};
        return;
    }
    if (!ctx.world) throw FieldError("", "alpha masks need a world to load from");
    std::string error;
    auto m = ctx.world->service<AlphaMaskLibrary>().get(maskName, error);
    if (!m) throw FieldError("", error);
    // Assigned only after the mask has loaded, so a failed read leaves the field as it was.
    out.maskName = maskName;
    out.mask = m;
}

} // namespace sw
