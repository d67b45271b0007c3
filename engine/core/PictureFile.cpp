#include "engine/core/PictureFile.h"

#include <filesystem>

#include "engine/core/DataFile.h"
#include "engine/core/PgmFile.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"

// The decoder is compiled here, private to this file, so the check (and its fuzzer) sees the
// same code the bounds are written against.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STBI_MAX_DIMENSIONS 8192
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
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int len = static_cast<int>(bytes.size());
    int w = 0, h = 0, n = 0;
    if (!stbi_info_from_memory(data, len, &w, &h, &n))
        return path + ": not a PNG, JPEG or PGM picture (" + stbi_failure_reason() + ")";
    if (w < 1 || h < 1 || w > kMaxPictureSide || h > kMaxPictureSide ||
        static_cast<long long>(w) * h > kMaxPicturePixels)
        return path + ": picture size " + std::to_string(w) + " x " + std::to_string(h) + " outside 1.." +
               std::to_string(kMaxPictureSide) + " a side, " + std::to_string(kMaxPicturePixels) + " pixels";
    stbi_uc* px = stbi_load_from_memory(data, len, &w, &h, &n, 0);
    if (!px) return path + ": picture cannot be decoded (" + stbi_failure_reason() + ")";
    stbi_image_free(px);
    return "";
}

std::string checkPictureName(const std::string& dataDir, std::string_view name) {
    if (name.empty()) return "";
    std::string path;
    if (std::string why = resolveDataPath(dataDir, "textures", name, path); !why.empty()) return "picture " + why;
    std::error_code ec;
    for (const char* ext : {"", ".png", ".pgm", ".jpg"}) {
        std::string file = path + ext;
        if (!std::filesystem::is_regular_file(file, ec)) continue;
        try {
            return checkPictureBytes(readDataFile(file), file);
        } catch (const DataError& e) {
            return e.what();
        }
    }
    return "";
}

std::string checkPictureValue(const nlohmann::json& v, LoadContext& ctx) {
    if (!v.is_string() || !ctx.world) return "";
    return checkPictureName(ctx.world->dataDir(), v.get_ref<const std::string&>());
}

} // namespace sw
