#include "engine/core/PictureFile.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <cstdlib>
#include <mutex>

#include "engine/core/DataFile.h"
#include "engine/core/PgmFile.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"

namespace {

// The largest decoded picture (16-bit RGBA at the pixel bound) with room for the filter bytes.
constexpr std::size_t kMaxDecodeBuffer = static_cast<std::size_t>(sw::kMaxPicturePixels) * 8 + (64u << 20);

void* sw_picture_malloc(std::size_t n) { return n > kMaxDecodeBuffer ? nullptr : std::malloc(n); }
void* sw_picture_realloc(void* p, std::size_t n) { return n > kMaxDecodeBuffer ? nullptr : std::realloc(p, n); }

} // namespace

// The decoder is compiled here, private to this file, so the check (and its fuzzer) sees the
// same code the bounds are written against. PNG only: the JPEG reader of the packaged version
// writes past its Huffman tables on a table of more than 256 codes, and no data file is a JPEG.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_MAX_DIMENSIONS 8192
// Every buffer the decoder asks for goes through a cap: a chunk that claims more bytes than the
// file holds, or a deflate stream that inflates without end, gets "outofmem", not gigabytes.
#define STBI_MALLOC(sz) sw_picture_malloc(sz)
#define STBI_REALLOC(p, newsz) sw_picture_realloc(p, newsz)
#define STBI_FREE(p) std::free(p)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wpedantic"
#pragma GCC diagnostic ignored "-Wconversion"
#pragma GCC diagnostic ignored "-Wdouble-promotion"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#include <stb_image.h>
#pragma GCC diagnostic pop

namespace sw {

namespace {

/// A PNG's chunks must each fit in the bytes left: the decoder sizes its buffer from the length a
/// chunk claims before it reads the chunk. "" when they do (or the bytes are not a PNG).
std::string checkPngChunks(std::string_view bytes, const std::string& path) {
    static constexpr std::string_view kSignature("\x89PNG\r\n\x1a\n", 8);
    if (bytes.substr(0, 8) != kSignature) return "";
    std::size_t at = 8;
    while (at + 8 <= bytes.size()) {
        const auto* b = reinterpret_cast<const unsigned char*>(bytes.data() + at);
        const std::size_t length = (std::size_t{b[0]} << 24) | (std::size_t{b[1]} << 16) | (std::size_t{b[2]} << 8) | b[3];
        const std::string_view type = bytes.substr(at + 4, 4);
        if (length > bytes.size() - at - 8 || bytes.size() - at - 8 - length < 4)
            return path + ": PNG chunk '" + printable(type) + "' at byte " + std::to_string(at) + " claims " +
                   std::to_string(length) + " bytes, more than the file holds";
        if (type == "IEND") return "";
        at += 12 + length;
    }
    return "";
}

} // namespace

std::string checkPictureBytes(std::string_view bytes, const std::string& path) {
    bool pgm = bytes.size() >= 2 && bytes[0] == 'P' && (bytes[1] == '2' || bytes[1] == '5');
    if (pgm) {
        try {
            parsePgm(bytes, path, 1, kMaxPictureSide);
        } catch (const std::exception& e) {
            return e.what();
        }
        return "";
    }
    if (bytes.size() > static_cast<std::size_t>(INT32_MAX)) return path + ": picture too large";
    if (std::string why = checkPngChunks(bytes, path); !why.empty()) return why;
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int len = static_cast<int>(bytes.size());
    int w = 0, h = 0, n = 0;
    if (!stbi_info_from_memory(data, len, &w, &h, &n))
        return path + ": not a PNG or PGM picture (" + stbi_failure_reason() + ")";
    if (w < 1 || h < 1 || w > kMaxPictureSide || h > kMaxPictureSide ||
        static_cast<long long>(w) * h > kMaxPicturePixels)
        return path + ": picture size " + std::to_string(w) + " x " + std::to_string(h) + " outside 1.." +
               std::to_string(kMaxPictureSide) + " a side, " + std::to_string(kMaxPicturePixels) + " pixels";
    stbi_uc* px = stbi_load_from_memory(data, len, &w, &h, &n, 0);
    if (!px) return path + ": picture cannot be decoded (" + stbi_failure_reason() + ")";
    stbi_image_free(px);
    return "";
}

namespace {

/// What the check of a picture file found, kept while the file keeps its size and time: every
/// load of a scene checks the same pictures, and a picture is read once per process.
struct CheckedPicture {
    std::string file;
    std::filesystem::file_time_type written;
    std::uintmax_t size = 0;
    std::string result;
};

struct CheckCache {
    std::mutex mutex;
    std::map<std::string, CheckedPicture, std::less<>> byPath; ///< by the resolved name
    std::size_t reads = 0;
};

CheckCache& checkCache() {
    static CheckCache c;
    return c;
}

bool sameFile(const std::string& file, std::filesystem::file_time_type& written, std::uintmax_t& size) {
    std::error_code ec;
    written = std::filesystem::last_write_time(file, ec);
    if (ec) return false;
    size = std::filesystem::file_size(file, ec);
    return !ec;
}

} // namespace

std::string checkPictureName(const std::string& dataDir, std::string_view name) {
    if (name.empty()) return "";
    std::string path;
    if (std::string why = resolveDataPath(dataDir, "textures", name, path); !why.empty()) return "picture " + why;
    CheckCache& cache = checkCache();
    {
        std::lock_guard lock(cache.mutex);
        auto it = cache.byPath.find(path);
        std::filesystem::file_time_type written;
        std::uintmax_t size = 0;
        if (it != cache.byPath.end() && sameFile(it->second.file, written, size) && written == it->second.written &&
            size == it->second.size)
            return it->second.result;
    }
    std::error_code ec;
    for (const char* ext : {"", ".png", ".pgm", ".jpg"}) {
        std::string file = path + ext;
        if (!std::filesystem::is_regular_file(file, ec)) continue;
        CheckedPicture seen{file, {}, 0, {}};
        bool known = sameFile(file, seen.written, seen.size);
        {
            std::lock_guard lock(cache.mutex);
            ++cache.reads;
        }
        try {
            seen.result = checkPictureBytes(readDataFile(file), file);
        } catch (const DataError& e) {
            seen.result = e.what();
        }
        if (known) {
            std::lock_guard lock(cache.mutex);
            cache.byPath[path] = seen;
        }
        return seen.result;
    }
    return "";
}

std::size_t pictureFileReads() {
    std::lock_guard lock(checkCache().mutex);
    return checkCache().reads;
}

std::string checkPictureValue(const nlohmann::json& v, LoadContext& ctx) {
    if (!v.is_string() || !ctx.world) return "";
    return checkPictureName(ctx.world->dataDir(), v.get_ref<const std::string&>());
}

} // namespace sw
