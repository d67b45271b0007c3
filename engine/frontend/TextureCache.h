// TextureCache: GPU textures by name from <data>/textures/ (NAME, NAME.png, NAME.pgm, NAME.jpg),
// loaded once, rows flipped so v = 0 is the bottom row (as widget and mesh uv coordinates are).
// A missing or unreadable file is reported once and draws as the plain colour.
#pragma once
#include <epoxy/gl.h>

#include <string>
#include <unordered_map>

namespace sw::gfx {

struct GpuTexture {
    GLuint id = 0;
    int width = 0, height = 0;
};

class TextureCache {
public:
    explicit TextureCache(std::string dataDir) : dataDir_(std::move(dataDir)) {}
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    /// id 0 when there is no such picture.
    const GpuTexture& get(const std::string& name);
    /// The file a name resolves to, "" when none exists.
    std::string pathOf(const std::string& name) const;
    /// A 1x1 white texture, bound where a shader needs some texture.
    GLuint white();
    /// A picture a camera draws into, made on first use; `get(name)` then returns its colour.
    /// Returns the framebuffer to draw into.
    GLuint renderTarget(const std::string& name, int width, int height);

private:
    std::string dataDir_;
    std::unordered_map<std::string, GpuTexture> cache_;
    struct Target {
        GLuint framebuffer = 0, depth = 0;
    };
    std::unordered_map<std::string, Target> targets_;
    GLuint white_ = 0;
};

} // namespace sw::gfx
