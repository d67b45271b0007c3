// Alpha masks for the images' hit filter: a small grey-scale picture whose value is the alpha.
// They come from PGM files under data/textures/ or are generated from a shape name:
//   "circle" / "ellipse"  a filled disc touching the rectangle's edges (an ellipse when the
//                         rectangle is not square)
//   "ring:F"              a disc with a hole of F times its radius (0 < F < 1)
//   "NAME.pgm"            data/textures/NAME.pgm, binary (P5) or text (P2), first row on top
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"

namespace sw {

struct AlphaMask {
    int width = 0, height = 0;
    std::vector<float> alpha; ///< row 0 at the bottom (v = 0), values 0..1

    float at(int x, int y) const;
    /// Bilinear sample at texture coordinates (0, 0 bottom-left; 1, 1 top-right), clamped at the edges.
    float sample(float u, float v) const;
};

class AlphaMaskLibrary : public Service {
public:
    explicit AlphaMaskLibrary(World& world) : world_(world) {}
    /// The mask with that name (see above). nullptr and `error` set when the name is bad or the
    /// file is missing or malformed. Masks are cached per maskName.
    std::shared_ptr<const AlphaMask> get(const std::string& maskName, std::string& error);
    /// The mask of a sprite, when data/textures/SPRITE.pgm exists; nullptr otherwise.
    std::shared_ptr<const AlphaMask> forSprite(const std::string& sprite);

    static std::shared_ptr<AlphaMask> parsePgm(const std::string& bytes, std::string& error);
    /// A disc filling a size x size mask, with a hole of `inner` times its radius, soft by one pixel.
    static std::shared_ptr<AlphaMask> disc(int size, float inner);

private:
    World& world_;
    std::map<std::string, std::shared_ptr<const AlphaMask>> cache_;
    std::map<std::string, std::shared_ptr<const AlphaMask>> spriteCache_; ///< misses kept as nullptr
};

/// A field naming an alpha mask; checked (and the file read) when the scene loads.
struct AlphaMaskRef {
    std::string maskName;
    std::shared_ptr<const AlphaMask> mask;
};

template <>
struct FieldCodec<AlphaMaskRef> {
    static void read(AlphaMaskRef& out, const json& v, LoadContext& ctx);
    static json write(const AlphaMaskRef& r) { return r.maskName; }
};

} // namespace sw
