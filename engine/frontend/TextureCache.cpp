/*
 * Turns picture names into GL textures, either read from disk with stb_image or filled by drawing
 * into a framebuffer. Both kinds share one map keyed by name, so a picture a camera draws is found
 * by the same lookup as a file. A second map keeps only the framebuffer and depth buffer that go
 * with a drawn picture. The GL calls, those of the destructor included, need a current context.
 */
#include "engine/frontend/TextureCache.h"

#include <stb_image.h>

#include <filesystem>
#include <vector>

#include "engine/core/Log.h"

namespace sw::gfx {

TextureCache::~TextureCache() {
    for (auto& [n, t] : targets_) {
        glDeleteFramebuffers(1, &t.framebuffer);
        glDeleteRenderbuffers(1, &t.depth);
    }
    // The colour textures of render targets live in this map too, so the loop above leaves them
    // alone and each is deleted once.
    for (auto& [n, t] : cache_)
        if (t.id) glDeleteTextures(1, &t.id);
    if (white_) glDeleteTextures(1, &white_);
}

// The bare name is tried first, so a name that already carries its extension works. Extensions are
// appended as text: "rock.v2" is looked up as "rock.v2.png", not "rock.png". A file system error
// counts as not found and the next candidate is tried.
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

// Failures are stored as well, with id 0, so a missing file costs one disk search and one warning.
// The returned reference survives later insertions, but renderTarget changes the entry behind it
// when given the same name.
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
        // Asking for 0 channels keeps the file's own count in n, which the loop below needs to
        // tell grey from colour.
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
                    // With one channel the grey is the alpha: 128 becomes (255, 255, 255, 128).
                    // With two, the file's own alpha is used and the grey dropped.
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
            // Unpack settings belong to the context, so a row length left by another upload would
            // skew these tightly packed rows.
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

GLuint TextureCache::renderTarget(const std::string& name, int width, int height) {
    auto found = targets_.find(name);
    // A target of unchanged size is reused with its contents. Another size replaces the
    // framebuffer and depth buffer, while the texture keeps its id and only gets new storage
    // below.
    if (found != targets_.end()) {
        GpuTexture& t = cache_[name];
        if (t.width == width && t.height == height) return found->second.framebuffer;
        glDeleteFramebuffers(1, &found->second.framebuffer);
        glDeleteRenderbuffers(1, &found->second.depth);
        targets_.erase(found);
    }
    // A file of the same name (or the warning that there is none) gives way to the camera's picture.
    GpuTexture& t = cache_[name];
    if (!t.id) glGenTextures(1, &t.id);
    glBindTexture(GL_TEXTURE_2D, t.id);
    // No pixels are passed, so the contents are undefined until something is drawn.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // Only level 0 is written here, so the filter must not use mipmaps; a texture that came from a
    // file had a mipmap filter and smaller levels of the old picture.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    t.width = width;
    t.height = height;
    Target tg;
    glGenRenderbuffers(1, &tg.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, tg.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glGenFramebuffers(1, &tg.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, tg.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.id, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, tg.depth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Log::warning("window: the picture '" + name + "' cannot be drawn into on this driver");
    // A newly made target ends with the default framebuffer bound, so the caller has to bind the
    // returned one before drawing.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    targets_.emplace(name, tg);
    return tg.framebuffer;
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
