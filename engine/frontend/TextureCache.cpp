#include "engine/frontend/TextureCache.h"

#include <stb_image.h>

#include <filesystem>
#include <vector>

#include "engine/app/Log.h"

namespace sw::gfx {

TextureCache::~TextureCache() {
    for (auto& [n, t] : cache_)
        if (t.id) glDeleteTextures(1, &t.id);
    if (white_) glDeleteTextures(1, &white_);
}

std::string TextureCache::pathOf(const std::string& name) const {
    namespace fs = std::filesystem;
    fs::path base = fs::path(dataDir_) / "textures";
    std::error_code ec;
    for (const char* ext : {"", ".png", ".pgm", ".jpg"}) {
        fs::path p = base / (name + ext);
        if (fs::is_regular_file(p, ec)) return p.string();
    }
    return "";
}

const GpuTexture& TextureCache::get(const std::string& name) {
    auto it = cache_.find(name);
    if (it != cache_.end()) return it->second;
    GpuTexture t;
    std::string path = pathOf(name);
    if (path.empty()) {
        Log::warning("window: no texture '" + name + "' under " + dataDir_ + "/textures; drawing its colour");
    } else {
        stbi_set_flip_vertically_on_load(1);
        int w = 0, h = 0, n = 0;
        unsigned char* raw = stbi_load(path.c_str(), &w, &h, &n, 0);
        std::vector<unsigned char> px;
        if (raw) {
            // A grey picture is a mask: white, its grey as alpha (as Texture reads PGM stamps).
            px.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
            for (size_t i = 0, e = static_cast<size_t>(w) * static_cast<size_t>(h); i < e; ++i) {
                const unsigned char* s = raw + i * static_cast<size_t>(n);
                unsigned char* d = &px[i * 4];
                if (n == 1 || n == 2) {
                    d[0] = d[1] = d[2] = 255;
                    d[3] = n == 1 ? s[0] : s[1];
                } else {
                    d[0] = s[0];
                    d[1] = s[1];
                    d[2] = s[2];
                    d[3] = n == 4 ? s[3] : 255;
                }
            }
            stbi_image_free(raw);
        }
        if (!raw) {
            Log::warning("window: cannot read texture " + path + ": " + stbi_failure_reason());
        } else {
            glGenTextures(1, &t.id);
            glBindTexture(GL_TEXTURE_2D, t.id);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
            glGenerateMipmap(GL_TEXTURE_2D);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST); // one mip level per sample: cheaper on software GL
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
            t.width = w;
            t.height = h;
        }
    }
    return cache_.emplace(name, t).first->second;
}

GLuint TextureCache::white() {
    if (!white_) {
        const unsigned char px[4] = {255, 255, 255, 255};
        glGenTextures(1, &white_);
        glBindTexture(GL_TEXTURE_2D, white_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    return white_;
}

} // namespace sw::gfx
