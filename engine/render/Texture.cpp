#include "engine/render/Texture.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>

#include "engine/core/World.h"

namespace sw {

Texture::Texture(int width, int height, std::vector<Color> pixels) : w_(width), h_(height), pixels_(std::move(pixels)) {
    if (width <= 0 || height <= 0)
        throw std::invalid_argument("Texture: size " + std::to_string(width) + " x " + std::to_string(height) + " is not positive");
    if (pixels_.size() != static_cast<size_t>(width) * static_cast<size_t>(height))
        throw std::invalid_argument("Texture: " + std::to_string(pixels_.size()) + " pixels given for " + std::to_string(width) +
                                    " x " + std::to_string(height));
}

Texture::Texture(int width, int height, Color fill)
    : Texture(width, height, std::vector<Color>(width > 0 && height > 0 ? static_cast<size_t>(width) * static_cast<size_t>(height) : 0, fill)) {}

Color Texture::getPixel(int x, int y) const {
    x = std::clamp(x, 0, w_ - 1);
    y = std::clamp(y, 0, h_ - 1);
    return pixels_[static_cast<size_t>(x + y * w_)];
}

void Texture::setPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
    pixels_[static_cast<size_t>(x + y * w_)] = c;
}

std::shared_ptr<Texture> Texture::loadPgm(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(path + ": cannot open texture");
    std::string magic;
    in >> magic;
    if (magic != "P2" && magic != "P5") throw std::runtime_error(path + ": not a PGM file (expected P2 or P5, got '" + magic + "')");
    auto next = [&]() -> long {
        in >> std::ws;
        while (in.peek() == '#') {
            std::string line;
            std::getline(in, line);
            in >> std::ws;
        }
        long v = -1;
        if (!(in >> v)) throw std::runtime_error(path + ": truncated PGM header");
        return v;
    };
    long w = next(), h = next(), maxv = next();
    if (w < 1 || h < 1 || w > 8192 || h > 8192)
        throw std::runtime_error(path + ": PGM size " + std::to_string(w) + " x " + std::to_string(h) + " not usable");
    if (maxv < 1 || maxv > 65535) throw std::runtime_error(path + ": PGM maximum value " + std::to_string(maxv) + " outside 1..65535");
    std::vector<float> img(static_cast<size_t>(w * h));
    if (magic == "P5") {
        in.get();
        int bytes = maxv > 255 ? 2 : 1;
        std::vector<unsigned char> raw(static_cast<size_t>(w * h * bytes));
        in.read(reinterpret_cast<char*>(raw.data()), static_cast<std::streamsize>(raw.size()));
        if (in.gcount() != static_cast<std::streamsize>(raw.size())) throw std::runtime_error(path + ": PGM pixel data is truncated");
        for (size_t i = 0; i < img.size(); ++i)
            img[i] = static_cast<float>(bytes == 2 ? (raw[2 * i] << 8 | raw[2 * i + 1]) : raw[i]) / static_cast<float>(maxv);
    } else {
        for (size_t i = 0; i < img.size(); ++i) {
            long v = -1;
            if (!(in >> v)) throw std::runtime_error(path + ": PGM pixel data is truncated");
            if (v < 0 || v > maxv) throw std::runtime_error(path + ": PGM value " + std::to_string(v) + " outside 0.." + std::to_string(maxv));
            img[i] = static_cast<float>(v) / static_cast<float>(maxv);
        }
    }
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
    if (name.empty()) throw std::runtime_error("texture: empty file name");
    if (name.find("..") != std::string::npos) throw std::runtime_error(name + ": texture names stay inside the textures folder");
    auto t = loadPgm((dataDir.empty() ? std::string(".") : dataDir) + "/textures/" + name);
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
        throw FieldError("", e.what());
    }
}

json FieldCodec<std::shared_ptr<Texture>>::write(const std::shared_ptr<Texture>& t) {
    return t ? json(t->name()) : json();
}

} // namespace sw
