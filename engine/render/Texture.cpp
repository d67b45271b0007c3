/*
 * Holds images in memory, loads them from grey PGM files and lets scene fields refer to them by
 * file name. Reading a field goes through load(), which finds the path, and loadPgm(), which
 * converts the pixels; writing a field stores just the name.
 */
#include "engine/render/Texture.h"

#include "engine/core/DataFile.h"
#include "engine/core/PgmFile.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>

#include "engine/core/World.h"

namespace sw {

Texture::Texture(int width, int height, std::vector<Color> pixels) : w_(width), h_(height), pixels_(std::move(pixels)) {
    if (width <= 0 || height <= 0)
        throw std::invalid_argument("Texture: size " + std::to_string(width) + " x " + std::to_string(height) + " is not positive");
    // Tests pixels_, not the parameter, which has already been moved from.
    if (pixels_.size() != static_cast<size_t>(width) * static_cast<size_t>(height))
        throw std::invalid_argument("Texture: " + std::to_string(pixels_.size()) + " pixels given for " + std::to_string(width) +
                                    " x " + std::to_string(height));
}

// A size that is not positive passes an empty list, so a negative number never becomes a huge
// allocation and the other constructor reports the error.
Texture::Texture(int width, int height, Color fill)
    : Texture(width, height, std::vector<Color>(width > 0 && height > 0 ? static_cast<size_t>(width) * static_cast<size_t>(height) : 0, fill)) {}

Color Texture::getPixel(int x, int y) const {
    // Reads past an edge repeat the edge pixel: in a texture 4 wide, x = 7 reads column 3. Writes
    // past an edge are dropped instead.
    x = std::clamp(x, 0, w_ - 1);
    y = std::clamp(y, 0, h_ - 1);
    return pixels_[static_cast<size_t>(x + y * w_)];
}

void Texture::setPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
    pixels_[static_cast<size_t>(x + y * w_)] = c;
}

std::shared_ptr<Texture> Texture::loadPgm(const std::string& path) {
    std::shared_ptr<const GreyImage> g = readPgmOnce(path, "texture", 1, 8192);
    const long w = g->width, h = g->height;
    const std::vector<float>& img = g->values;
    // The file's first row is the image's top; pixels are kept bottom row first.
    std::vector<Color> px(img.size());
    for (long r = 0; r < h; ++r)
        for (long c = 0; c < w; ++c)
            px[static_cast<size_t>(c + r * w)] = {1, 1, 1, img[static_cast<size_t>(c + (h - 1 - r) * w)]};
    auto t = std::make_shared<Texture>(static_cast<int>(w), static_cast<int>(h), std::move(px));
    auto slash = path.find_last_of('/');
    t->name_ = slash == std::string::npos ? path : path.substr(slash + 1);
    return t;
}

std::shared_ptr<Texture> Texture::load(const std::string& dataDir, const std::string& name) {
    std::string path;
    if (std::string why = resolveDataPath(dataDir, "textures", name, path); !why.empty())
        throw std::runtime_error("texture " + why);
    auto t = loadPgm(path);
    // Replaces the bare file name set by loadPgm() with the name as requested, so that writing the
    // field gives back the text that was read.
    t->name_ = name;
    return t;
}

void FieldCodec<std::shared_ptr<Texture>>::read(std::shared_ptr<Texture>& out, const json& v, LoadContext& ctx) {
    if (v.is_null()) {
        out.reset();
        return;
    }
    if (!v.is_string()) detail::wrongKind("a texture file name or null", v);
    try {
        out = Texture::load(ctx.world ? ctx.world->dataDir() : std::string(), v.get<std::string>());
    } catch (const std::runtime_error& e) {
        // Rethrown as a FieldError because the scene loader catches that type and adds the path of
        // the field.
        throw FieldError("", e.what());
    }
}

json FieldCodec<std::shared_ptr<Texture>>::write(const std::shared_ptr<Texture>& t) {
    return t ? json(t->name()) : json();
}

} // namespace sw
