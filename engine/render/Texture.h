// Texture: an image whose pixels game code can read (stamp shapes for digging, masks).
// Pixels are kept row by row from the bottom row: the pixel in row r, column c of a texture of
// width w is element c + r * w. Files live under <data>/textures/; a grey PGM (P2 or P5, 8 or 16
// bit) reads as white pixels whose alpha is the grey value, so a stamp is drawn as a grey image.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/reflect/TypeRegistry.h"

namespace sw {

class Texture {
public:
    /// Throws std::invalid_argument for a non-positive size or a pixel count that does not match.
    Texture(int width, int height, std::vector<Color> pixels);
    Texture(int width, int height, Color fill = Color::white());

    int width() const { return w_; }
    int height() const { return h_; }
    const std::string& name() const { return name_; }
    /// Every pixel, bottom row first.
    const std::vector<Color>& getPixels() const { return pixels_; }
    /// Clamped to the image.
    Color getPixel(int x, int y) const;
    void setPixel(int x, int y, Color c);

    /// Throws std::runtime_error naming the file and what is wrong.
    static std::shared_ptr<Texture> loadPgm(const std::string& path);
    /// A texture file under <dataDir>/textures/.
    static std::shared_ptr<Texture> load(const std::string& dataDir, const std::string& name);

private:
    int w_ = 0, h_ = 0;
    std::string name_;
    std::vector<Color> pixels_;
};

/// Scene files name a texture by its file under data/textures/ ("crater.pgm"); null for none.
template <>
struct FieldCodec<std::shared_ptr<Texture>> {
    static void read(std::shared_ptr<Texture>& out, const json& v, LoadContext& ctx);
    static json write(const std::shared_ptr<Texture>& t);
};

} // namespace sw
