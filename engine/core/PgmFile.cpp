#include "engine/core/PgmFile.h"

#include <fstream>
#include <stdexcept>

namespace sw {

GreyImage readPgm(const std::string& path, const char* what, long minSize, long maxSize) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(path + ": cannot open " + std::string(what));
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
    if (w < minSize || h < minSize || w > maxSize || h > maxSize)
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
    return {w, h, std::move(img)};
}

} // namespace sw
